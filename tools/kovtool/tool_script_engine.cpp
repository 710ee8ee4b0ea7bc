#include "tools/kovtool/tool_script_engine.h"

#include <cstdio>
#include <utility>

#include "platform/text_coding.h"

namespace {

// How much of an unclosed tag the one-line message shows: at most these bytes, up to its
// first control byte.
constexpr size_t kShownTagBytes = 40;

}  // namespace

ToolScriptEngine::ToolScriptEngine(TextLayout& layout, std::string scriptPath)
    : ScriptEngine(layout), scriptPath_(std::move(scriptPath)) {}

void ToolScriptEngine::OnLabelJump(std::string_view label, bool found) {
    if (found || label.empty() || missing_.contains(label)) return;
    missing_.emplace(label);
    const std::string from = Cp932ToUtf8Lossy(CurrentLabel());
    std::fprintf(stderr, "kovtool: %s: no label %s (a jump from %s found nothing)\n", scriptPath_.c_str(),
                 Cp932ToUtf8Lossy(label).c_str(), from.empty() ? "the start" : from.c_str());
}

void ToolScriptEngine::OnUnclosedTag(std::string_view text) {
    const std::string label = Cp932ToUtf8Lossy(CurrentLabel());
    size_t cut = 0;
    while (cut < text.size() && static_cast<unsigned char>(text[cut]) >= 0x20) {
        const size_t length = IsCp932LeadByte(static_cast<unsigned char>(text[cut])) ? 2 : 1;
        if (cut + length > kShownTagBytes) break;
        cut += length;
    }
    const std::string shown = Cp932ToUtf8Lossy(text.substr(0, cut));
    std::fprintf(stderr, "kovtool: %s: a tag that never closes in %s: %s%s (it and the text after it are dropped)\n",
                 scriptPath_.c_str(), label.empty() ? "the start" : label.c_str(), shown.c_str(),
                 cut < text.size() ? "..." : "");
}
