// kovtool map run: runs scripts headless on the map's state as the game holds it after
// start-up (a new saved game, the characters reset, nobody on any site), steps the map's
// day as the game does on entering the map, and prints that state.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "engine/script/variable_listing.h"
#include "game/map/state/map_characters.h"
#include "game/map/state/map_events.h"
#include "game/map/state/map_state_commands.h"
#include "game/saves/save_slots.h"
#include "game/saves/slots_game_access.h"
#include "game/story/calendar_commands.h"
#include "game/world/object_world.h"
#include "game/world/world_commands.h"
#include "game/world/world_host.h"
#include "platform/crt_rand.h"
#include "platform/text_coding.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/script_options.h"
#include "tools/kovtool/subcommand.h"
#include "tools/kovtool/tool_script_engine.h"

namespace {

// STEP words run in the order given; --time is not a step and may appear anywhere among them.
constexpr const char* kUsage = "  kovtool map run SCRIPT [--time T] STEP...\n"
                               "    STEP: --run LABEL | --enter | --start | --entries | --chars | --messages | --vars\n"
                               "          | --save FILE | --load FILE\n";

// The most engine steps one --run may take; on reaching it the label is reported as unfinished.
constexpr long kMostSteps = 1000000;

enum class StepKind { Run, Enter, Start, Entries, Chars, Messages, Vars, Save, Load };

struct Step {
    StepKind kind;
    std::string value;  // the label or file
};

struct MapRunOptions {
    std::string script;
    // The fake clock value, also the base of the random seed.
    long long time = 0;
    std::vector<Step> steps;
};

// Accepts only a whole base-10 number filling the word: "" and "12x" fail, and so does an
// out-of-range value, through ERANGE. errno is cleared first because strtoll sets it only on
// error.
bool ParseTime(const std::string& word, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(word.c_str(), &end, 10);
    return !word.empty() && *end == '\0' && errno == 0;
}

// False (usage) on a word it does not know, a missing value or no step at all.
bool ParseOptions(const std::vector<std::string>& args, MapRunOptions& options) {
    // args[0] must be the verb "run" and args[1] the script; steps start at args[2].
    if (args.size() < 2 || args[0] != "run") return false;
    options.script = args[1];
    static const struct {
        const char* word;
        StepKind kind;
        bool takesValue;
    } kSteps[] = {
        {"--run", StepKind::Run, true},      {"--enter", StepKind::Enter, false},
        {"--start", StepKind::Start, false}, {"--entries", StepKind::Entries, false},
        {"--chars", StepKind::Chars, false}, {"--messages", StepKind::Messages, false},
        {"--vars", StepKind::Vars, false},   {"--save", StepKind::Save, true},
        {"--load", StepKind::Load, true},
    };
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Tested before i is advanced, so a value-taking word at the end is rejected rather than
        // reading past the list.
        const bool hasValue = i + 1 < args.size();
        if (word == "--time") {
            // A later --time overrides an earlier one.
            if (!hasValue || !ParseTime(args[++i], options.time)) return false;
            continue;
        }
        const auto known =
            std::find_if(std::begin(kSteps), std::end(kSteps), [&](const auto& s) { return word == s.word; });
        if (known == std::end(kSteps) || (known->takesValue && !hasValue)) return false;
        // Words without a value store an empty string.
        options.steps.push_back(Step{known->kind, known->takesValue ? args[++i] : std::string()});
    }
    // At least one step is needed, so "run S --time 5" alone is a usage error.
    return !options.steps.empty();
}

std::string Utf8(std::string_view cp932) { return Cp932ToUtf8Lossy(cp932); }

std::string LabelOrDash(const CharacterLabel& label) {
    const std::string text = LabelText(label);
    return text.empty() ? "-" : Utf8(text);
}

// A script engine that counts the runner's steps.
class CountingEngine : public ToolScriptEngine {
public:
    using ToolScriptEngine::ToolScriptEngine;
    // Counted before delegating, so RunLabel sees every step the runner takes, including the one
    // that ends a run.
    void Step() override {
        ++steps;
        ToolScriptEngine::Step();
    }
    long steps = 0;
};

// The world's neighbour for its CA command: the map characters' labels. Nothing else of the
// world runs here, so the other neighbours are never asked.
class CharacterLabelHost final : public WorldHost {
public:
    // Only SetCharacterLabels does anything; the other overrides return empty or unchanging
    // members, and DirectDraw returns null.
    CharacterLabelHost(MapCharacters& characters, ArchiveFile& archive) : characters_(characters), archive_(archive) {}

