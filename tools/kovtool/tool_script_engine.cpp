#include "tools/kovtool/tool_script_engine.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/text_coding.h"
#include "tools/kovtool/game_only_commands.h"

namespace {

// How much of an unclosed tag the one-line message shows: at most these bytes, up to its
// first control byte.
constexpr size_t kShownTagBytes = 40;

// A code as a tag name: its four bytes without the padding blanks.
std::string CodeName(CommandCode code) {
    std::string name;
    for (int i = 0; i < 4; ++i) name += static_cast<char>((code >> (8 * i)) & 0xFF);
    name.erase(name.find_last_not_of(' ') + 1);
    return Cp932ToUtf8Lossy(name);
}

}  // namespace

ToolScriptEngine::ToolScriptEngine(TextLayout& layout, std::string scriptPath)
    : ScriptEngine(layout), scriptPath_(std::move(scriptPath)) {
    Commands().Register(panelCommands_);
}

bool ToolScriptEngine::HandleTag(TagCall& call) {
    if (!Commands().Find(call.code)) {
        if (const GameOnlyCommand* skipped = FindGameOnlyCommand(call.code)) {
            if (skipped->changesText && noted_.insert(call.code).second) {
                Note(CodeName(call.code) + " runs only in the game, where " + skipped->changesText +
                     "; the tool goes on with the text after it");
            }
            return skipped->endsStep;
        }
    }
    return ExecuteCommand(call);
}

void ToolScriptEngine::Note(std::string_view what) {
    const std::string where = Where(Pending().View());
    std::fprintf(stderr, "kovtool: %s: %s: %.*s\n", scriptPath_.c_str(), where.c_str(), static_cast<int>(what.size()),
                 what.data());
}

std::string ToolScriptEngine::Where(std::string_view rest) {
    if (CurrentLabel().empty()) return "the start";
    std::string where = Cp932ToUtf8Lossy(CurrentLabel());
    std::string text;
    if (!ScriptArchive().ReadString(CurrentLabel(), text) || rest.size() > text.size() ||
        std::string_view(text).substr(text.size() - rest.size()) != rest) {
        return where;
    }
    const auto done = text.begin() + static_cast<std::ptrdiff_t>(text.size() - rest.size());
    return where + " line " + std::to_string(1 + std::count(text.begin(), done, '\n'));
}

void ToolScriptEngine::OnLabelJump(std::string_view label, bool found) {
    if (found || label.empty() || missing_.contains(label)) return;
    missing_.emplace(label);
    Note("a jump to " + Cp932ToUtf8Lossy(label) + " finds no label of that name (the game goes on after it)");
}

void ToolScriptEngine::OnUnclosedTag(std::string_view text) {
    size_t cut = 0;
    while (cut < text.size() && static_cast<unsigned char>(text[cut]) >= 0x20) {
        const size_t length = IsCp932LeadByte(static_cast<unsigned char>(text[cut])) ? 2 : 1;
        if (cut + length > kShownTagBytes) break;
        cut += length;
    }
    const std::string shown = Cp932ToUtf8Lossy(text.substr(0, cut));
    const std::string where = Where(text);
    std::fprintf(stderr, "kovtool: %s: %s: a tag that never closes: %s%s (it and the text after it are dropped)\n",
                 scriptPath_.c_str(), where.c_str(), shown.c_str(), cut < text.size() ? "..." : "");
}
