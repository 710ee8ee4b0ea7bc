// The map's modes, its daily set-up, its common update and the command ids of modes 3 and
// 50.

#include "game/map/map_module.h"

#include "engine/ui/command_ids.h"
#include "game/map/character_drawing.h"
#include "game/map/fade_level.h"
#include "game/map/icon_overlay.h"
#include "game/map/map_names.h"
#include "game/map/state/map_events.h"
#include "game/story/calendar_record.h"

namespace {

constexpr char kInitMapJump[] = "<J InitMap>";
constexpr char kInitGraphicJump[] = "<J InitGraphic>";
constexpr char kEventStartText[] = "<HOME><LOCK 16><LWP><LBSS>";
constexpr char kInitEventJump[] = "<J InitEvent>";
constexpr char kArrivalText[] = "<HOME><LOCK 16><LWP MCBASE2><LOCK 40><LWP><LBS>";
constexpr char kBackToMap[] = "<MODE 3>";
constexpr char kPageSound[] = "SE03.WAV";
constexpr int32_t kPhaseStepNotice = -20;
constexpr int32_t kDayStepNotice = -40;
// The command bar pauses this many frames after a calendar step.
constexpr int32_t kCalendarStepPause = 60;
// The bar's page buttons are its items 2 to 4, known by the label of the first.
constexpr size_t kFirstPageItem = 2;
// Item 2 with label 2 marks a bar that holds the page buttons.
constexpr int32_t kFirstPageLabel = 2;
constexpr int32_t kPageCount = 3;
// Interface part of a site marker.
constexpr int32_t kSiteMarkerPart = 1;

constexpr char kToTitle[] = "<MODE 2>";

bool ValidSite(int32_t site) { return site >= 0 && site < kSiteCount; }

}  // namespace

// The level moves by step between minimum and maximum; at either end the step clears.
void CloudLevel::Step() { StepFadeLevel(level, step, minimum, maximum); }

MapModule::MapModule(TextLayout& layout) : GameEngine(layout) { Commands().Register(pictureCommands_); }

void MapModule::ResetCharacters() { characters_.ResetAll(); }

bool MapModule::LoadCharacters(ArchiveFile& slot) { return characters_.Load(slot); }

bool MapModule::SaveCharacters(ArchiveFile& slot) { return characters_.Save(slot); }

bool MapModule::EnterMap() {
    // Icons are reset before InitMap, so a new map starts with no faces shown.
    ResetIcons(icons_);
    return InitMap();
}

bool MapModule::InitMap() {
    SavedGameRecord& record = Record();
    logStrip_.Init();
    // No area open and no page shown. The day's schedule is made before the characters are placed
    // for the phase.
    openArea_ = -1;
    record.mapPage = -1;
    Pending().Append(kInitMapJump);
    ScheduleDay(record.calendar, record.events, record.siteSchedule);
    characters_.PlaceCharacters(record.calendar.phase);
    return true;
}

// The town waits for the player while the command bar is open with a return item that
// shows the town (none, 0 or 5); only then do its date and its site markers change. An
// open area always follows the date.
bool MapModule::UpdateMap() {
    // With no area open and the bar not showing the town, the map only animates: its date and site
    // markers stay as they are.
    if (openArea_ < 0 && !BarShowsTheTown()) return UpdateMapAnimation();
    CheckDate();
    // The animation's result is not used; the update reports true.
    UpdateMapAnimation();
    if (openArea_ < 0) DrawSiteMarkers();
    return true;
}

bool MapModule::BarShowsTheTown() {
    const CommandBar& bar = Ui().commandBar;
    if (bar.state != ButtonList::kOpen) return false;
    // A cancel index outside the items gives no item, which counts as showing the town.
    const ButtonItem* item = BarItem(bar.cancelIndex);
    return !item || item->id == 0 || item->id == kHideMapPageCommand;
}

const ButtonItem* MapModule::BarItem(int64_t index) {
    const std::vector<ButtonItem>& items = Ui().commandBar.items;
    // The index is taken in 64 bits, so callers can pass index - 1 or hoverIndex - 1 without
    // overflow.
    if (index < 0 || index >= static_cast<int64_t>(items.size())) return nullptr;
    return &items[static_cast<size_t>(index)];
}

