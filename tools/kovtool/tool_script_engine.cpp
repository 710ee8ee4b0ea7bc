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

// The tags of the text window itself: the core tags.
constexpr CommandCode kCoreTagCodes[] = {CodeOf("SF"), CodeOf("DF"), CodeOf("J"),  CodeOf("JF"),   CodeOf("IF"),
                                         CodeOf("PF"), CodeOf("RF"), CodeOf("SE"), CodeOf("INCF"), CodeOf("DECF"),
                                         CodeOf("LS"), CodeOf("AS"), CodeOf("SS"), CodeOf("LOCK")};

// The text as one line of a message: at most kShownTagBytes bytes, up to its first control
// byte, "..." where it was cut.
std::string Shown(std::string_view text) {
    size_t cut = 0;
    while (cut < text.size() && static_cast<unsigned char>(text[cut]) >= 0x20) {
        const size_t length = IsCp932LeadByte(static_cast<unsigned char>(text[cut])) ? 2 : 1;
        if (cut + length > kShownTagBytes) break;
        cut += length;
    }
    return Cp932ToUtf8Lossy(text.substr(0, cut)) + (cut < text.size() ? "..." : "");
}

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

bool ToolScriptEngine::IsTagCode(CommandCode code) {
    return Commands().Find(code) || FindGameOnlyCommand(code) || IsFormattingCode(code) ||
           std::find(std::begin(kCoreTagCodes), std::end(kCoreTagCodes), code) != std::end(kCoreTagCodes);
}

// A tag whose ">" is missing runs on to the next tag's ">": its text then holds a "<" and the
// name of a tag the game knows (in an expression of EVAL or IB, "<" followed by a name in
// lower case compares).
void ToolScriptEngine::OnTag(std::string_view tag) {
    const std::string_view inner = tag.substr(1, tag.size() - 2);
    const CommandCode code = MakeCommandCode(inner.substr(0, inner.find_first_of(" \t\r\n")));
    const bool expression = code == CodeOf("EVAL") || code == CodeOf("IB");
    for (size_t at = inner.find('<'); at != std::string_view::npos; at = inner.find('<', at + 1)) {
        const std::string_view after = inner.substr(at + 1);
        const std::string_view name = after.substr(0, std::min(after.find_first_of(" \t\r\n"), after.size()));
        if (name.empty() || !IsTagCode(MakeCommandCode(name))) continue;
        if (expression && std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; })) continue;
        const std::string_view pending = Pending().View();
        const size_t start = pending.find(tag);
        const std::string where = Where(start == std::string_view::npos ? std::string_view() : pending.substr(start));
        std::fprintf(stderr,
                     "kovtool: %s: %s: a tag that never closes: <%s runs on to the \">\" of <%s>, and the "
                     "game reads the two as one tag\n",
                     scriptPath_.c_str(), where.c_str(), Shown(inner.substr(0, at)).c_str(),
                     Cp932ToUtf8Lossy(name).c_str());
        return;
    }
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
    const std::string where = Where(text);
    std::fprintf(stderr, "kovtool: %s: %s: a tag that never closes: %s (it and the text after it are dropped)\n",
                 scriptPath_.c_str(), where.c_str(), Shown(text).c_str());
}
