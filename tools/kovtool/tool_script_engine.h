#pragma once
// The script engine of kovtool's runs: it tells the author, on standard error, of every
// label a jump looked for and did not find, once per label (an empty name, as a condition
// without its other label gives, is no mistake), and of every tag that never closes.

#include <set>
#include <string>
#include <string_view>

#include "engine/script/script_engine.h"

class ToolScriptEngine : public ScriptEngine {
public:
    // scriptPath names the script in the messages (UTF-8, as given on the command line).
    ToolScriptEngine(TextLayout& layout, std::string scriptPath);

protected:
    void OnLabelJump(std::string_view label, bool found) override;
    void OnUnclosedTag(std::string_view text) override;

private:
    std::string scriptPath_;
    std::set<std::string, std::less<>> missing_;
};