    void SetCharacterLabels(int32_t character, const std::string& click, const std::string& hover) override {
        characters_.SetLabels(character, click, hover);
    }
    void Prepend(std::string_view) override {}
    const MouseRecord& Mouse() override { return mouse_; }
    ArchiveFile& MainArchive() override { return archive_; }
    IDirectDraw7* DirectDraw() override { return nullptr; }
    const DDPIXELFORMAT& DisplayFormat() override { return format_; }
    void ClearHotSpots() override {}
    void SetHotSpot(int32_t, const RECT&, const std::string&, const std::string&) override {}
    void SetMusicTracks(int32_t, int32_t) override {}

private:
    MapCharacters& characters_;
    ArchiveFile& archive_;
    MouseRecord mouse_;
    DDPIXELFORMAT format_{};
};

// CA alone of the world's commands, run by the world's own family.
class CharacterLabelCommand final : public CommandFamily {
public:
    // host_ is declared before world_ and worldCommands_, so worldCommands_ is built with both
    // already constructed.
    CharacterLabelCommand(MapCharacters& characters, ArchiveFile& archive) : host_(characters, archive) {}

    std::span<const CommandCode> Codes() const override { return kCodes; }
    CommandResult Run(GameCommand& command) override {
        // Only CA is listed in Codes; any other code is answered NotAnswered.
        return command.code == kCodes[0] ? worldCommands_.Run(command) : CommandResult::NotAnswered;
    }

private:
    static constexpr CommandCode kCodes[] = {CodeOf("CA")};

    CharacterLabelHost host_;
    ObjectWorld world_;
    WorldCommands worldCommands_{world_, host_};
};

// The map's state with the script engine and the commands that act on it.
class MapRun final : public SaveGameHooks, public CalendarStepHook {
public:
    // scriptPath names the script in the messages of its runs.
    explicit MapRun(const std::string& scriptPath) : engine_(layout_, scriptPath) {
        // Characters start from their reset state before any command is registered.
        characters_.ResetAll();
        engine_.Commands().Register(stateCommands_);
        engine_.Commands().Register(calendarCommands_);
        engine_.Commands().Register(characterLabels_);
    }

    // The script engine's archive, which LoadScript fills before any step runs.
    ArchiveFile& Scripts() { return engine_.ScriptArchive(); }
    bool Perform(const Step& step);

    // Save and load hooks called by slots_, which is given *this; the calendar hooks do nothing
    // here.
    void ResetCharacters() override { characters_.ResetAll(); }
    bool CanLoadCharacters(ArchiveFile& slot) override { return MapCharacters::CanLoad(slot); }
    bool LoadCharacters(ArchiveFile& slot) override { return characters_.Load(slot); }
    bool SaveCharacters(ArchiveFile& slot) override { return characters_.Save(slot); }
    void OnCalendarReset() override {}
    void OnCalendarStep(bool) override {}

private:
    // False when the label cannot be written in code page 932.
    bool RunLabel(const std::string& label);
    void Enter();
    void PrintEntries();
    void PrintCharacters();
    void PrintCharacter(int32_t c);
    void PrintMessages();

    // Run output is recorded and cleared after each engine call, so nothing accumulates across a
    // long run.
    RecordingLayout layout_;  // what is drawn is dropped after each run
    CountingEngine engine_;
    SavedGameRecord record_;
    MapCharacters characters_;
    // Members that take references are declared after what they refer to, so each is built with
    // its targets already constructed.
    SaveSlots slots_{record_, engine_.VariableStore(), engine_.Pending(), *this};
    SlotsGameAccess access_{record_, slots_, *this};
    MapStateCommands stateCommands_{engine_, record_, characters_};
    CalendarCommands calendarCommands_{engine_, access_, *this};
    CharacterLabelCommand characterLabels_{characters_, engine_.MainArchive()};
};

// Returns false only when a label or file name cannot be written in code page 932; every other
// step returns true.
bool MapRun::Perform(const Step& step) {
    switch (step.kind) {
    case StepKind::Run: return RunLabel(step.value);
    case StepKind::Enter: Enter(); return true;
    case StepKind::Start: {
        // Prints the jump text the meeting at the current site would use, given who occupies each
        // site.
        const std::string text = MeetingJumpText(record_.currentSite, characters_.occupants);
        std::printf("start %s\n", Utf8(text).c_str());
        return true;
    }
    case StepKind::Entries: PrintEntries(); return true;
    case StepKind::Chars: PrintCharacters(); return true;
    case StepKind::Messages: PrintMessages(); return true;
    case StepKind::Vars: {
        const std::string listing = ListVariables(engine_.VariableStore());
        std::fwrite(listing.data(), 1, listing.size(), stdout);
        return true;
    }
    case StepKind::Save:
    case StepKind::Load: {
        std::string path;
        if (!ArgumentToCp932(step.value, path)) return false;
        const bool saving = step.kind == StepKind::Save;
        // The result is printed as 1 or 0, and a failed save or load does not stop the remaining
        // steps.
        const bool done = saving ? slots_.SaveFile(path) : slots_.LoadFile(path);
        std::printf("%s %d\n", saving ? "save" : "load", done ? 1 : 0);
        return true;
    }
    }
    return true;
}

