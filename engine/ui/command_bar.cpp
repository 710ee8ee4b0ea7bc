/*
 * Specializes the button list for the command bar. Script ids become pending items, and the
 * inherited closed state calls Show, which copies each face into its sheet cell and fixes its
 * place. Draw reads the slide step from the state and counter and offsets each place by the slide
 * table. Selections, hovers, opening and sounds are forwarded to the listener.
 */
#include "engine/ui/command_bar.h"

#include <algorithm>

#include "engine/ui/clipped_blit.h"
#include "engine/ui/rect_hit.h"

namespace {

using SlideRow = std::array<int16_t, CommandBar::kSlideSteps>;

// Places 0 to 7 along the bottom edge start after as many frames as their number and end
// after half as many.
constexpr SlideRow BottomRow(int place) {
    constexpr int16_t opening[] = {0, 1, 3, 6, 10, 15, 21, 28};
    constexpr int16_t closing[] = {0, 4, 12, 24};
    SlideRow row{};
    // Example for place 3: the opening offset is 0 up to step 3, then 1, 3, 6, … 28 at step 10,
    // and 36 from step 11. At rest it is 0.
    for (int step = 0; step < CommandBar::kRestStep; ++step) {
        const int k = step - place;
        row[step] = k < 0 ? 0 : k < 8 ? opening[k] : 36;
    }
    for (int step = CommandBar::kRestStep; step < CommandBar::kSlideSteps; ++step) {
        // Closing for place 3 waits one step: 0 at steps 16 and 17, then 4, 12, 24, and 40 from
        // step 21.
        const int k = step - CommandBar::kRestStep - place / 2;
        row[step] = k < 0 ? 0 : k < 4 ? closing[k] : 40;
    }
    return row;
}

// clang-format off
constexpr SlideRow kSideRowEarly = {0, 0, 0, 3, 9, 18, 30, 45, 63, 84, 108, 135, 165, 198, 198, 198,
                                    0, 0, 0, 24, 72, 144, 144, 144};
constexpr SlideRow kSideRowLate = {0, 0, 3, 9, 18, 30, 45, 63, 84, 108, 135, 165, 198, 198, 198, 198,
                                   0, 0, 0, 0, 24, 72, 144, 144};

// Eight places along the bottom, 80 apart (one button width), and four stacked on the right edge,
// 48 apart.
constexpr POINT kPlaces[kCommandBarPlaces] = {
    {0, 450},   {80, 450},  {160, 450}, {240, 450}, {320, 450}, {400, 450},
    {480, 450}, {560, 450}, {640, 248}, {640, 296}, {640, 344}, {640, 392},
};
// clang-format on

// Cell i of the button sheet, two cells a row.
POINT CellOrigin(size_t cell) {
    // Example: cell 5 is at (80, 64).
    return POINT{static_cast<LONG>(cell % 2) * ButtonList::kButtonWidth,
                 static_cast<LONG>(cell / 2) * ButtonList::kButtonHeight};
}

}  // namespace

// clang-format off
const std::array<SlideRow, kCommandBarPlaces> CommandBar::kSlideTable = {
    BottomRow(0), BottomRow(1), BottomRow(2), BottomRow(3), BottomRow(4), BottomRow(5),
    BottomRow(6), BottomRow(7), kSideRowEarly, kSideRowEarly, kSideRowLate, kSideRowLate,
};
// clang-format on

RECT ButtonFaceRect(int32_t face) {
    // Example: face 10 is column 2, row 1, giving (160, 32, 240, 64). Faces 0 to 64 span nine
    // rows.
    const LONG left = (face % CommandBar::kFaceColumns) * ButtonList::kButtonWidth;
    const LONG top = (face / CommandBar::kFaceColumns) * ButtonList::kButtonHeight;
    return RECT{left, top, left + ButtonList::kButtonWidth, top + ButtonList::kButtonHeight};
}

CommandBar::CommandBar() {
    std::copy(std::begin(kPlaces), std::end(kPlaces), places.begin());
    // The places already hold screen positions, so the list's default origin is replaced.
    origin = POINT{0, 0};
}

bool CommandBar::Init(IDirectDraw7* dd, ArchiveFile& archive, const DDPIXELFORMAT& format) {
    if (!faces.LoadNamedImage(dd, archive, "CMD", &format)) return false;
    const DWORD key = PureGreenKey(format);
    faces.SetColorKey(key, key, DDCKEY_SRCBLT);
    return true;
}

