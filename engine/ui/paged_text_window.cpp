/*
 * Keeps the message log's pages and shows them. SetPages and Advance track the current and newest
 * page and a text per page. LoadPage copies a rendered page into pagePicture, and Reveal copies
 * rows of it into windowPicture at place. Draw fades windowPicture in level by level and calls
 * Reveal again at the whole level, so a new page unrolls band after band, while a page behind the
 * newest is copied whole at once.
 */
#include "engine/ui/paged_text_window.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/offscreen_surface.h"
#include "media/blit/blt_params.h"

namespace {

// With step 1, a first band starting at -8 takes 16 frames to reach the whole level, while later
// bands start at 0 and take 8.
constexpr int32_t kFirstBandWait = -8;

}  // namespace

void PagedTextWindow::SetPages(int32_t count, std::string_view name, int32_t start) {
    // A series without entries has no pages.
    pageCount = std::max(count, 0);
    baseName.assign(name);
    currentPage = start;
    newestPage = start;
    pageTexts.assign(static_cast<size_t>(pageCount), std::string());
    toggled = false;
}

void PagedTextWindow::Advance(int32_t n) {
    // The sum is taken unsigned so a wrap cannot be a signed overflow; page 3 moved by -1 gives 2.
    currentPage = static_cast<int32_t>(static_cast<uint32_t>(currentPage) + static_cast<uint32_t>(n));
    toggled = false;
    // The newest page only rises, so stepping back makes IsNewest false and Reveal shows the page
    // whole.
    newestPage = std::max(newestPage, currentPage);
}

std::string PagedTextWindow::FrameName() const {
    char number[16];
    // Page 7 becomes "07"; the width is a minimum, so page 123 stays "123".
    std::snprintf(number, sizeof number, "%02d", currentPage);
    return baseName + number;
}

void PagedTextWindow::SetPageText(std::string_view text) {
    if (!ValidPage()) return;
    pageTexts[static_cast<size_t>(currentPage)].assign(text);
    currentText.assign(text);
}

void PagedTextWindow::KeepPageText() {
    if (ValidPage() && pageTexts[static_cast<size_t>(currentPage)].empty()) {
        pageTexts[static_cast<size_t>(currentPage)] = currentText;
    }
}

std::string PagedTextWindow::PageText() const {
    return ValidPage() ? pageTexts[static_cast<size_t>(currentPage)] : std::string();
}

void PagedTextWindow::SetPixelFormat(const DDPIXELFORMAT& format) {
    colorKey = 0;  // black in every format
    bitsPerPixel = static_cast<int>(format.dwRGBBitCount);
    windowPicture.SetColorKey(colorKey, colorKey, DDCKEY_SRCBLT);
    pagePicture.SetColorKey(colorKey, colorKey, DDCKEY_SRCBLT);
}

void PagedTextWindow::ClearFade() {
    level = 0;
    step = 0;
    delay = 0;
    delayReload = 0;
}

void PagedTextWindow::ShowAllRevealed() {
    revealed = pageHeight_;
    ClearFade();
}

void PagedTextWindow::LoadPage(Surface& source, bool force) {
    // Reset first so that a failed copy leaves height 0, which counts as fully revealed and makes
    // Reveal do nothing.
    pageHeight_ = 0;
    if (CopyToNewSurface(pagePicture, source, nullptr)) {
        pagePicture.RefreshDesc();
        pagePicture.SetColorKey(colorKey, colorKey, DDCKEY_SRCBLT);
        pageHeight_ = static_cast<int32_t>(pagePicture.Desc().dwHeight);
    } else {
        pagePicture.Release();
    }
    revealed = 0;
    revealStep = kBandRows;
    Reveal(force);
}

void PagedTextWindow::ShowPageRows(int32_t top, int32_t rows) {
    const RECT band{0, top, static_cast<LONG>(pagePicture.Desc().dwWidth), top + rows};
    if (CopyToNewSurface(windowPicture, pagePicture, &band)) {
        windowPicture.RefreshDesc();
        windowPicture.SetColorKey(colorKey, colorKey, DDCKEY_SRCBLT);
    } else {
        windowPicture.Release();
    }
}

void PagedTextWindow::ShowWholePage() {
    place = home;
    ShowPageRows(0, pageHeight_);
    revealed = pageHeight_;
}

void PagedTextWindow::Reveal(bool force) {
    if (IsFullyRevealed()) return;
    if (!IsNewest() || force) {
        ShowWholePage();
        return;
    }
    // The last band stops at the page's bottom.
    const int32_t rows = std::min(revealStep, pageHeight_ - revealed);
    // Each band sits below the rows already shown, so the second is at home.y + 24.
    place = POINT{home.x, home.y + revealed};
    ShowPageRows(revealed, rows);
    step = 1;
    delay = 0;
    delayReload = 0;
    level = revealed == 0 ? kFirstBandWait : 0;
    revealed += rows;
}

void PagedTextWindow::DrawInto(Surface& target) {
    if (!windowPicture.Interface()) return;
    const RECT dest{place.x, place.y, place.x + static_cast<LONG>(windowPicture.Desc().dwWidth),
                    place.y + static_cast<LONG>(windowPicture.Desc().dwHeight)};
    BltParams params;
    params.op = blitMode == kBlendByLevel ? BltOpTile : static_cast<uint32_t>(blitMode);
    params.level = level;
    params.colorKey = colorKey;
    RECT destRect = dest;
    target.BltDispatch(&params, &destRect, &windowPicture, nullptr, nullptr);
}

void PagedTextWindow::Draw(Surface& target, Surface* second) {
    if (delay > 0) {
        --delay;
        return;
    }
    // The delay is reloaded each time it runs out; Reveal sets both values to 0, so bands fade up
    // a level every frame.
    delay = delayReload;
    if (step != 0) {
        DrawInto(target);
        if (second) DrawInto(*second);
        level += step;
        if (step < 0 && level < 0) {
            ClearFade();
        } else if (step > 0 && level > kWholeLevel) {
            level = kWholeLevel;
            step = 0;
        }
    }
    if (level >= kWholeLevel) Reveal(false);
}
