// The map's picture layers: which picture each operation loads into which layer, where it
// lands and how it dissolves in; the date check that renews the date's pictures; the
// pictures loaded once at the start.

#include <cinttypes>

#include "engine/ui/offscreen_surface.h"
#include "game/map/map_module.h"
#include "game/map/map_names.h"

namespace {

constexpr POINT kWallpaperPoint{0, 0};
constexpr POINT kViewPoint{128, 16};
constexpr POINT kBackdropPoint{0, 0};
constexpr POINT kFramePoint{0, 0};
constexpr POINT kAreaPoint{64, 0};
constexpr POINT kPortraitPoint{220, 0};
constexpr POINT kBackdropPortraitPoint{64, 88};
constexpr POINT kTitleFramePoint{40, 328};
constexpr RECT kViewRect{128, 16, 544, 328};
constexpr POINT kCanvasPoint{0, 0};
constexpr uint32_t kBlend = MapLayer::kOperationBlend;
constexpr uint32_t kTile = MapLayer::kOperationTile;
constexpr int32_t kCanvasWidth = 640;
constexpr int32_t kCanvasHeight = 480;
// The cloud texture of the area of site index 7 replaces the evening texture.
constexpr int32_t kCloudOverrideSite = 7;
// The clouds over an area fade in from this level by this much a frame; a backdrop fades
// them out.
constexpr int32_t kAreaCloudLevel = -256;
constexpr int32_t kCloudFadeStep = 32;
// LAY's number of the message log window's picture.
constexpr int32_t kLogPictureLayer = 4;
// The profile panels of the character ids 21 to 25 are "PF_A" to "PF_E".
constexpr int32_t kProfileLetterBase = 44;

}  // namespace

// OnLayTag sends number 4 to the log picture before it calls here, so 0, negatives and numbers
// above 3 reach the base layer.
MapLayer& MapModule::LayLayer(int32_t n) {
    switch (n) {
    case 1: return backgroundLayer_;
    case 2: return portraitLayer_;
    case 3: return frameLayer_;
    default: return baseLayer_;
    }
}

void MapModule::LoadLayer(MapLayer& layer, std::string_view name) {
    layer.LoadPicture(DirectDraw(), MainArchive(), name, DisplayPixelFormat());
}

// WEATHER left unset keeps 0, so the index is the phase alone; phase 2 with weather 1 gives 6,
// whose phase letter is 'E'.
int64_t MapModule::CurrentWeatherIndex() {
    int32_t weather = 0;
    GetInt("WEATHER", weather);
    return WeatherIndex(Calendar().phase, weather);
}

// Position, fade and tiling are set before the picture loads, so a failed load still moves and
// fades the old picture; n 1 names "FR01".
void MapModule::ShowFramePicture(int32_t n, int32_t level, int32_t delay) {
    frameLayer_.Arrive(kFramePoint, level, delay, kTile);
    LoadLayer(frameLayer_, FormatText("FR%02d", n));
}

// The page is 0-based and the name 1-based: page 0, phase 1 gives "BK01_B". The cloud level is the
// fade level times -32, multiplied unsigned so it wraps instead of overflowing; level -8 starts
// the clouds at 256, and they fall by 32 a frame.
void MapModule::ShowBackdropPicture(int32_t page, int32_t phase, int32_t level, int32_t delay) {
    backgroundLayer_.Arrive(kBackdropPoint, level, delay, kBlend);
    LoadLayer(backgroundLayer_, FormatText("BK%02" PRId64 "_%c", int64_t{page} + 1, PhaseLetter(phase)));
    cloud_.level = static_cast<int32_t>(static_cast<uint32_t>(level) * static_cast<uint32_t>(-kCloudFadeStep));
    cloud_.step = -kCloudFadeStep;
}

// The letter comes from the phase directly, not from the letter table: day 0, phase 2 gives
// "DAY01_C".
void MapModule::ShowDayPicture(int32_t day, int32_t phase) {
    calendarLayer_.StartFade(-40, 1, 0);
    LoadLayer(calendarLayer_, FormatText("DAY%02" PRId64 "_%c", int64_t{day} + 1,
                                         static_cast<char>(static_cast<uint32_t>(phase) + 'A')));
}

// The map's base picture, tiled at the origin; phase 1 gives "MDBS_B".
bool MapModule::ShowMapPanel(int32_t phase, int32_t level, int32_t delay) {
    baseLayer_.Arrive(kBackdropPoint, level, delay, kTile);
    LoadLayer(baseLayer_, FormatText("MDBS_%c", PhaseLetter(phase)));
    return true;
}

