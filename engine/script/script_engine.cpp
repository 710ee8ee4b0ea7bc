/*
 * Gives typed access to the variable store and dispatches tags to the registered command families
 * before the core tags get them. Every load and store first charges its bytes to the current work
 * budget, so a read or write that would pass the limit fails before the store is touched. The
 * constructor registers the script language's own families: variables first, then flow.
 */
#include "engine/script/script_engine.h"

#include "engine/script/script_numbers.h"
#include "platform/crt_numbers.h"

ScriptEngine::ScriptEngine(TextLayout& layout) : TextWindowSprite(layout) {
    commands_.Register(variableCommands_);
    commands_.Register(flowCommands_);
}

bool ScriptEngine::LoadTyped(std::string_view name, ScriptValue& value) {
    value = ScriptValue::Reference(std::string(name));
    // The reference names the variable. Its stored size is taken from the work before LoadVariable
    // replaces the reference with the stored value.
    return Work().Take(StoredVariableBytes(VariableStore(), name)) && LoadVariable(VariableStore(), value);
}

bool ScriptEngine::GetInt(std::string_view name, int32_t& out) {
    ScriptValue value;
    if (!LoadTyped(name, value)) return false;
    switch (value.type) {
    case kValueBool: out = value.b ? 1 : 0; break;
    case kValueInt: out = value.i; break;
    // A float truncates toward zero, and an out-of-range value gives INT32_MIN. A string is read
    // as atoi reads it, and any other type gives 0.
    case kValueFloat: out = TruncateToInt32(value.f); break;
    case kValueString: out = WrappingAtoi(value.text); break;
    default: out = 0; break;
    }
    return true;
}

bool ScriptEngine::GetStr(std::string_view name, std::string& out) {
    ScriptValue value;
    if (!LoadTyped(name, value)) return false;
    ValueToText(value);
    out.swap(value.text);
    return true;
}

bool ScriptEngine::StoreNamed(std::string_view name, ScriptValue value) {
    value.name.assign(name);
    // Only the size of the text payload is charged to the work before the store.
    return Work().Take(value.text.size()) && StoreVariable(VariableStore(), value);
}

bool ScriptEngine::SetInt(std::string_view name, int32_t value) { return SetIntVariable(name, value); }

bool ScriptEngine::SetStr(std::string_view name, std::string_view text) {
    return StoreNamed(name, ScriptValue::String(std::string(text)));
}

bool ScriptEngine::SetIntVariable(std::string_view name, int32_t value) {
    return StoreNamed(name, ScriptValue::Int(value));
}

bool ScriptEngine::SetFloatVariable(std::string_view name, float value) {
    return StoreNamed(name, ScriptValue::Float(value));
}

bool ScriptEngine::ExecuteCommand(TagCall& call) {
    if (CommandFamily* family = commands_.Find(call.code)) {
        ArgumentCursor args(call.arguments, *this);
        GameCommand command{call.code, args, call};
        // EndStep returns true and ReadOn returns false. PassOn and NotAnswered fall through to
        // the core tags.
        switch (family->Run(command)) {
        case CommandResult::EndStep: return true;
        case CommandResult::ReadOn: return false;
        case CommandResult::PassOn:
        case CommandResult::NotAnswered: break;
        }
    }
    return TextWindowSprite::HandleTag(call);
}