bool MapModule::BarItemIs(int64_t index, int32_t id) {
    const ButtonItem* item = BarItem(index);
    return item && item->id == id;
}

// A marker on each site of the shown page where somebody is met.
void MapModule::DrawSiteMarkers() {
    const int32_t page = Record().mapPage;
    // Sites are numbered from 1 here, while occupants are indexed from 0.
    for (int32_t site = 1; site <= kSiteCount; ++site) {
        if (SitePage(site) != page || characters_.occupants[static_cast<size_t>(site - 1)] < 0) continue;
        const POINT at = SitePoint(site);
        Ui().sheets.DrawPart(BackBuffer(), at.x, at.y, kSiteMarkerPart);
    }
}

bool MapModule::UpdateMapAnimation() { return CommonUpdate(false); }

bool MapModule::CommonUpdate(bool withLogStrip) {
    BackgroundImage& background = Background();
    // The layers step in this fixed order, so a later layer's patterns land over an earlier one's
    // in the background. Then the log window is drawn into both background copies, the background
    // is drawn to the back buffer, and characters are drawn last, on top. Only mode 50 passes
    // withLogStrip.
    baseLayer_.FadeStep(background);
    backgroundLayer_.FadeStep(background);
    cloud_.Step();
    portraitLayer_.FadeStep(background);
    panelLayer_.FadeStep(background);
    calendarLayer_.FadeStep(background);
    frameLayer_.FadeStep(background);
    logStrip_.window.Draw(background, &background.Master());
    DrawBackground();
    if (withLogStrip) logStrip_.Draw(BackBuffer(), Ui().sheets);
    StepAndDrawCharacters(characters_, BackBuffer(), characterSheet_);
    return true;
}

bool MapModule::LayersFading() const {
    for (const MapLayer* layer :
         {&baseLayer_, &frameLayer_, &backgroundLayer_, &panelLayer_, &portraitLayer_, &calendarLayer_}) {
        // A layer counting down its delay also counts as dissolving.
        if (layer->fade.step != 0) return true;
    }
    return false;
}

bool MapModule::EnterMapGraphics() {
    logStrip_.Init();
    Pending().Append(kInitGraphicJump);
    return true;
}

bool MapModule::UpdateMapGraphics() {
    LogInput();
    return CommonUpdate(true);
}

bool MapModule::EnterEventStart() {
    ResetIcons(icons_);
    logStrip_.Init();
    // Order matters: the start text, then the meeting jump for the current site, then InitEvent.
    Pending().Append(kEventStartText);
    Pending().Append(MeetingJumpText(Record().currentSite, characters_.occupants));
    Pending().Append(kInitEventJump);
    return true;
}

bool MapModule::UpdateEventStart() { return UpdateMapAnimation(); }

bool MapModule::EnterSite() {
    ResetIcons(icons_);
    logStrip_.Init();
    LeaveProfileView();
    arrivalCountdown_ = kArrivalFrames;
    markerFrame_ = kFirstMarkerPart;
    markerTimer_ = kMarkerFrames;
    return true;
}

// The site's marker grows on the site, relative to the background layer's picture.
bool MapModule::UpdateSite() {
    UpdateMapAnimation();
    const int32_t site = Record().currentSite;
    if (site >= 0) {
        // The marker moves one part each kMarkerFrames frames until kLastMarkerPart, then holds
        // it.
        if (markerFrame_ < kLastMarkerPart && --markerTimer_ <= 0) {
            markerTimer_ = kMarkerFrames;
            ++markerFrame_;
        }
        // currentSite is 0-based, while SitePoint takes the 1-based number used by
        // DrawSiteMarkers.
        const POINT at = SitePoint(site + 1);
        const POINT offset = backgroundLayer_.position;
        Ui().sheets.DrawPart(BackBuffer(), at.x + offset.x, at.y + offset.y, markerFrame_);
    }
    // After kArrivalFrames frames the arrival text goes in front of whatever is pending, and the
    // mode switches to event start at once.
    if (--arrivalCountdown_ <= 0) {
        ResetIcons(icons_);
        Pending().Prepend(kArrivalText);
        SetModeNow(kModeEventStart);
    }
    return true;
}

