// The map's modes, its daily set-up, its common update and the command ids of modes 3 and
// 50.

#include "game/map/map_module.h"

#include "game/map/map_names.h"
#include "game/map/state/map_events.h"

namespace {

constexpr char kInitMapJump[] = "<J InitMap>";
constexpr char kEventStartText[] = "<HOME><LOCK 16><LWP><LBSS>";
constexpr char kInitEventJump[] = "<J InitEvent>";
constexpr char kArrivalText[] = "<HOME><LOCK 16><LWP MCBASE2><LOCK 40><LWP><LBS>";
constexpr char kBackToMap[] = "<MODE 3>";
constexpr char kPageSound[] = "SE03.WAV";
constexpr int32_t kPhaseStepNotice = -20;
constexpr int32_t kDayStepNotice = -40;

// Command ids of modes 3 and 50.
enum MapCommandId : int32_t {
    kNextPhase = 1,
    kFirstPageButton = 2,
    kLastPageButton = 4,
    kHidePage = 5,
    kEnterSite = 11,
    kPageSoundCommand = 18,
    kBackCommand = 19,
    kLeaveCommand = 1006,
    kNextDay = 1008,
};

bool ValidSite(int32_t site) { return site >= 0 && site < kSiteCount; }

}  // namespace

// The sum cannot leave the int32 range without passing a bound first.
void CloudLevel::Step() {
    const int64_t next = int64_t{level} + step;
    if (step > 0 && next > maximum) {
        level = maximum;
        step = 0;
    } else if (step < 0 && next < minimum) {
        level = minimum;
        step = 0;
    } else {
        level = static_cast<int32_t>(next);
    }
}

MapModule::MapModule(TextLayout& layout) : GameEngine(layout) { Commands().Register(pictureCommands_); }

void MapModule::ResetCharacters() { characters_.ResetAll(); }

bool MapModule::LoadCharacters(ArchiveFile& slot) { return characters_.Load(slot); }

bool MapModule::SaveCharacters(ArchiveFile& slot) { return characters_.Save(slot); }

bool MapModule::EnterMap() {
    ResetIcons(icons_);
    return InitMap();
}

bool MapModule::InitMap() {
    SavedGameRecord& record = Record();
    logStrip_.Init();
    openArea_ = -1;
    record.mapPage = -1;
    Pending().Append(kInitMapJump);
    ScheduleDay(record.calendar, record.events, record.siteSchedule);
    characters_.PlaceCharacters(record.calendar.phase);
    return true;
}

// The command bar is at rest (its buttons are not there yet), so it is never open: the
// town map gets the common update only, without the date check and the site markers.
bool MapModule::UpdateMap() {
    if (openArea_ >= 0) CheckDate();
    return UpdateMapAnimation();
}

bool MapModule::UpdateMapAnimation() {
    RestorableImage& background = Background();
    baseLayer_.FadeStep(background);
    backgroundLayer_.FadeStep(background);
    cloud_.Step();
    portraitLayer_.FadeStep(background);
    panelLayer_.FadeStep(background);
    calendarLayer_.FadeStep(background);
    frameLayer_.FadeStep(background);
    DrawBackground();
    return true;
}

bool MapModule::EnterEventStart() {
    ResetIcons(icons_);
    logStrip_.Init();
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
        if (markerFrame_ < kLastMarkerPart && --markerTimer_ <= 0) {
            markerTimer_ = kMarkerFrames;
            ++markerFrame_;
        }
        const POINT at = SitePoint(site + 1);
        const POINT offset = backgroundLayer_.position;
        Ui().sheets.DrawPart(BackBuffer(), at.x + offset.x, at.y + offset.y, markerFrame_);
    }
    if (--arrivalCountdown_ <= 0) {
        ResetIcons(icons_);
        Pending().Prepend(kArrivalText);
        SetModeNow(kModeEventStart);
    }
    return true;
}

// The ids that read the command bar's items (14, and any id while the bar's return item is
// the profile button 37) and the title commands every other id goes to are not there yet;
// neither is the bar's pause after a calendar step.
bool MapModule::OnMapCommand(int32_t id) {
    CalendarRecord& calendar = Record().calendar;
    switch (id) {
    case kNextPhase:
        AdvancePhases(calendar, 1);
        OnCalendarStep(kPhaseStepNotice);
        return true;
    case kNextDay:
        AdvanceDays(calendar, 1);
        OnCalendarStep(kDayStepNotice);
        return true;
    case kFirstPageButton:
    case kFirstPageButton + 1:
    case kLastPageButton: ShowPage(id - kFirstPageButton); return true;
    case kHidePage: ShowPage(-1); return true;
    case kEnterSite:
        ShowMapBasePanel();
        SetModeNow(kModeEventStart);
        EnterModeHook(kModeEventStart);
        return true;
    case kPageSoundCommand:
        if (SoundBank().PlayEntry(MainArchive(), kPageSound)) SoundBank().PlayCurrent(0);
        return true;
    default: return true;
    }
}

