/*
 * Runs command ids. A named id whose name is an entry of the script archive queues a jump to that
 * name; otherwise the engine's current mode picks the handler. Names live in the saved record's
 * fixed-size entries: SetCommandName writes them and CommandName reads them back up to the first
 * zero byte. The title, bar-slot, yes/no and profile handlers act by appending script text to the
 * engine's pending script and by calling the save slots or the engine. Each of these handlers
 * returns true for any id, while the mode handlers' answers are passed on.
 */
#include "game/game_commands.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/ui/command_ids.h"

namespace {

constexpr char kTitleSound[] = "SE03.WAV";

}  // namespace

bool GameCommands::SetCommandName(int32_t id, std::string_view text) {
    if (id < kFirstNamedId || id > kLastNamedId) return false;
    auto& entry = record_.commandNames[NameEntry(id)];
    entry.fill('\0');
    // Text as long as the entry or longer is cut to the entry's size and then has no terminating
    // zero. Shorter text keeps the zeros that fill left after it.
    std::memcpy(entry.data(), text.data(), std::min(text.size(), entry.size()));
    return true;
}

std::string GameCommands::CommandName(int32_t id) const {
    if (id < kFirstNamedId || id > kLastNamedId) return std::string();
    const auto& entry = record_.commandNames[NameEntry(id)];
    // An entry with no zero byte yields its full length as the name.
    const auto end = std::find(entry.begin(), entry.end(), '\0');
    return std::string(entry.begin(), end);
}

bool GameCommands::OnCommand(int32_t id) {
    // Names are checked before the mode, so a named id whose label exists overrides that mode's
    // own handling of the id.
    if (RunNamedCommand(id)) return true;
    switch (engine_.Mode()) {
    case kModeMap: return engine_.OnMapCommand(id);
    case kModeExtras: return engine_.OnExtrasCommand(id);
    case kModeCommandQuery: return YesNoAnswer(id);
    case kModeGallery:
    case kModeEventGallery: return engine_.OnGalleryCommand(id);
    case kModeMusic: return engine_.OnMusicCommand(id);
    case kModeEventStart: return engine_.OnEventCommand(id);
    case kModeProfileView: return ProfileCommand(id);
    // Every mode not listed, the title included, falls through to the title commands.
    default: return TitleCommand(id);
    }
}

bool GameCommands::RunNamedCommand(int32_t id) {
    const std::string name = CommandName(id);
    // An id out of range or without a name gives an empty string and is not run. A name with no
    // archive entry leaves the id to the mode's handler.
    if (name.empty() || !engine_.ScriptArchive().FindEntry(name)) return false;
    engine_.Pending().Append("<J " + name + ">");
    engine_.Ui().commandBar.result = 0;
    return true;
}

bool GameCommands::TitleCommand(int32_t id) {
    switch (id) {
    case kNewGameCommand: slots_.StartNewGame(); break;
    case kPrologueCommand:
        engine_.Pending().Append("<CAL 0 0 0 0 0 0><J InitPrologue>");
        engine_.Ui().commandBar.result = 0;
        break;
    case kExtrasCommand:
        engine_.Pending().Append("<MODE 7>");
        engine_.PrepareExtrasMenu(1);
        break;
    case kSlotCommand: BarSlotCommand(); break;
    default:
        // Other ids are taken without effect; only the quit item and the sound ids play the title
        // sound.
        if (id == kQuitItem || (id >= kFirstSoundCommand && id <= kLastSoundCommand)) engine_.PlaySound(kTitleSound);
        break;
    }
    // True for every id, so the title consumes ids it does not know.
    return true;
}

// The bar's return index k names a pair of items: load (12) or save (13) at k - 1 and the
// slot at k; or the quit item at k. Indexes outside the bar's items and slots outside 0 to
// 6 do nothing.
void GameCommands::BarSlotCommand() {
    const CommandBar& bar = engine_.Ui().commandBar;
    const auto itemId = [&bar](int32_t index) -> std::optional<int32_t> {
        if (index < 0 || static_cast<size_t>(index) >= bar.items.size()) return std::nullopt;
        return bar.items[static_cast<size_t>(index)].id;
    };
    // Example: cancelIndex 5, with items[4] the load item and items[5] kFirstBarSlotItem + 2,
    // loads slot 2. If items[4] is neither load nor save and items[5] is the quit item, the quit
    // text is queued instead.
    const int32_t k = bar.cancelIndex;
    // A k of 0 makes the index -1, which itemId turns into nullopt. Nullopt compares unequal to
    // any item id, so only the quit check can match.
    const std::optional<int32_t> action = itemId(k - 1);
    const std::optional<int32_t> chosen = itemId(k);
    if (action == kLoadItem || action == kSaveItem) {
        if (!chosen) return;
        const int32_t slot = *chosen - kFirstBarSlotItem;
        if (slot < 0 || slot > kLastBarSlot) return;
        if (action == kLoadItem) {
            slots_.LoadOrNewGame(slot);
            engine_.Pending().Append("<HOME><MODE 3>");
        } else {
            slots_.SaveSlot(slot);
            engine_.Pending().Append("<HOME>");
        }
    } else if (chosen == kQuitItem) {
        engine_.Pending().Append("<MXFV -8192><CDDA><MODE 8>");
    }
}

// The answer goes back to the mode that asked and jumps to the first (yes) or second (no)
// choice label.
bool GameCommands::YesNoAnswer(int32_t id) {
    // Ids other than the two answers are consumed and leave the query as it is.
    if (id != kQueryYes && id != kQueryNo) return true;
    engine_.ReturnToPreviousMode();
    CommandBar& bar = engine_.Ui().commandBar;
    bar.result = 0;
    bar.Close(false);
    const std::string& label = engine_.ChoiceLabels()[id == kQueryYes ? 0 : 1];
    engine_.Pending().Append("<J \"" + label + "\">");
    return true;
}

// A character's profile: its panel picture, its messages run into the panel and the panel
// drawn into the picture the map gives for it.
bool GameCommands::ProfileCommand(int32_t id) {
    if (id == kBackItem) {
        engine_.LeaveProfileView();
        return true;
    }
    // Ids outside the profile range, other than back, are consumed without effect.
    if (id < kFirstProfileCommand || id > kLastProfileCommand) return true;
    engine_.ShowProfilePanel(id);
    // Example: the first profile id gives 'A' and the next 'B', each picking its message list from
    // the record.
    const char letter = static_cast<char>('A' + (id - kFirstProfileCommand));
    engine_.Pending().Append("<GAP 0 0><PROF>" + record_.MessageListText(letter) + "<GAP 0 0>");
    // Runs the queued profile text now, before the panel is drawn into the target and its page
    // cleared.
    engine_.RunScript(false);
    ColorKeyedImage target;
    engine_.GetProfilePanelPlacement(target);
    DialogPanel& panel = engine_.Panel();
    panel.Draw(target, engine_.Ui().sheets);
    // The help text is queued only after the drawing, and the page is then cleared so the
    // profile's messages do not stay in the panel.
    engine_.Pending().Append("<HELP>");
    panel.ClearPage();
    return true;
}
