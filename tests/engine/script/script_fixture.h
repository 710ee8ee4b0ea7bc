#pragma once
// A script engine on a recording layout, with helpers to run texts and read variables.

#include <string>

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "tests/support/test_support.h"

// UTF-8 text of a u8 literal, and its code page 932 bytes as iconv makes them.
inline std::string Utf8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }
inline std::string Cp932(const char8_t* text) { return IconvToCp932(Utf8(text)); }

class ScriptFixture {
public:
    RecordingLayout layout;
    ScriptEngine engine{layout};

    // Makes text the pending script and runs it to its end; returns the drawn characters.
    std::string RunText(const std::string& text, int runs = 100) {
        engine.Pending().Assign(text);
        for (int i = 0; i < runs; ++i) {
            if (engine.Run(500.0, kStatusEndOfText) & kStatusEndOfText) break;
        }
        return layout.DrawnText();
    }
    void AddLabel(const std::string& label, const std::string& text) {
        engine.ScriptArchive().WriteString(label, text);
    }
    std::string Str(const std::string& name) {
        std::string out = "<missing>";
        engine.GetStr(name, out);
        return out;
    }
    ScriptValue Value(const std::string& name) {
        ScriptValue value = ScriptValue::Reference(name);
        LoadVariable(engine.VariableStore(), value);
        return value;
    }
};
