#pragma once
// The window of the map's message log: numbered pages, each with a text and a picture the
// map renders, shown at a fixed place. A page seen for the first time is revealed from
// the top in bands of 24 rows, each fading in through the ordered tile copy; a page seen
// before is shown at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/image_surface.h"

class PagedTextWindow {
public:
    static constexpr int32_t kBlendByLevel = 4;
    static constexpr int32_t kBandRows = 24;
    static constexpr int32_t kWholeLevel = 8;

    // A series of count pages (none below 0) named baseName, at page start; every page text
    // emptied and the toggle cleared.
    void SetPages(int32_t count, std::string_view name, int32_t start);
    bool IsLastPage() const { return currentPage >= pageCount - 1; }
    bool IsNewest() const { return currentPage >= newestPage; }
    int32_t CurrentPage() const { return currentPage; }
    void GoPastEnd() { currentPage = pageCount; }
    // Moves by n pages; a page past the newest becomes the newest.
    void Advance(int32_t n);
    // The current page's script entry: the base name and the page in two digits.
    std::string FrameName() const;

    // For a valid current page, its text and the current text.
    void SetPageText(std::string_view text);
    // An empty page text takes the current text.
    void KeepPageText();
    // The current page's text, empty for a page outside the series.
    std::string PageText() const;
    bool IsToggled() const { return toggled; }
    void Toggle() { toggled = !toggled; }

    // Black in the format (the display's) as both pictures' colour key.
    void SetPixelFormat(const DDPIXELFORMAT& format);
    bool IsFullyRevealed() const { return revealed >= pageHeight_; }
    void ShowAllRevealed();
    // The page picture becomes a copy of source, revealed from its top (at once when forced
    // or seen before).
    void LoadPage(Surface& source, bool force);
    // The next band of a new page; a page seen before, or a forced one, whole at home.
    void Reveal(bool force);
    void ShowWholePage();
    // Each frame while the log is shown: after the delay, the window picture drawn at its
    // level into both targets (second may be null) while it fades, and the next band once
    // this one is in.
    void Draw(Surface& target, Surface* second);

    // The window picture and its fade.
    ImageSurface windowPicture;
    int32_t level = 0;
    int32_t step = 0;
    int32_t delay = 0;
    int32_t delayReload = 0;
    POINT place{0, 0};
    uint32_t colorKey = 0xFFFFFFFFu;   // none until a pixel format is set
    int32_t blitMode = kBlendByLevel;  // 4 fades by level; any other value is a blit operation
    int bitsPerPixel = 0;

    // The whole current page.
    ImageSurface pagePicture;
    int32_t revealed = 0;
    int32_t revealStep = kBandRows;
    POINT home{80, 48};

    int32_t pageCount = 0;
    std::string baseName;
    int32_t currentPage = 0;
    int32_t newestPage = 0;
    std::vector<std::string> pageTexts;
    std::string currentText;
    bool toggled = false;

private:
    bool ValidPage() const { return currentPage >= 0 && currentPage < pageCount; }
    void ClearFade();
    // The window picture becomes rows [top, top + rows) of the page picture, keyed.
    void ShowPageRows(int32_t top, int32_t rows);
    void DrawInto(Surface& target);

    int32_t pageHeight_ = 0;  // of the page picture, 0 without one
};