// The ids that read the command bar (14, and the topic 1007 by the button under the
// pointer) are not there yet; 15 has nothing to do.
bool MapModule::OnEventCommand(int32_t id) {
    switch (id) {
    case kPageSoundCommand:
    case kBackCommand:
    case kLeaveCommand: Pending().Append(kBackToMap); return true;
    case kNextDay:
        SetModeNow(kModeEventStart);
        Pending().Append(FormatText("<J STAYHERE_%c>", static_cast<char>('A' + Calendar().phase)));
        return true;
    default: return true;
    }
}

bool MapModule::ShowMapCommandHelp(int32_t index) {
    const int32_t site = Record().currentSite;
    if (!ValidSite(site)) return true;
    const int32_t occupant = characters_.occupants[static_cast<size_t>(site)];
    const int64_t topic = int64_t{index} - 1;
    if (occupant < 0 || topic < 0 || topic >= kTopicCount) return true;
    const MapCharacter& character = characters_[occupant % kMapCharacterCount];
    const std::string help = LabelText(character.topics[static_cast<size_t>(topic)].help);
    Pending().Append(FormatText("<HELP><J \"%s\">", help.c_str()));
    return true;
}

// The page buttons' toggled faces belong to the command bar, which is not there yet.
void MapModule::ShowPage(int32_t page) {
    Record().mapPage = page;
    ShowMapPanelAt(page, Calendar().phase, -8, 0);
}

bool MapModule::OnOareTag(int32_t n) {
    openArea_ = static_cast<int32_t>(static_cast<uint32_t>(n) - 1u);
    return true;
}

bool MapModule::OnCareTag(int32_t n) {
    if (n > 0) openArea_ = n - 1;
    return true;
}

bool MapModule::OnFaceTag(int32_t icon, int32_t part, int32_t level, bool blink) {
    if (icon < 0 || icon >= kMapIconCount) return false;
    icons_[static_cast<size_t>(icon)].SetFace(part, level, blink);
    return true;
}

bool MapModule::OnClouTag(int32_t step, int32_t level, int32_t) {
    cloud_.step = step;
    cloud_.level = level;
    return true;
}

const char* MapModule::Unsettled() {
    if (const char* moving = GameEngine::Unsettled()) return moving;
    // The map's pictures and clouds step only in the map's modes.
    const int32_t mode = Mode();
    if (mode != kModeMap && mode != kModeMapGraphics && mode != kModeEventStart && mode != kModeSite) return nullptr;
    for (const MapLayer* layer : {&baseLayer_, &backgroundLayer_, &portraitLayer_, &panelLayer_, &calendarLayer_,
                                  &frameLayer_}) {
        if (layer->fade.step != 0) return "a map picture dissolves";
    }
    if (cloud_.step != 0) return "the clouds fade";
    if (mode == kModeSite) return "the arrival at a site runs";
    return nullptr;
}

std::string MapModule::TraceFields() {
    const SavedGameRecord& record = Record();
    const CalendarRecord& c = record.calendar;
    return FormatText(" site %d page %d area %d phase %d turn %d day %d month %d mapdays %d cloud %d", record.currentSite,
                      record.mapPage, openArea_, c.phase, c.turn, c.day, c.month, c.mapDays, cloud_.level);
}

bool MapModule::OnCalendarStep(int32_t) { return true; }

bool MapModule::OnCalendarReset() { return true; }

bool MapModule::IsOnAdvanceButton(POINT point) { return Panel().HitAdvanceButton(point); }

// Hot spots, characters and objects under the pointer are the map's input, not built yet.
bool MapModule::SceneInput() { return false; }

// The message log is not built yet.
bool MapModule::OnLogTag(int32_t, std::string_view) { return true; }

// The icons are not drawn yet.
bool MapModule::DrawMapOverlay() { return true; }

// The clouds belong to the Direct3D path, which is not there.
bool MapModule::Draw3D() { return true; }
