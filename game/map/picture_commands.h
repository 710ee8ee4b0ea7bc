#pragma once
// The script commands of the background picture and the map's pictures, a command family
// the map module registers: the background and its character overlay (LBC, LCHR, LBG,
// LBCF, *BCF, SSTA), the map's layers and clouds (LWP, LBS, LBSS, LEBG, LPBG, TPFR, OCHR,
// WTEX, CLOU, AREA, ROOM, LAY, BLAY, FLAY, WLAY, TLAY), the open area (OARE, CARE), the
// portrait icons (FACE) and the scenes' PREP and IMAP. Every one of them consumes its tag.

#include <string>

#include "engine/script/command_family.h"
#include "engine/script/tag_arguments.h"

class MapModule;

class PictureCommands final : public CommandFamily {
public:
    explicit PictureCommands(MapModule& map) : map_(map) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    // LBC: a new background with a character overlay, shown whole at once.
    void LoadBackgroundAndCharacter(ArgumentCursor& args);
    // LCHR: the overlay fades out and the new character fades in.
    void ChangeCharacter(ArgumentCursor& args);
    // LBG: only the background picture.
    void LoadBackground(ArgumentCursor& args);
    // LBCF: LBC after the screen wipe has closed.
    void LoadBackgroundAfterWipe(ArgumentCursor& args);
    // *BCF: LBC between a fade out and a fade in.
    void LoadBackgroundBetweenFades(ArgumentCursor& args);
    // SSTA: the information overlay shown or not.
    void ShowInformation(ArgumentCursor& args);
    // The character picture into the overlay, at a random place along the top.
    void LoadCharacterOverlay(std::string_view name, bool releaseWhenMissing);

    void Wallpaper(ArgumentCursor& args);  // LWP
    void Lay(ArgumentCursor& args);        // LAY
    // BLAY, FLAY and WLAY: a LAY at a given place whose fade is always given.
    void LayWithFade(ArgumentCursor& args, int32_t n, const std::string& name, int32_t place, int32_t defaultStep);
    void Face(ArgumentCursor& args);  // FACE

    MapModule& map_;
};