// While the bar's return item is the profile button, every id is the profile view's.
bool MapModule::OnMapCommand(int32_t id) {
    CommandBar& bar = Ui().commandBar;
    // While the return item is the profile button, the profile view takes every id.
    if (BarItemIs(bar.cancelIndex, kProfileItem)) return ProfileViewCommand(id);
    CalendarRecord& calendar = Record().calendar;
    switch (id) {
    case kNextPhaseCommand:
        // The bar ignores input for kCalendarStepPause frames after the step.
        bar.delay = kCalendarStepPause;
        AdvancePhases(calendar, 1);
        OnCalendarStep(kPhaseStepNotice);
        return true;
    case kNextDayCommand:
        bar.delay = kCalendarStepPause;
        AdvanceDays(calendar, 1);
        OnCalendarStep(kDayStepNotice);
        return true;
    case kFirstMapPageCommand:
    case kFirstMapPageCommand + 1:
    // The page is the id minus kFirstMapPageCommand: kFirstMapPageCommand + 1 shows page 1.
    case kLastMapPageCommand: ShowPage(id - kFirstMapPageCommand); return true;
    case kHideMapPageCommand: ShowPage(-1); return true;
    case kEnterSiteCommand:
        ShowMapBasePanel();
        SetModeNow(kModeEventStart);
        EnterModeHook(kModeEventStart);
        return true;
    case kSlotCommand: {
        // A load or save item before the return item names a slot; else the quit item leaves
        // for the title.
        const int64_t k = bar.cancelIndex;
        // For example, a bar of [..., Load, Quit] with the return item on Quit names a slot; [...,
        // Back, Quit] returns to the title.
        if (!BarItemIs(k - 1, kLoadItem) && !BarItemIs(k - 1, kSaveItem) && BarItemIs(k, kQuitItem)) {
            Pending().Append(kToTitle);
            return true;
        }
        return RunTitleCommand(id);
    }
    case kQuitItem:
        // The sound plays only when its entry was found and loaded.
        if (SoundBank().PlayEntry(MainArchive(), kPageSound)) SoundBank().PlayCurrent(0);
        return true;
    case kInertMapCommand:
    case kBackItem:
    case kProfileItem: return true;
    default: return RunTitleCommand(id);
    }
}

// 15 has nothing to do.
bool MapModule::OnEventCommand(int32_t id) {
    CommandBar& bar = Ui().commandBar;
    switch (id) {
    case kQuitItem:
    case kBackItem:
    case kLeaveSiteCommand: Pending().Append(kBackToMap); return true;
    case kSlotCommand:
        if (BarItemIs(bar.cancelIndex, kQuitItem)) Pending().Append(kToTitle);
        return true;
    case kTopicCommand: {
        // The topic of the bar's button under the pointer, with the character met here.
        const int64_t topic = int64_t{bar.hoverIndex} - 1;
        const int32_t c = MetCharacter();
        if (c < 0 || topic < 0 || topic >= kTopicCount) {
            Pending().Append(kBackToMap);
            return true;
        }
        const std::string label = LabelText(characters_[c].topics[static_cast<size_t>(topic)].topic);
        Pending().Append(FormatText("<HELP><J \"%s\">", label.c_str()));
        // The chosen topic is removed so it cannot be picked again, and the bar closes with result
        // 0.
        characters_.RemoveTopic(c, static_cast<int32_t>(topic));
        bar.result = 0;
        bar.Close(false);
        return true;
    }
    case kNextDayCommand: {
        // A stay label per phase of the day; a phase a script set outside them has none, and
        // the map comes back.
        SetModeNow(kModeEventStart);
        const int32_t phase = Calendar().phase;
        if (phase < 0 || phase >= kPhasesPerDay) {
            Pending().Append(kBackToMap);
        } else {
            // Phase 0 jumps to STAYHERE_A, phase 1 to STAYHERE_B.
            Pending().Append(FormatText("<J STAYHERE_%c>", static_cast<char>('A' + phase)));
        }
        return true;
    }
    default: return true;
    }
}

int32_t MapModule::MetCharacter() {
    const int32_t site = Record().currentSite;
    if (!ValidSite(site)) return -1;
    const int32_t occupant = characters_.occupants[static_cast<size_t>(site)];
    // An occupant index of kMapCharacterCount or more wraps by the modulo onto a character.
    return occupant < 0 ? -1 : occupant % kMapCharacterCount;
}

