/*
 * Run picks one body per command code through BodyOf, reads the destination name, then passes the
 * shared ScriptVariables, the code, that name and the rest of the argument cursor to the body.
 * Each body reads its own arguments in order and writes one integer or text back through SetInt or
 * SetStr. Joined and replaced texts are held to ScriptWork::kStepLimit, and a result over it
 * leaves the destination as it was. kCodes, returned by Codes, and the cases of BodyOf list the
 * same codes.
 */
#include "engine/script/variable_commands.h"

#include <algorithm>
#include <cstdio>

#include "engine/script/integer_operator.h"
#include "engine/script/script_numbers.h"
#include "engine/script/script_text.h"
#include "engine/script/script_work.h"
#include "platform/crt_rand.h"
#include "platform/wrapping_arithmetic.h"

namespace {

constexpr CommandCode kCodes[] = {
    CodeOf("="),    CodeOf("+"),    CodeOf("-"),    CodeOf("[]="),  CodeOf("=[]"),  CodeOf("+F"),
    CodeOf("-F"),   CodeOf("ASC"),  CodeOf("SLEN"), CodeOf("SFIN"), CodeOf("SMID"), CodeOf("SLEF"),
    CodeOf("SRIG"), CodeOf("SCAT"), CodeOf("+S"),   CodeOf("SWAP"), CodeOf("SREP"), CodeOf("SSET"),
    CodeOf("SGET"), CodeOf("SRFI"), CodeOf("RRF"),  CodeOf("CHR"),  CodeOf("SACL"),
};

// The body of one command, run once its destination variable has been read.
using Body = void (*)(ScriptVariables& vars, CommandCode code, const std::string& dest, ArgumentCursor& args);

// Clamped to INT32_MAX so a length fits the script's 32-bit integers instead of wrapping negative.
int32_t Length(const std::string& s) { return static_cast<int32_t>(std::min<size_t>(s.size(), INT32_MAX)); }

int32_t Offset(size_t found) { return found == std::string::npos ? -1 : static_cast<int32_t>(found); }

// Every occurrence of from replaced by to, left to right, by characters. False when the
// result would be longer than a step may store.
bool ReplaceAll(const std::string& text, const std::string& from, const std::string& to, std::string& out) {
    out.clear();
    // An empty pattern is handled apart: a search for it would match at start every time without
    // moving start forward, and the loop would never end.
    if (from.empty()) {
        out = text;
        return true;
    }
    size_t start = 0;
    for (size_t found = FindByCharacters(text, from); found != std::string::npos;
         found = FindByCharacters(text, from, start)) {
        // The test runs before each append and counts the kept text plus the replacement; text
        // "aXbX", from "X" and to "YY" build "aYY", then "aYYbYY", then the empty tail is
        // appended.
        if (out.size() + (found - start) + to.size() > ScriptWork::kStepLimit) return false;
        out.append(text, start, found - start);
        out += to;
        start = found + from.size();
    }
    out.append(text, start, std::string::npos);
    return true;
}

// "=" and "[]=": dest a [op b [c]].
void Assign(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    std::string a;
    std::string op;
    args.ReadStringArgVar(a);
    // With only one argument the command is a plain text assignment; an operator makes it integer
    // arithmetic.
    if (!args.ReadStringArgVar(op)) {
        vars.SetStr(dest, a);
        return;
    }
    int32_t x = 0;
    std::string first;
    size_t pos = 0;
    // Only the first token of a is read as a number, and x stays 0 when a has no token; b and c
    // stay 0 when absent, and a false result from IntegerOperator leaves dest untouched.
    if (NextToken(a, pos, first)) ReadIntValue(first, x);
    int32_t b = 0;
    int32_t c = 0;
    args.ReadIntArgVar(b);
    args.ReadIntArgVar(c);
    int32_t result = 0;
    if (IntegerOperator(op, x, b, c, result)) vars.SetInt(dest, result);
}

// "+" and "-": the sum or difference of the integers that follow.
void Sum(ScriptVariables& vars, CommandCode code, const std::string& dest, ArgumentCursor& args) {
    // Unsigned so that overflow wraps; the cast back gives the two's-complement result.
    uint32_t total = 0;
    bool first = true;
    for (int32_t value = 0; args.ReadIntArgVar(value); value = 0) {
        // The first value is always added, so "-" gives the first minus all the rest: 10, 3, 2
        // give 10 - 3 - 2 = 5; no arguments give 0.
        total = (code == CodeOf("+") || first) ? total + static_cast<uint32_t>(value)
                                               : total - static_cast<uint32_t>(value);
        first = false;
    }
    vars.SetInt(dest, static_cast<int32_t>(total));
}

// "+F" and "-F": as "+" and "-" in double precision, stored as "%f" text.
void FloatSum(ScriptVariables& vars, CommandCode code, const std::string& dest, ArgumentCursor& args) {
    double total = 0.0;
    bool first = true;
    std::string token;
    // Each argument is read as text and parsed as a float from a fresh 0.0, with the same
    // first-value rule as Sum.
    while (args.ReadStringArgVar(token)) {
        double value = 0.0;
        size_t pos = 0;
        ReadFloatValue(token, pos, value);
        total = (code == CodeOf("+F") || first) ? total + value : total - value;
        first = false;
    }
    vars.SetStr(dest, FormatFloat(total));
}

// "=[]": the text of the variable named by the second argument.
void CopyNamed(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    std::string name;
    std::string text;
    args.ReadStringArgVar(name);
    vars.GetStr(name, text);
    vars.SetStr(dest, text);
}

void FirstByte(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    std::string s;
    args.ReadStringArgVar(s);
    // Read as signed char, so bytes from 0x80 up give negative numbers, such as 0xE9 giving -23;
    // an empty text gives 0.
    vars.SetInt(dest, s.empty() ? 0 : static_cast<signed char>(s[0]));
}

void TextLength(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    std::string s;
    args.ReadStringArgVar(s);
    vars.SetInt(dest, Length(s));
}

void Find(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    std::string s;
    std::string t;
    args.ReadStringArgVar(s);
    args.ReadStringArgVar(t);
    vars.SetInt(dest, Offset(FindByCharacters(s, t)));
}

void Middle(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    std::string s;
    int32_t start = 0;
    int32_t count = -1;
    args.ReadStringArgVar(s);
    args.ReadIntArgVar(start);
    args.ReadIntArgVar(count);
    // start is clamped into 0..length so substr never starts past the end, and a negative count
    // means to the end: "abcdef" with 2 and 3 gives "cde", with 2 and -1 gives "cdef", with 10
    // gives "".
    start = std::clamp(start, 0, Length(s));
    const size_t take = count < 0 ? std::string::npos : static_cast<size_t>(count);
    vars.SetStr(dest, std::string_view(s).substr(static_cast<size_t>(start), take));
}

// "SLEF" and "SRIG": the first or last n bytes.
void LeftOrRight(ScriptVariables& vars, CommandCode code, const std::string& dest, ArgumentCursor& args) {
    std::string s;
    int32_t n = 0;
    args.ReadStringArgVar(s);
    args.ReadIntArgVar(n);
    // The clamp keeps view.size() - take from going below 0: "abcdef" with SRIG 2 takes from
    // offset 4, "ef"; a negative n gives an empty text.
    const size_t take = static_cast<size_t>(std::clamp(n, 0, Length(s)));
    const std::string_view view(s);
    vars.SetStr(dest, code == CodeOf("SLEF") ? view.substr(0, take) : view.substr(view.size() - take));
}

void Concatenate(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    std::string s;
    std::string t;
    while (args.ReadStringArgVar(t)) {
        // Written as a subtraction so the sum is never formed, since s stays within the limit;
        // once a piece would pass it the command stops without storing anything.
        if (t.size() > ScriptWork::kStepLimit - s.size()) return;
        s += t;
    }
    vars.SetStr(dest, s);
}

void Swap(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    std::string other;
    std::string s;
    std::string t;
    // The second name is taken as given, not looked up through a variable as ReadStringArgVar
    // would.
    args.ReadStringArg(other);
    // Both texts are read before either is written, so the values change places; naming dest twice
    // leaves it as it was.
    vars.GetStr(dest, s);
    vars.GetStr(other, t);
    vars.SetStr(dest, t);
    vars.SetStr(other, s);
}

void Replace(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    std::string s;
    std::string from;
    std::string to;
    // The text edited is dest's own value, not an argument.
    vars.GetStr(dest, s);
    args.ReadStringArgVar(from);
    args.ReadStringArgVar(to);
    std::string replaced;
    if (ReplaceAll(s, from, to, replaced)) vars.SetStr(dest, replaced);
}

void SetByte(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    std::string s;
    std::string t;
    int32_t n = 0;
    vars.GetStr(dest, s);
    args.ReadIntArgVar(n);
    args.ReadStringArgVar(t);
    // Only an index inside the text changes it; an empty t writes a zero byte, and the length
    // stays the same.
    if (n >= 0 && n < Length(s)) {
        s[static_cast<size_t>(n)] = t.empty() ? '\0' : t[0];
        vars.SetStr(dest, s);
    }
}

void GetByte(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    std::string s;
    int32_t n = 0;
    args.ReadStringArgVar(s);
    args.ReadIntArgVar(n);
    // A negative index reads the first byte; an empty text has none to read.
    if (n >= Length(s)) vars.SetStr(dest, "");
    else vars.SetStr(dest, std::string_view(s).substr(n < 0 ? 0 : static_cast<size_t>(n), 1));
}

void FindCharacter(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    std::string s;
    std::string t;
    args.ReadStringArgVar(s);
    args.ReadStringArgVar(t);
    // Only the first byte of t is searched for; an empty t gives -1 without searching.
    vars.SetInt(dest, t.empty() ? -1 : Offset(FindByCharacters(s, std::string_view(t).substr(0, 1))));
}

void RandomInRange(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    IndexRange range;
    args.ReadRangeArgVar(range);
    // The offset below the range's span is added to range.from, with WrappingSub and WrappingAdd
    // keeping the arithmetic wrapping when the bounds lie far apart.
    vars.SetInt(dest, WrappingAdd(range.from, CrtRandBelow(WrappingSub(range.to, range.from))));
}

void Character(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    int32_t n = 0;
    args.ReadIntArgVar(n);
    // Only the low 8 bits are kept: 321 & 0xFF = 65 gives "A".
    vars.SetStr(dest, std::string(1, static_cast<char>(n & 0xFF)));
}

// "SACL": the first argument is the number of the variable SACLnn.
void NumberedText(ScriptVariables& vars, CommandCode, const std::string& dest, ArgumentCursor& args) {
    int32_t n = 0;
    std::string t;
    // Here dest is read as a number, not as a variable name, and the stored text is the next
    // argument taken as given.
    ReadIntValue(dest, n);
    args.ReadStringArg(t);
    char name[24];
    // %02d pads to two digits: 7 makes "SACL07", 123 makes "SACL123"; 24 bytes hold "SACL", any
    // int32 with its sign, and the terminator.
    std::snprintf(name, sizeof name, "SACL%02d", n);
    vars.SetStr(name, t);
}

Body BodyOf(CommandCode code) {
    // clang-format off
    switch (code) {
    case CodeOf("="): case CodeOf("[]="): return Assign;
    case CodeOf("+"): case CodeOf("-"): return Sum;
    case CodeOf("+F"): case CodeOf("-F"): return FloatSum;
    case CodeOf("=[]"): return CopyNamed;
    case CodeOf("ASC"): return FirstByte;
    case CodeOf("SLEN"): return TextLength;
    case CodeOf("SFIN"): return Find;
    case CodeOf("SMID"): return Middle;
    case CodeOf("SLEF"): case CodeOf("SRIG"): return LeftOrRight;
    case CodeOf("SCAT"): case CodeOf("+S"): return Concatenate;
    case CodeOf("SWAP"): return Swap;
    case CodeOf("SREP"): return Replace;
    case CodeOf("SSET"): return SetByte;
    case CodeOf("SGET"): return GetByte;
    case CodeOf("SRFI"): return FindCharacter;
    case CodeOf("RRF"): return RandomInRange;
    case CodeOf("CHR"): return Character;
    case CodeOf("SACL"): return NumberedText;
    default: return nullptr;
    }
    // clang-format on
}

}  // namespace

std::span<const CommandCode> VariableCommands::Codes() const { return kCodes; }

CommandResult VariableCommands::Run(GameCommand& command) {
    const Body body = BodyOf(command.code);
    if (!body) return CommandResult::NotAnswered;
    // Every command names its destination first ("[]=" through the variable it names);
    // without one it does nothing.
    std::string dest;
    // EndStep is returned whether or not a name was read, so a command without a destination is
    // still consumed.
    const bool named = command.code == CodeOf("[]=") ? command.args.ReadStringArgVar(dest)
                                                     : command.args.ReadStringArg(dest);
    if (named) body(variables_, command.code, dest, command.args);
    return CommandResult::EndStep;
}
