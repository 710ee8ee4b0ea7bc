#pragma once
// The game object as the object world's host: its commands' answers go in front of the
// pending script, their pictures come from the main archive in the display's format, their
// mouse is the frame's but for a press on the menu's buttons, and their neighbours are the
// map's hot spots and characters and the music player; the frame's world events run the
// script as AutoAdvance does.

#include "game/map/map_module.h"
#include "game/world/world_frame_events.h"
#include "game/world/world_host.h"

class GameWorldHost final : public WorldHost, public WorldEventHost {
public:
    explicit GameWorldHost(MapModule& game) : game_(game) {}

    void Prepend(std::string_view text) override { game_.PrependScript(text); }
    // The frame's mouse, but for a press that a button of the menu takes.
    const MouseRecord& Mouse() override {
        mouse_ = game_.Mouse();
        if (game_.MenuTakesThePress()) mouse_.down &= ~MouseRecord::kLeft;
        return mouse_;
    }
    ArchiveFile& MainArchive() override { return game_.MainArchive(); }
    IDirectDraw7* DirectDraw() override { return game_.DirectDraw(); }
    const DDPIXELFORMAT& DisplayFormat() override { return game_.DisplayPixelFormat(); }
    void ClearHotSpots() override { game_.HotSpots().Clear(); }
    void SetHotSpot(int32_t index, const RECT& rect, const std::string& click, const std::string& hover) override {
        game_.HotSpots().Spots()[index] = HotSpot{rect, click, hover};
    }
    void SetCharacterLabels(int32_t character, const std::string& click, const std::string& hover) override {
        game_.Characters().SetLabels(character, click, hover);
    }
    void SetMusicTracks(int32_t first, int32_t last) override { game_.CdFader().SetTrackBounds(first, last); }

    PendingScript& Pending() override { return game_.Pending(); }
    void RunEventText() override { game_.AutoAdvance(false); }
    // The game does not report the firings.
    void EventFired(bool, int, const std::string&) override {}

private:
    MapModule& game_;
    MouseRecord mouse_;
};
