/*
 * Loads compiled install scripts and runs them one statement at a time. OpenScript reads a file,
 * merges its label table into labels_ and places position_ at the first statement.
 * ExecuteStatement reads a keyword operand, looks it up in keywords_ (which define extends) and
 * dispatches through RunCommand to a built-in handler or to ExtendedCommand. The operand readers
 * advance position_; when the bytes run out they close the script, and every later result is
 * "Exit". Call, Jump and Return may open another file, which replaces data_, while labels_,
 * keywords_, variables and the call stack carry across files.
 */
#include "setup/compiled_script.h"

#include "platform/crt_numbers.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/length_prefixed_string.h"
#include "platform/little_endian.h"
#include "platform/wrapping_arithmetic.h"
#include "setup/command_codes.h"

namespace {

using namespace command_codes;

// Operand type bytes, each read before its payload. ReadAny* and ReadNameOrText accept any other
// byte with an empty result and no payload.
constexpr uint8_t kTypeIdentifier = 0;
constexpr uint8_t kTypeInteger = 1;
constexpr uint8_t kTypeText = 2;

// Install scripts are small; a larger file is not one.
constexpr int64_t kMaxScriptSize = 64 << 20;

// The length is given explicitly so that the trailing NUL is part of the 4-byte magic.
constexpr std::string_view kMagic("QSD\0", 4);

// Only backslashes separate folders here; a path without one is returned whole.
std::string FileNameOf(std::string_view path) {
    const size_t slash = FindLastBackslash(path);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string IntegerText(int32_t value) { return std::to_string(value); }

// One of the operators that compute from a and b without assigning; false for another
// word. A division or remainder by zero gives 0.
bool Arithmetic(std::string_view op, int32_t a, int32_t b, int32_t& result) {
    if (op == "+") {
        result = WrappingAdd(a, b);
    } else if (op == "-") {
        result = WrappingSub(a, b);
    } else if (op == "*") {
        result = WrappingMul(a, b);
    } else if (op == "/") {
        result = b == 0 ? 0 : WrappingDiv(a, b);
    } else if (op == "%") {
        result = b == 0 ? 0 : WrappingRem(a, b);
    } else if (op == "&") {
        result = a & b;
    } else if (op == "|") {
        result = a | b;
    } else if (op == "^") {
        result = a ^ b;
    } else if (op == "<<") {
        result = WrappingShiftLeft(a, b);
    } else if (op == ">>") {
        result = a >> (b & 31);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Only "define" is bound at the start, so a script must define every other keyword before it uses
// it.
CompiledScript::CompiledScript() {
    keywords_.emplace("define", kDefine);
    variables_.SetDataLimit(kVariableLimit);
}

CompiledScript::~CompiledScript() = default;

int CompiledScript::OpenScript(std::string_view name) {
    // The previous file is dropped first, so a failed open leaves no script open.
    CloseScript();
    File file;
    std::string bytes;
    int64_t length = -1;
    if (!name.empty() && file.Open(name, File::Mode::Read)) length = file.Length();
    // A missing or empty name leaves length at -1. An oversized file is refused before any bytes
    // are allocated.
    if (length < 0 || length > kMaxScriptSize) {
        EndRun(name, "スクリプト「", "」を開けません。");
        return 2;
    }
    bytes.resize(static_cast<size_t>(length));
    if (!file.ReadExact(bytes.data(), bytes.size())) {
        EndRun(name, "スクリプト「", "」を読み込めません。");
        return 2;
    }
    if (bytes.size() < kMagic.size() || std::string_view(bytes).substr(0, kMagic.size()) != kMagic) {
        EndRun(name, "スクリプト「", "」はインストールスクリプトではありません。");
        return 2;
    }

    // The label table, kept aside until it has been read whole.
    const std::string key = UpperCaseCp932(name) + ":";
    std::vector<std::pair<std::string, int32_t>> labels;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t pos = kMagic.size();
    for (;;) {
        std::string label;
        // A non-empty label must be followed by a 4-byte offset; the closing empty label has none.
        if (!ReadLengthPrefixedString(data, bytes.size(), pos, label) || (!label.empty() && bytes.size() - pos < 4)) {
            EndRun(name, "スクリプト「", "」を読み込めません。");
            return 2;
        }
        if (label.empty()) break;
        labels.emplace_back(key + label, static_cast<int32_t>(ReadLe32(data + pos)));
        pos += 4;
    }
    // labels_ is touched only after the whole table has been read, so a truncated table changes
    // nothing. Same-named keys from a reopened file are overwritten, and the labels of other files
    // stay.
    for (auto& [labelKey, offset] : labels) labels_[labelKey] = offset;
    // Offsets are measured from 4 bytes before the first statement. If the table ends at byte 20,
    // codeBase_ is 16 and offset 4 points to the first statement.
    codeBase_ = static_cast<int64_t>(pos) - 4;
    position_ = static_cast<int64_t>(pos);
    data_ = std::move(bytes);
    open_ = true;
    openedName_ = std::string(name);
    // Labels are keyed with the name as passed, while currentName_ drops the folder; Jump and Call
    // compare against currentName_.
    currentName_ = UpperCaseCp932(FileNameOf(name));
    // Success discards a message left by an earlier failed open.
    runError_.clear();
    return 0;
}

// labels_, keywords_, variables and the call stack survive closing.
void CompiledScript::CloseScript() {
    open_ = false;
    data_.clear();
    position_ = 0;
    codeBase_ = 0;
}

// A later ending replaces a message that has not yet been reported.
void CompiledScript::EndRun(std::string_view file, std::string_view before, std::string_view after) {
    CloseScript();
    runError_ = std::string(before) + std::string(file) + std::string(after);
}

void CompiledScript::EndRunAtEnd() { EndRun(openedName_, "スクリプト「", "」の終わりを越えて実行しようとしました。"); }

// The message is reported at most once, and "Exit" is returned on every call.
std::string CompiledScript::EndedResult() {
    if (!runError_.empty()) {
        ReportRunError(runError_);
        runError_.clear();
    }
    return "Exit";
}

std::optional<std::string> CompiledScript::ExecuteStatement() {
    if (!open_) return EndedResult();
    std::string keyword;
    const ReadStatus status = ReadIdentifier(keyword);
    if (status == ReadStatus::Failed) return EndedResult();
    // A mismatch consumes only the type byte, so the next call reads the following byte as a type.
    if (status == ReadStatus::Mismatch) return std::string("識別子が見つかりません。");
    const auto it = keywords_.find(keyword);
    if (it == keywords_.end()) return std::string("未定義識別子です。");
    std::optional<std::string> result = RunCommand(it->second);
    // A handler can end the run through a failed read, a call that nests too deep or a failed
    // open. Its own text is then replaced by "Exit".
    if (!open_) return EndedResult();
    return result;
}

std::optional<std::string> CompiledScript::RunCommand(uint32_t code) {
    switch (code) {
    case kDefine: return RunDefine();
    case kGoto: return RunJump(false, "Goto: 未定義ラベル");
    case kReturn: Return(); return std::nullopt;
    case kCall: return RunJump(true, "Call: 未定義ラベル");
    case kSet: return RunSet();
    case kIf:
    case kIfAlso: return RunIf();
    case kEval: return RunEval();
    case kCal: return RunCal();
    case kIfString: return RunIfString();
    // Reserved codes: a keyword a script defines on one of them heads a statement that does
    // nothing and reads no operands, rather than an extended command.
    // clang-format off
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 900: case 901: return std::nullopt;
    // clang-format on
    default: return ExtendedCommand(code);
    }
}

std::optional<std::string> CompiledScript::RunDefine() {
    std::string name;
    int32_t code = 0;
    ReadStatus status = ReadIdentifier(name);
    if (status == ReadStatus::Mismatch) return std::string("define: 定義する識別子が不明です。");
    if (status == ReadStatus::Failed) return std::nullopt;
    status = ReadInteger(code);
    if (status == ReadStatus::Mismatch) return std::string("define: 定義する値が不明です。");
    if (status == ReadStatus::Failed) return std::nullopt;
    // -1 binds the keyword to 0xFFFFFFFF. Redefining a keyword, "define" included, replaces its
    // binding.
    keywords_[name] = static_cast<uint32_t>(code);
    return std::nullopt;
}

std::optional<std::string> CompiledScript::RunJump(bool call, const char* mismatchText) {
    std::string labelText;
    const ReadStatus status = ReadTextLiteral(labelText);
    // Failed returns nothing because ExecuteStatement sees the closed script and answers "Exit".
    if (status == ReadStatus::Mismatch) return std::string(mismatchText);
    if (status == ReadStatus::Failed) return std::nullopt;
    if (call) {
        CallLabelText(labelText);
    } else {
        // "FILE:LABEL" splits at the first colon. With an unknown label, position_ stays where it
        // is; if another file was opened, that is its first statement.
        const size_t colon = labelText.find(':');
        if (colon == std::string::npos) {
            Jump("", labelText);
        } else {
            Jump(std::string_view(labelText).substr(0, colon), std::string_view(labelText).substr(colon + 1));
        }
    }
    return std::nullopt;
}

std::optional<std::string> CompiledScript::RunSet() {
    std::string name, value;
    ReadStatus status = ReadIdentifier(name);
    if (status == ReadStatus::Mismatch) return std::string("Set: 定義対象不明");
    // An unknown type byte stores an empty text.
    if (status == ReadStatus::Failed || ReadAnyAsText(value) == ReadStatus::Failed) return std::nullopt;
    SetVariable(name, value);
    return std::nullopt;
}

std::optional<std::string> CompiledScript::RunIf() {
    int32_t a = 0, b = 0;
    std::string op, label;
    if (ReadAnyAsInteger(a) == ReadStatus::Failed) return std::nullopt;
    ReadStatus status = ReadTextLiteral(op);
    if (status == ReadStatus::Mismatch) return std::string("If: 演算子不明");
    if (status == ReadStatus::Failed || ReadAnyAsInteger(b) == ReadStatus::Failed) return std::nullopt;
    status = ReadTextLiteral(label);
    if (status == ReadStatus::Mismatch) return std::string("If: ラベル不明");
    if (status == ReadStatus::Failed) return std::nullopt;
    // A true condition calls rather than jumps, pushing a return frame. Since a is local here, an
    // assignment operator changes no variable; "=" yields b, so "x = 0" is false.
    if (EvaluateOperator(a, b, op) != 0) CallLabelText(label);
    return std::nullopt;
}

std::optional<std::string> CompiledScript::RunEval() {
    int32_t a = 0, b = 0;
    std::optional<std::string> aName;
    std::string op;
    if (ReadAnyAsInteger(a, &aName) == ReadStatus::Failed) return std::nullopt;
    const ReadStatus status = ReadTextLiteral(op);
    if (status == ReadStatus::Mismatch) return std::string("Eval: 演算子不明");
    if (status == ReadStatus::Failed || ReadAnyAsInteger(b) == ReadStatus::Failed) return std::nullopt;
    EvaluateOperator(a, b, op);
    // a is written back only when the first operand named a variable. With x holding "5", "+=" 3
    // stores "8", while "+" stores "5" again.
    if (aName) SetVariable(*aName, IntegerText(a));
    return std::nullopt;
}

std::optional<std::string> CompiledScript::RunCal() {
    int32_t d = 0, a = 0, b = 0;
    std::optional<std::string> dName, aName;
    std::string op;
    if (ReadAnyAsInteger(d, &dName) == ReadStatus::Failed || ReadAnyAsInteger(a, &aName) == ReadStatus::Failed) {
        return std::nullopt;
    }
    const ReadStatus status = ReadTextLiteral(op);
    if (status == ReadStatus::Mismatch) return std::string("Cal: 演算子不明");
    if (status == ReadStatus::Failed || ReadAnyAsInteger(b) == ReadStatus::Failed) return std::nullopt;
    const int32_t result = EvaluateOperator(a, b, op);
    // a is written after d, so when both name the same variable, a's value wins. With x holding 2,
    // x x "+=" 1 leaves x as 3, but x x "+" 1 leaves x as 2.
    if (dName) SetVariable(*dName, IntegerText(result));
    if (aName) SetVariable(*aName, IntegerText(a));
    return std::nullopt;
}

std::optional<std::string> CompiledScript::RunIfString() {
    std::string a, b, op, label;
    if (ReadAnyAsText(a) == ReadStatus::Failed) return std::nullopt;
    ReadStatus status = ReadTextLiteral(op);
    if (status == ReadStatus::Mismatch) return std::string("IfString: 演算子不明");
    if (status == ReadStatus::Failed || ReadAnyAsText(b) == ReadStatus::Failed) return std::nullopt;
    status = ReadTextLiteral(label);
    if (status == ReadStatus::Mismatch) return std::string("IfString: ラベル不明");
    if (status == ReadStatus::Failed) return std::nullopt;
    // The texts are compared byte for byte, and the label is called when they are equal.
    if (a == b) CallLabelText(label);
    return std::nullopt;
}

void CompiledScript::CallLabelText(std::string_view labelText) {
    const size_t colon = labelText.find(':');
    if (colon == std::string_view::npos) {
        Call(labelText, "");
    } else {
        Call(labelText.substr(colon + 1), labelText.substr(0, colon));
    }
}

void CompiledScript::Call(std::string_view label, std::string_view file) {
    if (callStack_.size() >= kMaxCallDepth) {
        EndRun(openedName_, "スクリプト「", "」の呼び出しが深すぎます。");
        return;
    }
    // The offset is stored relative to codeBase_, so Return can find the place again after the
    // file has been reopened.
    callStack_.push_back(CallFrame{currentName_, static_cast<int32_t>(position_ - codeBase_)});
    Jump(file, label);
}

void CompiledScript::Jump(std::string_view file, std::string_view label) {
    const std::string name = UpperCaseCp932(file.empty() ? std::string_view(currentName_) : file);
    // The same file is reopened when it was closed. A failed open has already ended the run.
    if ((name != currentName_ || !open_) && OpenScript(name) != 0) return;
    const auto it = labels_.find(name + ":" + std::string(label));
    // An unknown label leaves position_ unchanged.
    if (it != labels_.end()) position_ = codeBase_ + it->second;
}

void CompiledScript::Return() {
    // A Return with an empty stack does nothing, and a frame with a negative offset is dropped
    // without moving.
    if (callStack_.empty()) return;
    const CallFrame frame = callStack_.back();
    callStack_.pop_back();
    if (frame.offset < 0) return;
    const std::string name = UpperCaseCp932(frame.scriptName.empty() ? currentName_ : frame.scriptName);
    if ((name != currentName_ || !open_) && OpenScript(name) != 0) return;
    position_ = codeBase_ + frame.offset;
}

int32_t CompiledScript::EvaluateOperator(int32_t& a, int32_t b, std::string_view op) {
    // The first four bytes are blank-padded, then trailing blanks are removed. For example, "<="
    // gives "<=", while "<=extra" gives "<=ex", which is unknown and yields 0. Leading blanks are
    // kept.
    std::string key = std::string(op.substr(0, 4)) + "    ";
    key.resize(4);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    int32_t result = 0;
    // Comparisons yield 1 or 0.
    if (key == "<") return a < b;
    if (key == ">") return a > b;
    if (key == "<=") return a <= b;
    if (key == ">=") return a >= b;
    if (key == "==") return a == b;
    if (key == "!=") return a != b;
    if (key == "=") return a = b;
    if (Arithmetic(key, a, b, result)) return result;
    // A compound form is a known operator followed by "=". With a = 7 and "-=" 2, a becomes 5 and
    // 5 is returned.
    if (!key.empty() && key.back() == '=' &&
        Arithmetic(std::string_view(key).substr(0, key.size() - 1), a, b, result)) {
        // A compound division by zero leaves a as it was.
        const bool byZero = b == 0 && (key == "/=" || key == "%=");
        if (!byZero) a = result;
        return result;
    }
    return 0;
}

std::string CompiledScript::GetVariable(std::string_view name) {
    std::string value;
    // A missing variable and an empty one both read as "".
    if (!variables_.ReadString(name, value)) value.clear();
    return value;
}

void CompiledScript::SetVariable(std::string_view name, std::string_view value) { variables_.WriteString(name, value); }

// The base class reads no operands, so any operands that follow are read as the next statement.
std::optional<std::string> CompiledScript::ExtendedCommand(uint32_t) { return std::nullopt; }

// The base class discards the message.
void CompiledScript::ReportRunError(const std::string&) {}

bool CompiledScript::ReadByte(uint8_t& value) {
    // Reading past the data ends the run with the message about running beyond the end of the
    // file.
    if (position_ < 0 || position_ >= static_cast<int64_t>(data_.size())) {
        EndRunAtEnd();
        return false;
    }
    value = static_cast<uint8_t>(data_[static_cast<size_t>(position_++)]);
    return true;
}

bool CompiledScript::ReadInt32(int32_t& value) {
    // Subtracting from the size rather than adding to position_ keeps the check within range.
    if (position_ < 0 || static_cast<int64_t>(data_.size()) - position_ < 4) {
        EndRunAtEnd();
        return false;
    }
    value = static_cast<int32_t>(ReadLe32(reinterpret_cast<const uint8_t*>(data_.data()) + position_));
    position_ += 4;
    return true;
}

bool CompiledScript::ReadString(std::string& text) {
    if (position_ < 0 || position_ >= static_cast<int64_t>(data_.size())) {
        EndRunAtEnd();
        return false;
    }
    size_t pos = static_cast<size_t>(position_);
    // position_ advances only on success. A length that runs past the data ends the run as
    // unreadable rather than as running beyond the end.
    if (!ReadLengthPrefixedString(reinterpret_cast<const uint8_t*>(data_.data()), data_.size(), pos, text)) {
        EndRun(openedName_, "スクリプト「", "」を読み込めません。");
        return false;
    }
    position_ = static_cast<int64_t>(pos);
    return true;
}

CompiledScript::ReadStatus CompiledScript::ReadIdentifier(std::string& name) {
    uint8_t type = 0;
    if (!ReadByte(type)) return ReadStatus::Failed;
    if (type != kTypeIdentifier) return ReadStatus::Mismatch;
    return ReadString(name) ? ReadStatus::Ok : ReadStatus::Failed;
}

CompiledScript::ReadStatus CompiledScript::ReadInteger(int32_t& value) {
    uint8_t type = 0;
    if (!ReadByte(type)) return ReadStatus::Failed;
    if (type != kTypeInteger) return ReadStatus::Mismatch;
    return ReadInt32(value) ? ReadStatus::Ok : ReadStatus::Failed;
}

CompiledScript::ReadStatus CompiledScript::ReadTextLiteral(std::string& text) {
    uint8_t type = 0;
    if (!ReadByte(type)) return ReadStatus::Failed;
    if (type != kTypeText) return ReadStatus::Mismatch;
    return ReadString(text) ? ReadStatus::Ok : ReadStatus::Failed;
}

// A variable's text, missing ones read as "", is converted by SaturatingAtoi. identifier is filled
// only for a type-0 operand. An unknown type byte gives Ok and 0.
CompiledScript::ReadStatus CompiledScript::ReadAnyAsInteger(int32_t& value, std::optional<std::string>* identifier) {
    uint8_t type = 0;
    std::string text;
    value = 0;
    if (!ReadByte(type)) return ReadStatus::Failed;
    switch (type) {
    case kTypeIdentifier:
        if (!ReadString(text)) return ReadStatus::Failed;
        value = SaturatingAtoi(GetVariable(text));
        if (identifier) *identifier = std::move(text);
        return ReadStatus::Ok;
    case kTypeInteger: return ReadInt32(value) ? ReadStatus::Ok : ReadStatus::Failed;
    case kTypeText:
        if (!ReadString(text)) return ReadStatus::Failed;
        value = SaturatingAtoi(text);
        return ReadStatus::Ok;
    default: return ReadStatus::Ok;
    }
}

CompiledScript::ReadStatus CompiledScript::ReadAnyAsText(std::string& text) {
    uint8_t type = 0;
    text.clear();
    if (!ReadByte(type)) return ReadStatus::Failed;
    switch (type) {
    case kTypeIdentifier: {
        std::string name;
        if (!ReadString(name)) return ReadStatus::Failed;
        text = GetVariable(name);
        return ReadStatus::Ok;
    }
    case kTypeInteger: {
        int32_t value = 0;
        if (!ReadInt32(value)) return ReadStatus::Failed;
        // An integer becomes its decimal text, so -5 gives "-5".
        text = IntegerText(value);
        return ReadStatus::Ok;
    }
    case kTypeText: return ReadString(text) ? ReadStatus::Ok : ReadStatus::Failed;
    default: return ReadStatus::Ok;
    }
}

CompiledScript::ReadStatus CompiledScript::ReadNameOrText(std::string& text) {
    uint8_t type = 0;
    text.clear();
    if (!ReadByte(type)) return ReadStatus::Failed;
    switch (type) {
    case kTypeIdentifier:
    // Unlike ReadAnyAsText, a name operand yields the name itself, not the variable's value.
    case kTypeText: return ReadString(text) ? ReadStatus::Ok : ReadStatus::Failed;
    case kTypeInteger: {
        int32_t value = 0;
        if (!ReadInt32(value)) return ReadStatus::Failed;
        text = IntegerText(value);
        return ReadStatus::Ok;
    }
    default: return ReadStatus::Ok;
    }
}
