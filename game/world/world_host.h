#pragma once
// What the world commands need from the program that runs them: the game implements it on
// its engine, kovtool on its headless script engine, so both run the same commands.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/mouse_record.h"
#include "media/archive/archive_file.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win_types.h"

class WorldHost {
public:
    virtual ~WorldHost() = default;

    // An answer to the script, put in front of the pending script.
    virtual void Prepend(std::string_view text) = 0;
    // The mouse record of the current frame (PICK's default point, GCUR).
    virtual const MouseRecord& Mouse() = 0;
    // Where CIMG loads pictures from and in which pixel format.
    virtual ArchiveFile& MainArchive() = 0;
    virtual IDirectDraw7* DirectDraw() = 0;
    virtual const DDPIXELFORMAT& DisplayFormat() = 0;

    // The neighbours the world commands reach: the map's hot spots (A), the map
    // characters' labels (CA, characters 0..15) and the music player's track range (CDTR).
    virtual void ClearHotSpots() = 0;
    virtual void SetHotSpot(int32_t index, const RECT& rect, const std::string& click, const std::string& hover) = 0;
    virtual void SetCharacterLabels(int32_t character, const std::string& click, const std::string& hover) = 0;
    virtual void SetMusicTracks(int32_t first, int32_t last) = 0;
};