void CommandBar::CopyFace(size_t cell, int32_t face) {
    // Cells past the twelfth, faces outside 0 to 64, or a missing sheet or face picture skip the
    // copy.
    if (!sheet_ || cell >= kCommandBarPlaces || face < 0 || face > kHighestFace || !faces.Interface()) return;
    RECT source = ButtonFaceRect(face);
    const POINT at = CellOrigin(cell);
    sheet_->BltFast(at.x, at.y, faces.Interface(), &source, DDBLTFAST_WAIT);
    // The face goes into both the sheet and its master, so the two hold the same cell.
    sheet_->Master().BltFast(at.x, at.y, faces.Interface(), &source, DDBLTFAST_WAIT);
}

bool CommandBar::Show() {
    for (size_t i = 0; i < pending.size(); ++i) {
        ButtonItem& item = pending[i];
        CopyFace(i, item.label);
        // Items past the twelfth keep their position. HitTest and Draw stop at twelve.
        if (i < kCommandBarPlaces) item.position = places[i];
        item.offset = POINT{0, 0};
    }
    return ButtonList::Show();
}

int32_t CommandBar::HitTest(POINT point) const {
    const size_t count = std::min(items.size(), places.size());
    for (size_t i = 0; i < count; ++i) {
        if (!items[i].enabled) continue;
        if (HoldsPoint(ButtonRect(places[i]), point)) return static_cast<int32_t>(i);
    }
    return -1;
}

bool CommandBar::SetItems(const CommandBarIds& ids) {
    // An open bar slides out. A closed bar stays closed and shows the new items on its next
    // update. cancelIndex 0 turns off the right-button cancel.
    Close(false);
    cancelIndex = 0;
    pending.clear();
    for (int8_t id : ids) {
        ButtonItem item;
        item.id = id;
        item.label = id;
        item.enabled = true;
        pending.push_back(item);
    }
    return true;
}

void CommandBar::SetCommandBarItems(const CommandBarIds& ids, CommandBarIds& stored) {
    // Example: {-1, 0, …} has no positive id and is not all zero, so it takes the closing branch.
    const bool anyPositive = std::any_of(ids.begin(), ids.end(), [](int8_t id) { return id > 0; });
    const bool allZero = std::all_of(ids.begin(), ids.end(), [](int8_t id) { return id == 0; });
    if (anyPositive) {
        stored = ids;
        SetItems(stored);
    } else if (allZero) {
        // On a closed bar, Start enters kOpening, so the Close inside SetItems goes through
        // kClosing and the report before the stored set is shown.
        Start();
        SetItems(stored);
    } else {
        // Clearing result first means the report that follows the slide-out carries 0, and
        // OnSelect is not called. The empty pending keeps the bar closed.
        result = 0;
        Close(false);
        pending.clear();
    }
}

int CommandBar::SlideStep() const {
    switch (state) {
    case kOpening: return std::clamp(counter, 0, kRestStep - 1);
    // counter runs from 8 down to 1 while closing, giving steps 16 to 23. The frame that reaches 0
    // also maps to 23.
    case kClosing: return counter < 1 ? kSlideSteps - 1 : kSlideSteps - counter;
    case kToReport: return kSlideSteps - 1;
    default: return kRestStep;
    }
}

void CommandBar::Draw(Surface& target) {
    if (!visible || state == kClosed || !sheet_) return;
    const int step = std::clamp(SlideStep(), 0, kSlideSteps - 1);
    const size_t count = std::min(items.size(), places.size());
    for (size_t i = 0; i < count; ++i) {
        const POINT cell = CellOrigin(i);
        const RECT source{cell.x, cell.y, cell.x + kButtonWidth, cell.y + kButtonHeight};
        const LONG x = origin.x + places[i].x + items[i].offset.x;
        // Slid cells can hang past the bottom edge, hence the clipped copy. Cell i matches the one
        // CopyFace filled.
        const LONG y = origin.y + places[i].y + items[i].offset.y + kSlideTable[i][static_cast<size_t>(step)];
        BltFastClipped(target, x, y, *sheet_, &source, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    }
}

void CommandBar::OnSelect(int32_t id) {
    // Without a listener, each report is dropped.
    if (listener_) listener_->OnBarSelect(id);
}

void CommandBar::OnHover(int32_t label, int32_t index) {
    if (listener_) listener_->OnBarHover(label, index);
}

void CommandBar::OnOpened() {
    if (listener_) listener_->OnBarOpened();
}

void CommandBar::PlaySound(std::string_view name) {
    if (listener_) listener_->PlayBarSound(name);
}