// The page's map at the view point (128, 16), blended; page 1, phase 0 gives "MP02_A".
bool MapModule::ShowMapPanelAt(int32_t page, int32_t phase, int32_t level, int32_t delay) {
    backgroundLayer_.Arrive(kViewPoint, level, delay, kBlend);
    LoadLayer(backgroundLayer_, FormatText("MP%02" PRId64 "_%c", int64_t{page} + 1, PhaseLetter(phase)));
    return true;
}

// Unlike the Arrive calls, this sets only the place and the fade, so the layer keeps whichever
// operation it had.
bool MapModule::ShowMapBasePanel() {
    backgroundLayer_.position = kViewPoint;
    backgroundLayer_.StartFade(0, 1, 0);
    LoadLayer(backgroundLayer_, "MCBASE2");
    return true;
}

bool MapModule::LoadWallpaper(std::string_view name) {
    backgroundLayer_.position = kViewPoint;
    backgroundLayer_.StartFade(0, 1, 0);
    LoadLayer(backgroundLayer_, name);
    return true;
}

// The letter follows the weather index, not the phase: phase 1 with weather 1 gives index 5 and
// "WP_E"; any index of 8 or more gives "WP_A".
bool MapModule::PrepareWallpaper() {
    backgroundLayer_.Arrive(kWallpaperPoint, -8, 0, kTile);
    LoadLayer(backgroundLayer_, FormatText("WP_%c", PhaseLetter(CurrentWeatherIndex())));
    return true;
}

bool MapModule::ShowProfilePanel(int32_t id) {
    backgroundLayer_.position = kViewPoint;
    backgroundLayer_.StartFade(-8, 1, 0);
    // Id 21 plus 44 gives 65, the code of 'A', so "PF_A"; ids 22 to 25 give "PF_B" to "PF_E".
    LoadLayer(backgroundLayer_, FormatText("PF_%c", static_cast<char>(static_cast<uint32_t>(id) + kProfileLetterBase)));
    return true;
}

// The target shares the background layer's surface, each holding a reference of its own,
// so that each releases it once.
bool MapModule::GetProfilePanelPlacement(ColorKeyedImage& target) {
    target.ShareSurface(backgroundLayer_);
    target.colorKey = backgroundLayer_.colorKey;
    target.userMode = backgroundLayer_.userMode;
    target.pixelDepth = backgroundLayer_.pixelDepth;
    target.userValues[0] = backgroundLayer_.position.x;
    target.userValues[1] = backgroundLayer_.position.y;
    return true;
}

// The backdrop portrait lands at (64, 88); n 3 names "BG03".
bool MapModule::OnLebgTag(int32_t n) {
    portraitLayer_.position = kBackdropPortraitPoint;
    portraitLayer_.StartFade(-24, 1, 0);
    LoadLayer(portraitLayer_, FormatText("BG%02d", n));
    return true;
}

// The phase argument is ignored; only n picks the "IFnn" picture.
bool MapModule::OnLbssTag(int32_t n, int32_t) {
    panelLayer_.StartFade(-16, 1, 0);
    LoadLayer(panelLayer_, FormatText("IF%02d", n));
    return true;
}

// The panel's text runs at once (it may run on into the text after the tag, which the
// runner then consumes from the front), the panel draws it into the panel layer's picture,
// and its text surface is cleared.
bool MapModule::OnLbsTag() {
    PrependScript("<GAP 0 0><BST><PF BSTEXT><LOCK 0><HELP>");
    DialogPanel& panel = Panel();
    SetRendererTarget(&panel.textSurface);
    // The text window runs only while TextLock() is not positive; in either case the panel is
    // drawn from whatever its text surface holds.
    if (TextLock() <= 0) TextWindow::Run(100.0, kScriptStopMask);
    panel.Draw(panelLayer_, Ui().sheets);
    panel.textSurface.ColorFill(0, nullptr);
    panel.pageWait = false;
    return true;
}

