/*
 * Converts script values to and from typed entries of a variable store, and between types in
 * place. LoadVariable turns a named reference into the value its entry holds by reading a type
 * byte and a little-endian payload, and StoreVariable writes the same layout back. ValueToText and
 * ValueToBool overwrite a value with its text or its truth, and TruthOf supplies that truth
 * without changing the value.
 */
#include "engine/script/script_value.h"

#include <cstring>

#include "engine/script/script_numbers.h"
#include "media/archive/archive_file.h"
#include "platform/crt_numbers.h"
#include "platform/little_endian.h"

bool LoadVariable(ArchiveFile& store, ScriptValue& value) {
    // Only a named reference loads; a value that is already loaded returns false and is left as it
    // was.
    if (value.type != kValueReference || value.name.empty()) return false;
    GrowBuffer* data = nullptr;
    if (!store.GetEntryData(value.name, &data)) return false;
    const std::string_view bytes = data->View();
    // Every field is cleared and the type set to null before decoding, so each early return below
    // leaves a null value that still carries its name.
    value.b = false;
    value.i = 0;
    value.f = 0.0f;
    value.text.clear();
    value.type = kValueNull;
    if (bytes.empty()) return true;
    // The type byte is read as signed, so a byte 0xFF gives type -1.
    const auto type = static_cast<int32_t>(static_cast<signed char>(bytes[0]));
    const auto* payload = reinterpret_cast<const uint8_t*>(bytes.data()) + 1;
    switch (type) {
    case kValueBool:
        // A bool entry with only its type byte stays null.
        if (bytes.size() < 2) return true;
        value.b = payload[0] != 0;
        break;
    case kValueInt:
        if (bytes.size() < 5) return true;
        value.i = static_cast<int32_t>(ReadLe32(payload));
        break;
    case kValueFloat: {
        if (bytes.size() < 5) return true;
        const uint32_t bits = ReadLe32(payload);
        // The bits are copied rather than converted, so 0x3F800000 gives 1.0f.
        std::memcpy(&value.f, &bits, sizeof bits);
        break;
    }
    case kValueString: value.text.assign(bytes.substr(1)); break;
    default: break;
    }
    // An unknown type number falls through the default case and is kept, with all fields cleared.
    value.type = type;
    return true;
}

bool StoreVariable(ArchiveFile& store, const ScriptValue& value) {
    if (value.name.empty()) return false;
    // The type byte is cut to 8 bits; bool entries are 2 bytes, int and float entries 5, matching
    // what LoadVariable checks.
    uint8_t bytes[5] = {static_cast<uint8_t>(value.type), 0, 0, 0, 0};
    switch (value.type) {
    case kValueBool: bytes[1] = value.b ? 1 : 0; return store.WriteBytes(value.name, bytes, 2);
    case kValueInt: WriteLe32(bytes + 1, static_cast<uint32_t>(value.i)); return store.WriteBytes(value.name, bytes, 5);
    case kValueFloat: {
        uint32_t bits = 0;
        std::memcpy(&bits, &value.f, sizeof bits);
        WriteLe32(bytes + 1, bits);
        return store.WriteBytes(value.name, bytes, 5);
    }
    case kValueString: {
        std::string entry;
        entry.reserve(value.text.size() + 1);
        entry += static_cast<char>(kValueString);
        entry += value.text;
        return store.WriteString(value.name, entry);
    }
    // Null, reference and unknown types are not written.
    default: return false;
    }
}

size_t StoredVariableBytes(ArchiveFile& store, std::string_view name) {
    const ArchiveEntry* entry = store.FindEntry(name);
    // This is the entry's full size, which GetStr takes from the step's work before reading.
    return entry && entry->data.Size() > 0 ? static_cast<size_t>(entry->data.Size()) : 0;
}

const std::string& ValueToText(ScriptValue& value) {
    switch (value.type) {
    case kValueNull: value.text = "null"; break;
    case kValueBool: value.text = value.b ? "true" : "false"; break;
    case kValueInt: value.text = FormatInt(value.i); break;
    case kValueFloat: value.text = FormatFloat(value.f); break;
    case kValueReference: value.text = value.name; break;
    // A string keeps its text; unknown types become empty text.
    case kValueString: break;
    default: value.text.clear(); break;
    }
    // Every type ends as a string, a reference included, so it can no longer be loaded.
    value.type = kValueString;
    return value.text;
}

bool TruthOf(const ScriptValue& value) {
    switch (value.type) {
    case kValueBool: return value.b;
    case kValueInt: return value.i != 0;
    case kValueFloat: return value.f != 0.0f;  // NaN counts as true
    case kValueString:
        if (value.text == "true") return true;
        if (value.text == "false" || value.text == "null") return false;
        // Any other text goes through WrappingAtoi, so "7" is true and "0" is false.
        return WrappingAtoi(value.text) != 0;
    // Null, reference and unknown types are false.
    default: return false;
    }
}

bool ValueToBool(ScriptValue& value) {
    const bool truth = TruthOf(value);
    value.type = kValueBool;
    value.b = truth;
    return truth;
}
