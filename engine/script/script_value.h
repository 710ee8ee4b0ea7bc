#pragma once
// The typed value of the expression language, and typed variables in the variable store:
// an entry is a type byte and its payload (null is an existing, empty entry).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class ArchiveFile;

enum ScriptValueType : int32_t {
    kValueNull = 0,
    kValueBool = 1,
    kValueInt = 2,
    kValueFloat = 3,
    kValueReference = 4,  // a variable name not loaded yet (or a variable that does not exist)
    kValueString = 5,
};

struct ScriptValue {
    int32_t type = kValueNull;  // any number read from a stored entry's type byte
    bool b = false;
    int32_t i = 0;
    float f = 0.0f;
    std::string text;  // the string of a string value
    std::string name;  // the variable it was read from or is to be written to

    static ScriptValue Bool(bool v) {
        ScriptValue s;
        s.type = kValueBool;
        s.b = v;
        return s;
    }
    static ScriptValue Int(int32_t v) {
        ScriptValue s;
        s.type = kValueInt;
        s.i = v;
        return s;
    }
    static ScriptValue Float(float v) {
        ScriptValue s;
        s.type = kValueFloat;
        s.f = v;
        return s;
    }
    static ScriptValue String(std::string v) {
        ScriptValue s;
        s.type = kValueString;
        s.text = std::move(v);
        return s;
    }
    static ScriptValue Reference(std::string n) {
        ScriptValue s;
        s.type = kValueReference;
        s.name = std::move(n);
        return s;
    }
};

// Loads a reference with a non-empty name from the store; the value keeps its name. False
// (still a reference) when the entry does not exist. An entry too short for its type byte
// reads as null.
bool LoadVariable(ArchiveFile& store, ScriptValue& value);
// Writes a named bool, int, float or string as a typed entry; false for anything else.
bool StoreVariable(ArchiveFile& store, const ScriptValue& value);
// The bytes of a variable's entry (0 when there is none), what loading it copies.
size_t StoredVariableBytes(ArchiveFile& store, std::string_view name);

// The value as text ("null", "true", "%d", "%f", a reference's name, the string); the value
// becomes that string.
const std::string& ValueToText(ScriptValue& value);
// The value's truth; the value becomes a bool.
bool ValueToBool(ScriptValue& value);
// The truth of a value without changing it.
bool TruthOf(const ScriptValue& value);