bool MapModule::ShowMapCommandHelp(int32_t index) {
    const int64_t topic = int64_t{index} - 1;
    const int32_t c = MetCharacter();
    if (c < 0 || topic < 0 || topic >= kTopicCount) return true;
    const std::string help = LabelText(characters_[c].topics[static_cast<size_t>(topic)].help);
    Pending().Append(FormatText("<HELP><J \"%s\">", help.c_str()));
    return true;
}

// The bar's page buttons show which page is up, when the bar holds them.
void MapModule::ShowPage(int32_t page) {
    Record().mapPage = page;
    ShowMapPanelAt(page, Calendar().phase, -8, 0);
    std::vector<ButtonItem>& items = Ui().commandBar.items;
    if (items.size() < kFirstPageItem + 1 || items[kFirstPageItem].label != kFirstPageLabel) return;
    // Only the shown page's button is toggled; page -1 untoggles them all.
    for (int32_t p = 0; p < kPageCount && kFirstPageItem + static_cast<size_t>(p) < items.size(); ++p) {
        items[kFirstPageItem + static_cast<size_t>(p)].toggled = p == page;
    }
}

bool MapModule::OnOareTag(int32_t n) {
    // OARE n opens area n - 1, so OARE 0 closes the area. The unsigned subtraction wraps INT32_MIN
    // to INT32_MAX instead of overflowing.
    openArea_ = static_cast<int32_t>(static_cast<uint32_t>(n) - 1u);
    return true;
}

bool MapModule::OnCareTag(int32_t n) {
    // CARE only opens an area: n of 0 or less leaves the open area as it is.
    if (n > 0) openArea_ = n - 1;
    return true;
}

bool MapModule::OnFaceTag(int32_t icon, int32_t part, int32_t level, bool blink) {
    // An icon outside 0..5 is refused with false.
    if (icon < 0 || icon >= kMapIconCount) return false;
    icons_[static_cast<size_t>(icon)].SetFace(part, level, blink);
    return true;
}

bool MapModule::OnClouTag(int32_t step, int32_t level, int32_t) {
    // Nothing is clamped here; CloudLevel::Step keeps the level between minimum and maximum once
    // it moves.
    cloud_.step = step;
    cloud_.level = level;
    return true;
}

std::string MapModule::TraceFields() {
    const SavedGameRecord& record = Record();
    const CalendarRecord& c = record.calendar;
    return FormatText(" site %d page %d area %d phase %d turn %d day %d month %d mapdays %d cloud %d",
                      record.currentSite, record.mapPage, openArea_, c.phase, c.turn, c.day, c.month, c.mapDays,
                      cloud_.level);
}

bool MapModule::OnCalendarStep(int32_t) { return true; }

bool MapModule::OnCalendarReset() { return true; }

bool MapModule::IsOnAdvanceButton(POINT point) { return Panel().HitAdvanceButton(point); }

bool MapModule::DrawMapOverlay() {
    StepAndDrawIcons(icons_, BackBuffer(), Ui().sheets);
    return true;
}

// Returns the first reason the screen is not at rest, or null. The base engine's reasons come
// first, and only the four map modes add their own.
const char* MapModule::Unsettled() {
    if (const char* base = GameEngine::Unsettled()) return base;
    const int32_t mode = Mode();
    if (mode != kModeMap && mode != kModeMapGraphics && mode != kModeEventStart && mode != kModeSite) return nullptr;
    // The pause after a click counts down only while the map takes input.
    const bool takesInput = !Panel().IsBusy() && !Panel().pageWait && Pending().Empty();
    if (takesInput && hotSpots_.clickCooldown < 0) return "the map ignores clicks for some frames";
    if (CharactersMoving(characters_)) return "a map character walks or fades";
    if (IconsFading(icons_)) return "a map icon fades";
    if (LayersFading()) return "a map picture dissolves";
    if (cloud_.step != 0) return "the clouds fade";
    // Site mode stays unsettled until its countdown switches to event start.
    if (mode == kModeSite) return "the arrival at a site runs";
    const PagedTextWindow& window = logStrip_.window;
    if (window.step != 0 || !window.IsFullyRevealed()) return "the log page is being revealed";
    if (logStrip_.IsLocked()) return "the log strip ignores clicks for some frames";
    return nullptr;
}