bool MapRun::RunLabel(const std::string& label) {
    std::string name;
    if (!ArgumentToCp932(label, name)) return false;
    // Runs until the queued text is consumed, with the step counter restarted for each label.
    engine_.Pending().Assign("<J \"" + name + "\">");
    engine_.steps = 0;
    while (!engine_.Pending().Empty()) {
        if (engine_.steps >= kMostSteps) {
            // The label is printed as given on the command line, in UTF-8.
            std::printf("unfinished %s\n", label.c_str());
            return true;
        }
        // At most 500 steps per call, shrinking to what is left: at 999800 steps taken, the budget
        // is 200. A page break or the end of text ends only this call; the loop goes on while text
        // is pending.
        const double budget = static_cast<double>(std::min(500L, kMostSteps - engine_.steps));
        engine_.Run(budget, kStatusPageBreak | kStatusEndOfText);
        layout_.ClearEvents();
    }
    return true;
}

void MapRun::Enter() {
    CalendarRecord& calendar = record_.calendar;
    // The day is scheduled before characters are placed, and placement follows the calendar's
    // phase.
    ScheduleDay(calendar, record_.events, record_.siteSchedule);
    characters_.PlaceCharacters(calendar.phase);
    // Prints turn, phase, weekday and map day count.
    std::printf("enter %d %d %d %d\n", calendar.turn, calendar.phase, MapWeekday(calendar.turn), calendar.mapDays);
    for (int32_t s = 0; s < kSiteCount; ++s) {
        for (int32_t p = 0; p < 3; ++p) {
            // The schedule is flat, with three phase cells per site: site 2, phase 1 is index 7.
            const SiteScheduleCell& cell = record_.siteSchedule[static_cast<size_t>(s * 3 + p)];
            // A negative event id marks an empty cell, which is not printed.
            if (cell.eventId < 0) continue;
            std::printf("slot %d %d %s %d %d\n", s, p, EventIdText(cell.eventId).c_str(), cell.startMark, cell.endMark);
        }
    }
    const EventTable& events = record_.events;
    for (int32_t i = 0; i < events.activeCount; ++i) {
        // active holds indices into entries; the first activeCount of them are valid.
        const int32_t index = events.active[static_cast<size_t>(i)];
        const EventEntry& e = events.entries[static_cast<size_t>(index)];
        std::printf("active %s %d %d\n", EventIdText(index).c_str(), e.countdown, e.doneCount);
    }
    for (int32_t s = 0; s < kSiteCount; ++s) {
        const int32_t occupant = characters_.occupants[static_cast<size_t>(s)];
        if (occupant != kOccupantNobody) std::printf("occupant %d %d\n", s, occupant);
    }
}

void MapRun::PrintEntries() {
    // A default-constructed entry is the baseline; only entries that differ in a compared field
    // are printed.
    const EventEntry cleared;
    for (int32_t i = 0; i < kEventCount; ++i) {
        const EventEntry& e = record_.events.entries[static_cast<size_t>(i)];
        const bool same = e.doneCount == cleared.doneCount && e.countdown == cleared.countdown &&
                          e.site == cleared.site && e.weekdayMask == cleared.weekdayMask &&
                          e.phaseMask == cleared.phaseMask && e.reload == cleared.reload && e.kind == cleared.kind &&
                          e.reserved == cleared.reserved && e.prerequisites == cleared.prerequisites;
        if (same) continue;
        std::printf("entry %s %d %d %d %d %d %d %d %d %d %d %d\n", EventIdText(i).c_str(), e.doneCount, e.countdown,
                    e.site, e.weekdayMask, e.phaseMask, e.reload, e.kind, e.prerequisites[0], e.prerequisites[1],
                    e.prerequisites[2], e.prerequisites[3]);
    }
}