// The portrait and the cloud mask take the same name, and the depth masks are rebuilt so that the
// clouds stay off the new portrait.
bool MapModule::OnOchrTag(std::string_view name) {
    if (!name.empty()) {
        portraitLayer_.position = kPortraitPoint;
        portraitLayer_.StartFade(-8, 1, 0);
        LoadLayer(portraitLayer_, name);
        LoadCloudMask(portraitMask_, name);
        RebuildCloudMasks(true);
        return true;
    }
    // An empty name takes the portrait away: its picture and mask are released, and the base layer
    // returns to the tiled "MDBS" at the origin. The cloud masks are then rebuilt without the
    // portrait.
    portraitLayer_.Release();
    portraitMask_.Release();
    baseLayer_.SetOperation(kTile);
    backgroundLayer_.SetOperation(kTile);
    baseLayer_.position = POINT{0, 0};
    LoadLayer(baseLayer_, "MDBS");
    baseLayer_.StartFade(-8, 1, 0);
    backgroundLayer_.StartFade(-8, 1, 0);
    RebuildCloudMasks(false);
    return true;
}

bool MapModule::OnTpfrTag() {
    portraitLayer_.position = kTitleFramePoint;
    portraitLayer_.StartFade(0, 1, 0);
    LoadLayer(portraitLayer_, "TPFR");
    return true;
}

// ROOM left unset gives "RM00_" plus the room letter; weather index 7 reads 'D' there rather than
// the phase table's 'F'.
bool MapModule::OnRoomTag(bool) {
    int32_t room = 0;
    GetInt("ROOM", room);
    baseLayer_.StartFade(-8, 1, 0);
    baseLayer_.SetOperation(kBlend);
    LoadLayer(baseLayer_, FormatText("RM%02d_%c", room, RoomLetter(CurrentWeatherIndex())));
    return true;
}

// Either branch releases the base layer. A closed area falls back to the current map page's
// backdrop, which also starts the clouds fading out.
bool MapModule::OnAreaTag(bool open) {
    baseLayer_.Release();
    if (!open) {
        ShowBackdropPicture(Record().mapPage, Calendar().phase, -8, 0);
        return true;
    }
    // Site 0 names the mask "AR01_M" and the picture "AR01_" plus the weather letter. The clouds
    // rise from -256 by 32 a frame; with a minimum of 0, that spends 8 steps below it as a delay.
    // Site 7 swaps texture 0 in for the evening texture.
    const int32_t site = Record().currentSite;
    backgroundLayer_.position = kAreaPoint;
    backgroundLayer_.StartFade(-8, 1, 0);
    cloud_.level = kAreaCloudLevel;
    cloud_.step = kCloudFadeStep;
    LoadCloudMask(cloudMask_, FormatText("AR%02" PRId64 "_M", int64_t{site} + 1));
    RebuildCloudMasks(true);
    ChooseCloudTexture(site == kCloudOverrideSite ? 0 : -1);
    backgroundLayer_.SetOperation(kBlend);
    LoadLayer(backgroundLayer_,
              FormatText("AR%02" PRId64 "_%c", int64_t{site} + 1, PhaseLetter(CurrentWeatherIndex())));
    return true;
}

// An empty name or "." keeps the current picture but still applies the colour key again. A
// negative x or y keeps that coordinate, and the fade starts only when the tag gave one.
bool MapModule::OnLayTag(int32_t n, std::string_view name, int32_t x, int32_t y, bool fadeGiven, int32_t step,
                         int32_t level, int32_t delay) {
    if (n == kLogPictureLayer) {
        LayLogPicture(name, x, y, fadeGiven, step, level, delay);
        return true;
    }
    MapLayer& layer = LayLayer(n);
    if (!name.empty() && name != ".") LoadLayer(layer, name);
    layer.ApplyColorKey(DisplayPixelFormat());
    if (x >= 0) layer.position.x = x;
    if (y >= 0) layer.position.y = y;
    if (fadeGiven) layer.StartFade(level, step, delay);
    return true;
}

// The frame layer becomes a fresh 640 x 480 surface filled with its own colour key, so it starts
// fully transparent. The four other layers restart at staggered levels, 0, -8, -16 and -24.
void MapModule::PrepareCanvas() {
    CreateOffscreenSurface(frameLayer_, DirectDraw(), kCanvasWidth, kCanvasHeight, DisplayPixelFormat());
    frameLayer_.ApplyColorKey(DisplayPixelFormat());
    frameLayer_.ColorFill(frameLayer_.colorKey, nullptr);
    baseLayer_.StartFade(0, 1, 0);
    backgroundLayer_.StartFade(-8, 1, 0);
    portraitLayer_.StartFade(-16, 1, 0);
    panelLayer_.StartFade(-24, 1, 0);
}

