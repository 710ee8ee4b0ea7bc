// The message log of mode 6: a series of illustrated pages, the script entries "%s%02d".
// Each page's text is written by the script into the dialog panel, captured into the log
// window and revealed band by band over the page's picture; a page seen before comes back
// whole. The log strip, the mouse buttons and the wheel page through it; moving on from
// the last page jumps to the series' closing entry.

#include <cstdint>
#include <string>

#include "game/map/map_module.h"
#include "game/map/map_names.h"

namespace {

// The LOG numbers.
enum LogOperation : int32_t {
    kClose = -2,
    kBack = -1,
    kOpen = 0,
    kForward = 1,
    kCapture = 2,
    kPagePicture = 3,
    kShowAgain = 4,
    kToggleText = 5,
    kFinishPage = 6,
    kKeepPicture = 7,
};

constexpr char kOpenText[] = "<STXT -1><LOCK 16>";
constexpr char kPageText[] = "<TEXT 3>";
constexpr char kCaptureText[] = "<LOG 2><HOME><HELP 0>";
constexpr char kShowAgainText[] = "<LOG 6><HOME><HELP 0>";
constexpr char kKeepPictureText[] = "<LOG 7>";
constexpr char kForwardText[] = "<LOG 1>";
constexpr char kBackText[] = "<LOG -1>";
constexpr char kShowAgainCommand[] = "<LOG 4>";

std::string PageEntry(std::string_view series, int32_t page) { return std::string(series) + FormatText("%02d", page); }

// The window picture's dissolve at rest where it is.
void StopFade(PagedTextWindow& window) {
    window.step = 0;
    window.delay = 0;
    window.delayReload = 0;
}

}  // namespace

bool MapModule::OnLogTag(int32_t n, std::string_view text) {
    PagedTextWindow& window = logStrip_.window;
    switch (n) {
    case kOpen: OpenLog(text); break;
    case kBack:
    case kForward: ShowLogPage(n, n); break;
    case kShowAgain: ShowLogPage(0, n); break;
    case kClose: CloseLog(); break;
    case kCapture: CaptureLogPage(); break;
    case kPagePicture:
        window.SetPageText(text);
        AppendPagePictures();
        break;
    case kToggleText: ToggleLogText(); break;
    case kFinishPage:
        window.ShowWholePage();
        PutLogPictures();
        break;
    case kKeepPicture: window.KeepPageText(); break;
    default: break;
    }
    return true;
}

// A series of k entries has k - 1 pages and its closing entry; one without its first
// entry is no series and opens nothing.
void MapModule::OpenLog(std::string_view series) {
    int32_t entries = 0;
    while (entries < INT32_MAX && ScriptArchive().FindEntry(PageEntry(series, entries))) ++entries;
    if (entries == 0) return;
    logStrip_.window.SetPages(entries - 1, series, 0);
    logStrip_.Reset();
    Pending().Append(kOpenText);
    ShowLogPage(0, kOpen);
}

void MapModule::ShowLogPage(int32_t move, int32_t operation) {
    PagedTextWindow& window = logStrip_.window;
    if (move < 0 && window.CurrentPage() <= 0) return;
    if (move > 0 && window.IsLastPage()) {
        CloseLog();
        return;
    }
    backgroundLayer_.StopFade();
    window.Advance(move);
    AppendPagePictures();
    std::string page;
    ScriptArchive().ReadString(window.FrameName(), page);
    Pending().Append(kPageText + page);
    Pending().Append(operation == kShowAgain ? kShowAgainText : kCaptureText);
    if (move >= 0) Pending().Append(kKeepPictureText);
}

void MapModule::CloseLog() {
    PagedTextWindow& window = logStrip_.window;
    backgroundLayer_.StopFade();
    baseLayer_.StopFade();
    StopFade(window);
    window.GoPastEnd();
    logStrip_.Hide();
    Pending().Append("<LOCK 16><J " + window.FrameName() + ">");
}

// A page seen before comes back whole at once over its picture, and the panel is emptied;
// a new one is revealed band by band while its background picture dissolves in.
void MapModule::CaptureLogPage() {
    PagedTextWindow& window = logStrip_.window;
    DialogPanel& panel = Panel();
    if (window.IsNewest()) {
        baseLayer_.RestartFade();
        window.LoadPage(panel.textSurface, false);
        return;
    }
    window.LoadPage(panel.textSurface, false);
    PutLogPictures();
    panel.textSurface.ColorFill(0, nullptr);
    panel.pageWait = false;
}

void MapModule::ToggleLogText() {
    PagedTextWindow& window = logStrip_.window;
    if (window.IsToggled()) {
        window.Toggle();
        Pending().Append(kShowAgainCommand);
        return;
    }
    window.Toggle();
    window.ShowAllRevealed();
    backgroundLayer_.RestartFade();
}

void MapModule::AppendPagePictures() {
    const std::string picture = logStrip_.window.PageText();
    Pending().Append("<LAY 0 " + picture + "BG 0 0>");
    Pending().Append("<LAY 1 " + picture + " 0 0>");
}

void MapModule::PutLogPictures() {
    PagedTextWindow& window = logStrip_.window;
    baseLayer_.StopFade();
    StopFade(window);
    BackgroundImage& background = Background();
    baseLayer_.PutOnto(background, baseLayer_.position);
    if (!window.windowPicture.Interface()) return;
    for (Surface* target : {static_cast<Surface*>(&background), static_cast<Surface*>(&background.Master())}) {
        target->BltFast(static_cast<DWORD>(window.place.x), static_cast<DWORD>(window.place.y),
                        window.windowPicture.Interface(), nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    }
}

void MapModule::LayLogPicture(std::string_view name, int32_t x, int32_t y, bool fadeGiven, int32_t step, int32_t level,
                              int32_t delay) {
    PagedTextWindow& window = logStrip_.window;
    if (!name.empty() && name != ".") {
        window.windowPicture.LoadNamedImage(DirectDraw(), MainArchive(), name, &DisplayPixelFormat());
    }
    window.windowPicture.SetColorKey(window.colorKey, window.colorKey, DDCKEY_SRCBLT);
    if (x >= 0) window.place.x = x;
    if (y >= 0) window.place.y = y;
    if (fadeGiven) {
        window.step = step;
        window.level = level;
        window.delay = delay;
        window.delayReload = delay;
    }
}

void MapModule::LogInput() {
    if (!logStrip_.IsShown() || logStrip_.Update(Mouse()) || logStrip_.IsLocked()) return;
    MouseRecord& mouse = Mouse();
    PagedTextWindow& window = logStrip_.window;
    if (window.IsToggled()) {
        if (!(mouse.down & (MouseRecord::kLeft | MouseRecord::kRight))) return;
        window.Toggle();
        AppendLogCommand(kShowAgainCommand);
        return;
    }
    // The wheel's delta is the high word of the message's wParam, so the sign of the
    // whole value is the sign of the delta.
    const auto wheel = static_cast<int32_t>(mouse.wheel);
    mouse.wheel = 0;
    if (mouse.down & MouseRecord::kLeft) {
        AppendLogCommand(kForwardText);
    } else if (mouse.down & MouseRecord::kRight) {
        window.Toggle();
        window.ShowAllRevealed();
        backgroundLayer_.RestartFade();
        logStrip_.SetActive(false);
    } else if (wheel > 0 && window.CurrentPage() >= 1) {
        AppendLogCommand(kBackText);
    } else if (wheel < 0) {
        AppendLogCommand(kForwardText);
    }
}

void MapModule::AppendLogCommand(std::string_view text) {
    Pending().Append(text);
    logStrip_.Lock();
}
