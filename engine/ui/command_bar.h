#pragma once
// The command bar: the button list along the bottom of the screen, twelve places, with
// its button faces cut from the picture "CMD" (8 x 9 faces of 80 x 32, keyed pure green).
// Showing copies each item's face into its cell of the first interface sheet; drawing
// slides the cells in and out by the slide table, clipped to the target. What the bar
// reports goes to its listener.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/ui/button_list.h"
#include "engine/ui/command_bar_ids.h"
#include "media/image_surface.h"

class ArchiveFile;

// What the command bar reports to its owner.
class CommandBarListener {
public:
    virtual void OnBarSelect(int32_t id) = 0;
    virtual void OnBarHover(int32_t label, int32_t index) = 0;
    virtual void OnBarOpened() = 0;
    virtual void PlayBarSound(std::string_view name) = 0;

protected:
    ~CommandBarListener() = default;
};

class CommandBar : public ButtonList {
public:
    static constexpr int kSlideSteps = 24;
    static constexpr int kRestStep = 16;
    static constexpr int32_t kFaceColumns = 8;
    static constexpr int32_t kHighestFace = 64;
    // Downward offsets per place and slide step: 0 to 15 opening, 16 at rest, 17 to 23
    // closing.
    static const std::array<std::array<int16_t, kSlideSteps>, kCommandBarPlaces> kSlideTable;

    CommandBar();

    // Loads the faces "CMD" by the image-name rule in the display's format and keys them
    // pure green; false when there is no such picture.
    bool Init(IDirectDraw7* dd, ArchiveFile& archive, const DDPIXELFORMAT& format);
    // The sheet whose top-left cells hold the shown buttons' faces (the first interface
    // sheet, with its master copy).
    void SetButtonSheet(RestorableImage& sheet) { sheet_ = &sheet; }
    void SetListener(CommandBarListener* listener) { listener_ = listener; }

    // Each pending item gets its face copied into its cell and its place as position; then
    // the list shows them.
    bool Show() override;
    // The enabled item whose place holds the point.
    int32_t HitTest(POINT point) const override;
    // The bar closes and the twelve ids become the pending items (an id of 0 or below can
    // never be chosen); once the bar has closed and reported, they are shown.
    bool SetItems(const CommandBarIds& ids);
    // Some id above 0: they are stored and become the items. All 0: the bar starts opening
    // and the stored set comes back. Only negatives: the bar closes without reporting and
    // stays closed.
    void SetCommandBarItems(const CommandBarIds& ids, CommandBarIds& stored);
    // The slide step of this frame (0 to 23).
    int SlideStep() const;
    // The items at their places, slid by the table, from their cells with the sheet's key.
    void Draw(Surface& target);

    void OnSelect(int32_t id) override;
    void OnHover(int32_t label, int32_t index) override;
    void OnOpened() override;
    void PlaySound(std::string_view name) override;

    ImageSurface faces;
    std::array<POINT, kCommandBarPlaces> places;

private:
    void CopyFace(size_t cell, int32_t face);

    RestorableImage* sheet_ = nullptr;
    CommandBarListener* listener_ = nullptr;
};

// The source rectangle of face n in an 8-column sheet of 80 x 32 faces.
RECT ButtonFaceRect(int32_t face);
