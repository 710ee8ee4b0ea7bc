#pragma once
// The interpreter of compiled install scripts. A script file is "QSD\0", a label table
// ({label: string, offset: int32} closed by an empty label) and statements back to back;
// a statement is a keyword operand and its command's operands, each a type byte (0 name,
// 1 int32, 2 text) and its payload. Labels are keyed by the upper-cased file name, ":"
// and the label, so calls and jumps can cross files; a call stack records the way back.
// Variables are texts kept as the entries of an archive.
//
// A run ends (the next results are "Exit", after one report naming the file) when a
// script file cannot be opened, when the run reaches the end of a file, when a string in
// the file is longer than the bytes left, and when calls nest deeper than kMaxCallDepth
// (a script that calls itself without returning).
//
// Variables hold at most kVariableLimit bytes in all; a write beyond it changes nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "media/archive/archive_file.h"

class CompiledScript {
public:
    static constexpr size_t kMaxCallDepth = 10000;
    static constexpr int64_t kVariableLimit = int64_t{64} << 20;

    CompiledScript();
    virtual ~CompiledScript();
    CompiledScript(const CompiledScript&) = delete;
    CompiledScript& operator=(const CompiledScript&) = delete;

    // 0, or 2 when the file cannot be opened or read or is no compiled script.
    int OpenScript(std::string_view name);
    // Runs one statement; its result text, or none.
    std::optional<std::string> ExecuteStatement();
    // Pushes the way back, then jumps to the label of file (the current file when empty).
    void Call(std::string_view label, std::string_view file);
    void Return();

    // The integer operators: the operator text's first four bytes (blank-padded) select
    // the operation; 32-bit wrapping arithmetic (INT_MIN / -1 is INT_MIN); assignments
    // change a. A division or remainder by zero gives 0 and leaves a as it was; an unknown
    // operator gives 0.
    static int32_t EvaluateOperator(int32_t& a, int32_t b, std::string_view op);

    ArchiveFile& Variables() { return variables_; }
    // The variable's text, empty when there is no such variable.
    std::string GetVariable(std::string_view name);
    void SetVariable(std::string_view name, std::string_view value);

protected:
    enum class ReadStatus { Ok, Mismatch, Failed };

    // Commands the interpreter does not know itself.
    virtual std::optional<std::string> ExtendedCommand(uint32_t code);
    // Told once why a run ended.
    virtual void ReportRunError(const std::string& message);

    // The operand readers. A mismatch consumes the type byte only; Failed means the run
    // has ended (the file ran out or could not be read).
    ReadStatus ReadIdentifier(std::string& name);
    ReadStatus ReadInteger(int32_t& value);
    ReadStatus ReadTextLiteral(std::string& text);
    // These never mismatch. identifier, when given, receives a type-0 operand's name.
    ReadStatus ReadAnyAsInteger(int32_t& value, std::optional<std::string>* identifier = nullptr);
    ReadStatus ReadAnyAsText(std::string& text);
    ReadStatus ReadNameOrText(std::string& text);

private:
    struct CallFrame {
        std::string scriptName;
        int32_t offset = 0;
    };

    std::optional<std::string> RunCommand(uint32_t code);
    std::optional<std::string> RunDefine();
    std::optional<std::string> RunJump(bool call, const char* mismatchText);
    std::optional<std::string> RunSet();
    std::optional<std::string> RunIf();
    std::optional<std::string> RunEval();
    std::optional<std::string> RunCal();
    std::optional<std::string> RunIfString();

    void CallLabelText(std::string_view labelText);
    void Jump(std::string_view file, std::string_view label);
    void CloseScript();
    // Ends the run; the message names the file.
    void EndRun(std::string_view file, std::string_view before, std::string_view after);
    void EndRunAtEnd();
    std::string EndedResult();

    bool ReadByte(uint8_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadString(std::string& text);

    std::unordered_map<std::string, int32_t> labels_;
    int64_t codeBase_ = 0;
    std::string data_;  // the open file's bytes
    int64_t position_ = 0;
    bool open_ = false;
    std::string openedName_;   // as it was opened, for messages
    std::string currentName_;  // without its folder, upper-cased
    std::vector<CallFrame> callStack_;
    ArchiveFile variables_;
    std::unordered_map<std::string, uint32_t> keywords_;
    std::string runError_;
};
