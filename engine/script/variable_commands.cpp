// The variable and string commands of the script engine.

#include <algorithm>
#include <cstdio>

#include "engine/script/integer_operator.h"
#include "engine/script/script_engine.h"
#include "engine/script/script_numbers.h"
#include "engine/script/script_text.h"
#include "platform/crt_rand.h"

namespace {

int32_t Length(const std::string& s) { return static_cast<int32_t>(std::min<size_t>(s.size(), INT32_MAX)); }

int32_t Offset(size_t found) { return found == std::string::npos ? -1 : static_cast<int32_t>(found); }

// Every occurrence of from replaced by to, left to right, by characters.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    std::string out;
    size_t start = 0;
    for (size_t found = FindByCharacters(text, from); found != std::string::npos;
         found = FindByCharacters(text, from, start)) {
        out.append(text, start, found - start);
        out += to;
        start = found + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

}  // namespace

void ScriptEngine::RunVariableCommand(CommandCode code, ArgumentCursor& args) {
    switch (code) {
    case CodeOf("="):
    case CodeOf("[]="):
        AssignCommand(code, args);
        return;
    case CodeOf("+"):
    case CodeOf("-"):
        SumCommand(code, args);
        return;
    case CodeOf("+F"):
    case CodeOf("-F"):
        FloatSumCommand(code, args);
        return;
    default:
        break;
    }

    std::string dest;
    if (!args.ReadStringArg(dest)) return;
    std::string s;
    std::string t;
    int32_t n = 0;
    switch (code) {
    case CodeOf("=[]"):
        args.ReadStringArgVar(s);
        GetStr(s, t);
        SetStr(dest, t);
        return;
    case CodeOf("ASC"):
        args.ReadStringArgVar(s);
        SetInt(dest, s.empty() ? 0 : static_cast<signed char>(s[0]));
        return;
    case CodeOf("SLEN"):
        args.ReadStringArgVar(s);
        SetInt(dest, Length(s));
        return;
    case CodeOf("SFIN"):
        args.ReadStringArgVar(s);
        args.ReadStringArgVar(t);
        SetInt(dest, Offset(FindByCharacters(s, t)));
        return;
    case CodeOf("SMID"): {
        int32_t start = 0;
        int32_t count = -1;
        args.ReadStringArgVar(s);
        args.ReadIntArgVar(start);
        args.ReadIntArgVar(count);
        start = std::clamp(start, 0, Length(s));
        const size_t take = count < 0 ? std::string::npos : static_cast<size_t>(count);
        SetStr(dest, std::string_view(s).substr(static_cast<size_t>(start), take));
        return;
    }
    case CodeOf("SLEF"):
    case CodeOf("SRIG"): {
        args.ReadStringArgVar(s);
        args.ReadIntArgVar(n);
        const size_t take = static_cast<size_t>(std::clamp(n, 0, Length(s)));
        const std::string_view view(s);
        SetStr(dest, code == CodeOf("SLEF") ? view.substr(0, take) : view.substr(view.size() - take));
        return;
    }
    case CodeOf("SCAT"):
    case CodeOf("+S"):
        while (args.ReadStringArgVar(t)) s += t;
        SetStr(dest, s);
        return;
    case CodeOf("SWAP"): {
        std::string other;
        args.ReadStringArg(other);
        GetStr(dest, s);
        GetStr(other, t);
        SetStr(dest, t);
        SetStr(other, s);
        return;
    }
    case CodeOf("SREP"): {
        std::string from;
        std::string to;
        GetStr(dest, s);
        args.ReadStringArgVar(from);
        args.ReadStringArgVar(to);
        SetStr(dest, ReplaceAll(s, from, to));
        return;
    }
    case CodeOf("SSET"):
        GetStr(dest, s);
        args.ReadIntArgVar(n);
        args.ReadStringArgVar(t);
        if (n >= 0 && n < Length(s)) {
            s[static_cast<size_t>(n)] = t.empty() ? '\0' : t[0];
            SetStr(dest, s);
        }
        return;
    case CodeOf("SGET"):
        args.ReadStringArgVar(s);
        args.ReadIntArgVar(n);
        // A negative index reads the first byte; an empty text has none to read.
        if (n >= Length(s)) SetStr(dest, "");
        else SetStr(dest, std::string_view(s).substr(n < 0 ? 0 : static_cast<size_t>(n), 1));
        return;
    case CodeOf("SRFI"):
        args.ReadStringArgVar(s);
        args.ReadStringArgVar(t);
        SetInt(dest, t.empty() ? -1 : Offset(FindByCharacters(s, std::string_view(t).substr(0, 1))));
        return;
    case CodeOf("RRF"): {
        IndexRange range;
        args.ReadRangeArgVar(range);
        const uint32_t span = static_cast<uint32_t>(range.to) - static_cast<uint32_t>(range.from);
        const int32_t scaled = static_cast<int32_t>(static_cast<uint32_t>(CrtRand()) * span) >> 15;
        SetInt(dest, static_cast<int32_t>(static_cast<uint32_t>(range.from) + static_cast<uint32_t>(scaled)));
        return;
    }
    case CodeOf("CHR"):
        args.ReadIntArgVar(n);
        SetStr(dest, std::string(1, static_cast<char>(n & 0xFF)));
        return;
    case CodeOf("SACL"): {
        // The first argument is the number of the variable SACLnn.
        ReadIntValue(dest, n);
        args.ReadStringArg(t);
        char name[24];
        std::snprintf(name, sizeof name, "SACL%02d", n);
        SetStr(name, t);
        return;
    }
    default:
        return;
    }
}

// "=" and "[]=": dest a [op b [c]]; "[]=" takes its destination from the variable it names.
void ScriptEngine::AssignCommand(CommandCode code, ArgumentCursor& args) {
    std::string dest;
    if (code == CodeOf("[]=") ? !args.ReadStringArgVar(dest) : !args.ReadStringArg(dest)) return;
    std::string a;
    std::string op;
    args.ReadStringArgVar(a);
    if (!args.ReadStringArgVar(op)) {
        SetStr(dest, a);
        return;
    }
    int32_t x = 0;
    std::string first;
    size_t pos = 0;
    if (NextToken(a, pos, first)) ReadIntValue(first, x);
    int32_t b = 0;
    int32_t c = 0;
    args.ReadIntArgVar(b);
    args.ReadIntArgVar(c);
    int32_t result = 0;
    if (IntegerOperator(op, x, b, c, result)) SetInt(dest, result);
}

// "+" and "-": the sum or difference of the integers that follow.
void ScriptEngine::SumCommand(CommandCode code, ArgumentCursor& args) {
    std::string dest;
    if (!args.ReadStringArg(dest)) return;
    uint32_t total = 0;
    bool first = true;
    for (int32_t value = 0; args.ReadIntArgVar(value); value = 0) {
        total = (code == CodeOf("+") || first) ? total + static_cast<uint32_t>(value)
                                               : total - static_cast<uint32_t>(value);
        first = false;
    }
    SetInt(dest, static_cast<int32_t>(total));
}

// "+F" and "-F": as "+" and "-" in double precision, stored as "%f" text.
void ScriptEngine::FloatSumCommand(CommandCode code, ArgumentCursor& args) {
    std::string dest;
    if (!args.ReadStringArg(dest)) return;
    double total = 0.0;
    bool first = true;
    std::string token;
    while (args.ReadStringArgVar(token)) {
        double value = 0.0;
        size_t pos = 0;
        ReadFloatValue(token, pos, value);
        total = (code == CodeOf("+F") || first) ? total + value : total - value;
        first = false;
    }
    SetStr(dest, FormatFloat(total));
}
