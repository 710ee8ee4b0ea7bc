#include "tools/kovtool/tool_script_engine.h"

#include <cstdio>
#include <utility>

#include "platform/text_coding.h"

ToolScriptEngine::ToolScriptEngine(TextLayout& layout, std::string scriptPath)
    : ScriptEngine(layout), scriptPath_(std::move(scriptPath)) {}

void ToolScriptEngine::OnLabelJump(std::string_view label, bool found) {
    if (found || label.empty() || missing_.contains(label)) return;
    missing_.emplace(label);
    const std::string from = Cp932ToUtf8Lossy(CurrentLabel());
    std::fprintf(stderr, "kovtool: %s: no label %s (a jump from %s found nothing)\n", scriptPath_.c_str(),
                 Cp932ToUtf8Lossy(label).c_str(), from.empty() ? "the start" : from.c_str());
}
