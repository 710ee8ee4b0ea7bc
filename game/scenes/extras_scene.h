#pragma once
// Mode 7, the extras: a grid of 6 x 4 thumbnails ("SN01" to "SN24") of the pictures whose
// events the player has seen, each leading to a label ("OPT_GR<nn>" on the first page,
// "OPT_EV<nn>" on the second), the two page buttons of the command bar, and a small CD
// player strip of four icons (back, stop, play, on) that drives the music mode's commands.

#include <array>
#include <cstdint>

#include "game/scenes/game_scene.h"
#include "media/image_surface.h"

class ExtrasScene : public virtual GameScene {
public:
    static constexpr int32_t kThumbnails = 42;
    static constexpr int32_t kColumns = 6;
    static constexpr int32_t kRows = 4;
    static constexpr RECT kGrid{12, 80, 628, 392};
    static constexpr SIZE kCellPitch{104, 80};
    static constexpr SIZE kCellSize{96, 72};
    // The player strip: four icons of 16 x 16, 24 apart.
    static constexpr int32_t kStripIcons = 4;
    static constexpr POINT kStripOrigin{536, 456};
    static constexpr int32_t kStripPitch = 24;
    static constexpr int32_t kIconSize = 16;
    static constexpr int32_t kFirstPressedPart = 74;
    static constexpr int32_t kPlayingPart = 76;
    static constexpr POINT kPlayingMark{584, 456};
    // The commands.
    static constexpr int32_t kFirstPage = 23;
    static constexpr int32_t kSecondPage = 36;

    explicit ExtrasScene(TextLayout& layout) : GameEngine(layout), GameScene(layout) {}

    // The thumbnails, the first page, "<J InitAppendix>", the strip at rest.
    bool EnterExtras() override;
    bool UpdateExtras() override;
    // The command bar's five buttons: the two pages (the one not shown marked, still to be
    // chosen) and three of the player's.
    void PrepareExtrasMenu(int32_t argument) override;
    // BOPT: the seen thumbnails onto the background, the bar's faces again.
    bool OnBoptTag(GameCommand& command) override;
    bool OnExtrasCommand(int32_t id) override;

    // The grid cell (0 to 23) that holds the point, -1 between cells and outside.
    static int32_t CellAt(POINT point);
    // The strip icon (0 to 3) that holds the point, -1 for none.
    static int32_t StripIconAt(POINT point);
    // The command a press on strip icon i sends: 70 + i, or 74 and 75 for the outer icons
    // while a track plays.
    static int32_t StripCommand(int32_t icon, bool playing);

    int32_t ExtrasPage() const { return page_; }
    bool ExtrasBusy() const { return busy_; }
    bool StripPlaying() const { return playing_; }
    int32_t PressedStripIcon() const { return pressed_ ? pressedIcon_ : -1; }

private:
    // Picture n (1 to 24) of the grid: its event has been seen.
    bool Unlocked(int32_t picture);
    void ChooseThumbnail();
    void UpdateStrip();
    void MarkPageButtons();

    std::array<ColorKeyedImage, kThumbnails> thumbnails_;
    int32_t page_ = 0;
    bool busy_ = false;
    bool pressed_ = false;
    bool playing_ = false;
    int32_t pressedIcon_ = -1;
    int32_t hoveredIcon_ = -1;
};