// The panel is drawn into the transparent canvas, and the canvas then goes onto the background at
// the origin.
void MapModule::CaptureCanvas() {
    Panel().Draw(frameLayer_, Ui().sheets);
    frameLayer_.PutOnto(Background(), kCanvasPoint);
}

// The panel, frame and text, captured onto the background through the frame layer.
bool MapModule::OnTlayTag(int32_t n) {
    // 0 does nothing and -1 only prepares the canvas. 1 prepares, captures and remembers the
    // capture, so that a later 2 captures again. Any other number forgets the capture, after which
    // 2 does nothing.
    switch (n) {
    case 0: return true;
    case -1: PrepareCanvas(); return true;
    case 1:
        PrepareCanvas();
        CaptureCanvas();
        canvasCaptured_ = true;
        return true;
    case 2:
        if (canvasCaptured_) CaptureCanvas();
        return true;
    default: canvasCaptured_ = false; return true;
    }
}

// A change of phase or month reloads the frame, the base panel and the open page's map, each with
// delay 4.
void MapModule::CheckDate() {
    const CalendarRecord& now = Calendar();
    if (now.phase != cachedCalendar_.phase || now.month != cachedCalendar_.month) {
        ShowFramePicture(1, 0, 4);
        ShowMapPanel(now.phase, 0, 4);
        if (Record().mapPage >= 0) ShowMapPanelAt(Record().mapPage, now.phase, 0, 4);
    }
    // The date gap is worked out in seconds through turns of 3 phases of 600 seconds, so only an
    // identical position gives 0. For example, a cache at turn 5, phase 1, second 100 against now
    // at turn 5, phase 2, second 0 gives (0 - 2 + 1) * 600 + 100 = -500, so the day picture is
    // reloaded.
    const int64_t moved = ((int64_t{cachedCalendar_.turn} - now.turn) * 3 - now.phase + cachedCalendar_.phase) * 600 -
                          now.second + cachedCalendar_.second;
    if (moved != 0) ShowDayPicture(now.day, now.phase);
    CacheCalendar();
}

void MapModule::CacheCalendar() {
    const CalendarRecord& now = Calendar();
    // SetCalendarDate takes only the six date fields, so mapDays is copied afterwards.
    cachedCalendar_ = SetCalendarDate(now.second, now.phase, now.day, now.month, now.year, now.turn);
    cachedCalendar_.mapDays = now.mapDays;
}

// Unlike CheckDate, this reloads every date picture without comparing, at level -8 with no delay,
// and then re-caches so that the next check finds nothing changed.
bool MapModule::LeaveProfileView() {
    const CalendarRecord& now = Calendar();
    ShowMapPanel(now.phase, -8, 0);
    ShowFramePicture(1, -8, 0);
    if (Record().mapPage >= 0) ShowMapPanelAt(Record().mapPage, now.phase, -8, 0);
    ShowDayPicture(now.day, now.phase);
    CacheCalendar();
    return true;
}

bool MapModule::LoadMapMasks() {
    IDirectDraw7* dd = DirectDraw();
    const DDPIXELFORMAT& format = DisplayPixelFormat();
    // Page masks are "MP01_M" onwards and area pictures "AR01" to "AR19". A failed load skips the
    // colour key and leaves that entry without a picture.
    for (int32_t page = 0; page < kMapPageCount; ++page) {
        ColorKeyedImage& mask = pageMasks_[static_cast<size_t>(page)];
        if (mask.LoadNamedImage(dd, MainArchive(), FormatText("MP%02d_M", page + 1), &format))
            mask.ApplyColorKey(format);
    }
    for (int32_t area = 0; area < kAreaCount; ++area) {
        ColorKeyedImage& picture = areaPictures_[static_cast<size_t>(area)];
        if (picture.LoadNamedImage(dd, MainArchive(), FormatText("AR%02d", area + 1), &format)) {
            picture.ApplyColorKey(format);
        }
    }
    viewRect_ = kViewRect;
    characters_.ResetAll();
    if (characterSheet_.LoadNamedImage(dd, MainArchive(), "TPCHAR", &format)) characterSheet_.ApplyColorKey(format);
    logStrip_.window.SetPixelFormat(format);
    // On the Direct3D path the clouds start with texture 2 and the "AR04_M" mask until an area tag
    // picks others.
    if (IsD3DX()) {
        OnWtexTag(2);
        LoadCloudMask(cloudMask_, "AR04_M");
        RebuildCloudMasks(true);
    }
    return true;
}
