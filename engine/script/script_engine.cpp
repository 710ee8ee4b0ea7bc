#include "engine/script/script_engine.h"

#include <cstdio>

#include "engine/script/expression_evaluator.h"
#include "engine/script/script_numbers.h"

bool ScriptEngine::LoadTyped(std::string_view name, ScriptValue& value) {
    value = ScriptValue::Reference(std::string(name));
    return LoadVariable(VariableStore(), value);
}

bool ScriptEngine::GetInt(std::string_view name, int32_t& out) {
    ScriptValue value;
    if (!LoadTyped(name, value)) return false;
    switch (value.type) {
    case kValueBool: out = value.b ? 1 : 0; break;
    case kValueInt: out = value.i; break;
    case kValueFloat: out = TruncateToInt32(value.f); break;
    case kValueString: out = TextToInt(value.text); break;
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
    return StoreVariable(VariableStore(), value);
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

void ScriptEngine::OnFlowCommand(GameCommand&) {}
void ScriptEngine::OnStoryCommand(GameCommand&) {}
void ScriptEngine::OnPictureCommand(GameCommand&) {}
void ScriptEngine::OnWorldCommand(GameCommand&) {}

bool ScriptEngine::ExecuteCommand(TagCall& call) {
    ArgumentCursor args(call.arguments, *this);
    GameCommand command{call.code, args, call};
    switch (FamilyOf(call.code)) {
    case CommandFamily::Variable:
        RunVariableCommand(call.code, args);
        return true;
    case CommandFamily::Flow: {
        bool result = true;
        if (RunScriptFlowCommand(call, args, result)) return result;
        OnFlowCommand(command);
        return call.code != CodeOf("CURS");
    }
    case CommandFamily::Story:
        OnStoryCommand(command);
        return true;
    case CommandFamily::Picture:
        OnPictureCommand(command);
        return true;
    case CommandFamily::World:
        OnWorldCommand(command);
        return true;
    case CommandFamily::None:
        break;
    }
    return TextWindowSprite::HandleTag(call);
}

bool ScriptEngine::RunScriptFlowCommand(TagCall& call, ArgumentCursor& args, bool& result) {
    result = true;
    switch (call.code) {
    case CodeOf("EVAL"):
        ExpressionEvaluator(VariableStore(), call.arguments);
        return true;
    case CodeOf("IB"): {
        std::string expression, labelTrue, labelFalse;
        args.ReadStringArg(expression);
        args.ReadStringArg(labelTrue);
        args.ReadStringArg(labelFalse);
        ExpressionEvaluator evaluator(VariableStore(), expression);
        ScriptValue& value = evaluator.Result();
        if (value.type == kValueReference) LoadVariable(VariableStore(), value);
        JumpToLabel(ValueToBool(value) ? labelTrue : labelFalse, call.text);
        result = TextWindowSprite::HandleTag(call);
        return true;
    }
    case CodeOf("P"): {
        int32_t frames = -1;
        args.ReadIntArg(frames);
        pageWaitFrames_ = frames;
        Home();
        return true;
    }
    case CodeOf("LOCK"): {
        int32_t frames = 0;
        args.ReadIntArg(frames);
        Lock(frames);
        return true;
    }
    case CodeOf("BREA"):
        result = false;
        return true;
    case CodeOf("HALT"):
        return true;
    case CodeOf("TXT"): {
        int32_t layout = -1;
        int32_t frame = 1;
        args.ReadIntArg(layout);
        args.ReadIntArg(frame);
        char text[64];
        std::snprintf(text, sizeof text, "<STXT><TEXT %d %d>", layout, frame);
        call.text.Prepend(text);
        result = TextWindowSprite::HandleTag(call);
        return true;
    }
    case CodeOf("WEAT"): {
        int32_t weather = 0;
        args.ReadIntArg(weather);
        SetInt("WEATHER", weather);
        return true;
    }
    case CodeOf("UD"): {
        std::string pattern;
        args.ReadStringArgVar(pattern);
        if (pattern.empty()) MainArchive().UnloadAll();
        else if (pattern.find('*') != std::string::npos) MainArchive().UnloadMatching(pattern);
        else MainArchive().UnloadEntry(pattern);
        return true;
    }
    case CodeOf("PATC"): {
        std::string path;
        args.ReadStringArgVar(path);
        PatchMainArchive(path);
        return true;
    }
    default:
        return false;
    }
}

void ScriptEngine::PatchMainArchive(std::string_view path) {
    ArchiveFile patch;
    if (patch.Load(path) != 0) return;
    ArchiveFile::Position pos = patch.FirstEntry();
    std::string name;
    while (!pos.AtEnd()) {
        ArchiveEntry* entry = patch.NextEntry(pos, &name);
        if (entry) MainArchive().SetEntryRecord(name, *entry);
    }
}