// A character counts as changed when it differs from a reset one in more than the sites
// its plans drew at the last map entry.
void MapRun::PrintCharacters() {
    // Characters are compared through their save bytes; copying each reset pick into the copy
    // first keeps pick differences from counting.
    MapCharacters reset;
    reset.ResetAll();
    MapCharacters shown = characters_;
    for (int32_t c = 0; c < kMapCharacterCount; ++c) shown[c].pick = reset[c].pick;
    const std::string now = shown.SaveBlock();
    const std::string fresh = reset.SaveBlock();
    for (int32_t c = 0; c < kMapCharacterCount; ++c) {
        // Character c's record starts at c times the record size, so character 2 starts at 2 *
        // kRecordSize.
        const size_t at = static_cast<size_t>(c) * MapCharacters::kRecordSize;
        if (now.compare(at, MapCharacters::kRecordSize, fresh, at, MapCharacters::kRecordSize) != 0) PrintCharacter(c);
    }
}

void MapRun::PrintCharacter(int32_t c) {
    const MapCharacter& r = characters_[c];
    // Characters are named by letter from their index: 0 is A, 1 is B.
    const char letter = static_cast<char>('A' + c);
    std::printf("char %c %d %d %d %d %d %d %d %d %d %d %d %d\n", letter, r.level, r.step, r.screenX, r.screenY, r.posA,
                r.posB, r.targetA, r.targetB, r.frame, r.moveDir, r.facing, r.lookTarget);
    for (int32_t k = 0; k < kPlanCount; ++k) {
        for (int32_t p = 0; p < kPlanPhaseCount; ++p) {
            const PhasePlan& plan = r.plans[static_cast<size_t>(k)][static_cast<size_t>(p)];
            // A plan is printed only when at least one candidate names a site, and then its first
            // four candidates are shown.
            const bool given = std::any_of(plan.begin(), plan.end(),
                                           [](const PlanCandidate& d) { return d.site != kCandidateNowhere; });
            if (!given) continue;
            std::printf("plan %c %d %d %d %d %d %d\n", letter, k, p, plan[0].site, plan[1].site, plan[2].site,
                        plan[3].site);
        }
    }
    for (int32_t t = 0; t < kTopicCount; ++t) {
        const CharacterTopic& topic = r.topics[static_cast<size_t>(t)];
        if (topic.Empty()) continue;
        std::printf("topic %c %d %s %s\n", letter, t, LabelOrDash(topic.topic).c_str(),
                    LabelOrDash(topic.help).c_str());
    }
    std::printf("labels %c %s %s\n", letter, LabelOrDash(r.clickLabel).c_str(), LabelOrDash(r.hoverLabel).c_str());
}

void MapRun::PrintMessages() {
    for (int i = 0; i < kMessageListCount; ++i) {
        const MessageList& list = record_.messageLists[static_cast<size_t>(i)];
        std::printf("messages %c %d", static_cast<char>('A' + i), list.count);
        // The stored count is printed as is, but at most kMessageListCapacity numbers follow it.
        for (int n = 0; n < list.count && n < kMessageListCapacity; ++n)
            std::printf(" %d", list.numbers[static_cast<size_t>(n)]);
        std::printf("\n");
    }
}

int MapMain(const std::vector<std::string>& args) {
    MapRunOptions options;
    if (!ParseOptions(args, options)) return ReportUsage("map");
    // Every seed taken from the clock is taken from T.
    const std::string time = std::to_string(options.time);
    // Set before MapRun is constructed or any script loads, so every later clock read sees T.
    setenv("KOV_TEST_TIME", time.c_str(), 1);
    MapRun run(options.script);
    // Every label a step runs is there before anything runs.
    std::vector<std::string> labels;
    for (const Step& step : options.steps) {
        if (step.kind != StepKind::Run) continue;
        // Collected and converted up front; the first label that cannot be converted ends the run
        // before anything is loaded.
        if (!ArgumentToCp932(step.value, labels.emplace_back())) return kExitFailure;
    }
    // A non-zero result from LoadScript becomes the exit code.
    if (int rc = LoadScript(options.script, run.Scripts(), labels)) return rc;
    // The seed is T*1000+1, truncated to 32 bits: T=0 gives 1 and T=5 gives 5001. It is set after
    // loading and before the first step.
    CrtSrand(static_cast<uint32_t>(static_cast<unsigned long long>(options.time) * 1000u + 1u));
    for (const Step& step : options.steps) {
        // The first step that fails ends the run with failure; later steps are not performed.
        if (!run.Perform(step)) return kExitFailure;
    }
    std::fflush(stdout);
    return kExitOk;
}

}  // namespace

// Registers the map group during static initialisation.
KOVTOOL_SUBCOMMAND("map", kUsage, MapMain);
