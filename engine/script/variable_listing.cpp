/*
 * Walks the store's entries in order, loads each one by name into a ScriptValue, and appends a
 * tab-separated line with its UTF-8 name, its type number and its UTF-8 text.
 */
#include "engine/script/variable_listing.h"

#include "engine/script/script_value.h"
#include "platform/text_coding.h"

std::string ListVariables(ArchiveFile& store) {
    std::string out;
    for (auto pos = store.FirstEntry(); !pos.AtEnd();) {
        std::string name;
        store.NextEntry(pos, &name);
        ScriptValue value = ScriptValue::Reference(name);
        LoadVariable(store, value);
        const int type = value.type;
        const std::string& text = ValueToText(value);
        out += Cp932ToUtf8Lossy(name) + '\t' + std::to_string(type) + '\t' + Cp932ToUtf8Lossy(text) + '\n';
    }
    return out;
}
