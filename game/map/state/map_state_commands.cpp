/*
 * Runs the map-state script commands. Run dispatches on the command code to one handler per
 * command. Each handler reads its arguments in a fixed order into locals, then hands them to the
 * event functions, the saved record or MapCharacters. A code handled here ends the step; any other
 * is left unanswered.
 */
#include "game/map/state/map_state_commands.h"

#include <algorithm>
#include <string>

#include "game/map/state/clamped_numbers.h"
#include "game/map/state/map_events.h"

namespace {

// This is the list Codes() reports, and Run's switch handles exactly these ten.
constexpr CommandCode kCodes[] = {
    CodeOf("AEVE"), CodeOf("SEVE"), CodeOf("SPRO"), CodeOf("SITE"), CodeOf("CHID"),
    CodeOf("CSET"), CodeOf("CWAL"), CodeOf("CSTY"), CodeOf("CLOO"), CodeOf("CTOP"),
};

constexpr char kInfoPrefix[] = "INFO.";
constexpr int32_t kActivate = 1;
// SITE takes the sites 1 to 18: a smaller number counts as 1, a larger one as 18.
constexpr int32_t kLastSiteOfSiteCommand = 18;

// These are the blanks of scanf in the C locale: space and the bytes 9 to 13.
bool IsScanBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "%*3s%d": up to three non-blank bytes are skipped (at least one must be there), then a
// decimal number, held to the int32 range. False when there is none.
bool ScanMessageNumber(std::string_view item, int32_t& number) {
    size_t pos = 0;
    while (pos < item.size() && IsScanBlank(item[pos])) ++pos;
    const size_t word = pos;
    while (pos < item.size() && pos - word < 3 && !IsScanBlank(item[pos])) ++pos;
    return pos > word && ScanClampedInt(item, pos, number);
}

}  // namespace

std::span<const CommandCode> MapStateCommands::Codes() const { return kCodes; }

CommandResult MapStateCommands::Run(GameCommand& command) {
    ArgumentCursor& args = command.args;
    switch (command.code) {
    case CodeOf("AEVE"): DefineEvent(args); break;
    case CodeOf("SEVE"): ChangeEventState(args); break;
    case CodeOf("SPRO"): ChangeMessageList(args); break;
    case CodeOf("SITE"): SetSite(args); break;
    case CodeOf("CHID"): HideCharacters(args); break;
    case CodeOf("CSET"): PlaceCharacter(args); break;
    case CodeOf("CWAL"): WalkCharacter(args); break;
    case CodeOf("CSTY"): SetCharacterPlan(args); break;
    case CodeOf("CLOO"): FaceCharacters(args); break;
    case CodeOf("CTOP"): AddCharacterTopic(args); break;
    default: return CommandResult::NotAnswered;
    }
    return CommandResult::EndStep;
}

void MapStateCommands::DefineEvent(ArgumentCursor& args) {
    std::string id;
    EventDefinition definition;
    // Every argument is read before the id is checked, so an invalid id still reads them all.
    args.ReadStringArg(id);
    args.ReadIntArg(definition.site);
    args.ReadStringArg(definition.weekdays);
    args.ReadStringArg(definition.phases);
    args.ReadIntArg(definition.reload);
    args.ReadStringArg(definition.kind);
    args.ReadStringArg(definition.unused);
    for (std::string& text : definition.prerequisites) args.ReadStringArg(text);
    if (::DefineEvent(record_.events, id, definition)) {
        // For id "A_05" the variable is "INFO.A_05", holding the fourth prerequisite text.
        variables_.SetStr(kInfoPrefix + id, definition.prerequisites.back());
    }
}

void MapStateCommands::ChangeEventState(ArgumentCursor& args) {
    std::string id;
    int32_t state = kActivate;
    args.ReadStringArg(id);
    args.ReadIntArg(state);
    SetEventState(record_.events, id, state);
}

void MapStateCommands::ChangeMessageList(ArgumentCursor& args) {
    std::string list, item;
    int32_t add = 1;
    args.ReadStringArg(list);
    args.ReadStringArg(item);
    args.ReadIntArg(add);
    // A first byte below 'A', including one negative as a signed char, gives a negative index, and
    // the command does nothing.
    const int index = list.empty() ? -1 : list[0] - 'A';
    int32_t number = 0;
    if (index < 0 || index >= kMessageListCount || !ScanMessageNumber(item, number)) return;
    MessageList& messages = record_.messageLists[static_cast<size_t>(index)];
    // Only the low byte is kept, so 300 is stored as 44.
    const uint8_t message = static_cast<uint8_t>(number);
    const auto begin = messages.numbers.begin();
    // The search is bounded by the capacity as well as by the count.
    const auto end = begin + std::min<int>(messages.count, kMessageListCapacity);
    const auto found = std::find(begin, end, message);
    if (add != 0) {
        // A number already in the list, or a full list, leaves the list unchanged, so SPRO never
        // adds a number twice.
        if (found == end && messages.count < kMessageListCapacity) messages.numbers[messages.count++] = message;
    } else if (found != end) {
        // Removal shifts the later numbers up and keeps their order.
        std::copy(found + 1, end, found);
        --messages.count;
    }
}

void MapStateCommands::SetSite(ArgumentCursor& args) {
    int32_t n = 0;
    args.ReadIntArg(n);
    // The site is stored zero-based: 0 or 1 give site 0, and 25 gives 17.
    record_.currentSite = std::clamp(n, 1, kLastSiteOfSiteCommand) - 1;
}

void MapStateCommands::HideCharacters(ArgumentCursor& args) {
    std::string letters;
    args.ReadStringArg(letters);
    characters_.FadeOut(letters);
}

void MapStateCommands::PlaceCharacter(ArgumentCursor& args) {
    std::string letter;
    double a = 0, b = 0;
    int32_t frame = 0;
    args.ReadStringArg(letter);
    args.ReadFloatArg(a);
    args.ReadFloatArg(b);
    args.ReadIntArg(frame);
    characters_.Place(letter, a, b, frame);
}

void MapStateCommands::WalkCharacter(ArgumentCursor& args) {
    std::string letter;
    double a = 0, b = 0;
    args.ReadStringArg(letter);
    args.ReadFloatArg(a);
    args.ReadFloatArg(b);
    characters_.WalkTo(letter, a, b);
}

// The phase counts 1 to 3 for the phases of the day; any other value does nothing.
void MapStateCommands::SetCharacterPlan(ArgumentCursor& args) {
    std::string letterAndPlan, sites;
    int32_t phase = 0;
    std::array<std::string, kLabelsPerPlanPhase> labels;
    args.ReadStringArg(letterAndPlan);
    args.ReadIntArg(phase);
    args.ReadStringArg(sites);
    for (std::string& label : labels) args.ReadStringArg(label);
    // The phase is checked only after every argument is read; phase 3 becomes index 2.
    if (phase < 1 || phase > kPlanPhaseCount) return;
    characters_.SetPlan(letterAndPlan, phase - 1, sites, labels);
}

void MapStateCommands::FaceCharacters(ArgumentCursor& args) {
    std::string letters, target;
    args.ReadStringArg(letters);
    args.ReadStringArg(target);
    characters_.Face(letters, target);
}

void MapStateCommands::AddCharacterTopic(ArgumentCursor& args) {
    std::string letter, topic, help;
    args.ReadStringArg(letter);
    args.ReadStringArg(topic);
    args.ReadStringArg(help);
    characters_.AddTopic(letter, topic, help);
}
