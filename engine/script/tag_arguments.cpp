/*
 * Splits a tag's argument text into strings, integers, floats and index ranges. NextToken and
 * ReadWord are two word readers: NextToken stops at script blanks and honours both quote kinds,
 * while ReadWord stops at C white space, honours only double quotes and caps a word at 255 bytes.
 * ReadIntValue, ReadFloatValue and ReadRangeValue convert a token. ArgumentCursor chains these
 * over one argument text by advancing pos_, and its ...Var forms first look the token up as a
 * variable through ScriptVariables.
 */
#include "engine/script/tag_arguments.h"

#include <algorithm>

#include "engine/script/script_numbers.h"
#include "engine/script/script_text.h"
#include "platform/crt_numbers.h"

namespace {

// A longer bare word is split, and the next call reads the rest; a longer quoted word loses its
// excess.
constexpr size_t kMaxWordBytes = 255;
// Float characters past this count are left for the next reader.
constexpr size_t kMaxFloatChars = 127;

bool IsFloatChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'D' || c == 'E' || c == 'd' || c == 'e';
}

size_t SkipArgumentBlanks(std::string_view text, size_t pos) {
    while (pos < text.size() && IsScriptBlank(text[pos])) ++pos;
    return pos;
}

// The first token of a variable's text.
bool FirstToken(std::string_view text, std::string& out) {
    // Only the first token counts; the rest of the text is ignored.
    size_t pos = 0;
    return NextToken(text, pos, out);
}

}  // namespace

bool NextToken(std::string_view text, size_t& pos, std::string& out) {
    pos = SkipArgumentBlanks(text, pos);
    if (pos >= text.size()) return false;
    const char quote = text[pos];
    if (quote == '"' || quote == '\'') {
        // Only the opening quote closes the text, so 'a"b' reads as a"b.
        const size_t end = text.find(quote, pos + 1);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        out.assign(text.substr(pos + 1, stop - pos - 1));
        // An unclosed quote consumes the rest of the text.
        pos = end == std::string_view::npos ? text.size() : end + 1;
        return true;
    }
    size_t end = pos;
    while (end < text.size() && text[end] != '\0' && !IsScriptBlank(text[end])) ++end;
    // A NUL right at pos gives false even though text remains, and pos stays on it.
    if (end == pos) return false;
    out.assign(text.substr(pos, end - pos));
    pos = end;
    return true;
}

bool ReadWord(std::string_view text, size_t& pos, std::string& out) {
    while (pos < text.size() && IsCrtSpace(text[pos])) ++pos;
    if (pos >= text.size()) return false;
    // Only double quotes group text; a single quote is part of a bare word.
    if (text[pos] == '"') {
        const size_t end = text.find('"', pos + 1);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        out.assign(text.substr(pos + 1, std::min(stop - pos - 1, kMaxWordBytes)));
        // Pos still moves past the closing quote, so text cut at 255 bytes is dropped.
        pos = end == std::string_view::npos ? text.size() : end + 1;
        return true;
    }
    size_t end = pos;
    while (end < text.size() && end - pos < kMaxWordBytes && text[end] != '\0' && !IsCrtSpace(text[end])) ++end;
    if (end == pos) return false;
    out.assign(text.substr(pos, end - pos));
    pos = end;
    return true;
}

void ReadIntValue(std::string_view token, int32_t& out) {
    int32_t value = 0;
    // A token that does not scan leaves out as it was; for example, RF's bound stays 0.
    if (ScanInt(token, value)) out = value;
}

bool ReadFloatValue(std::string_view text, size_t& pos, double& out) {
    pos = SkipArgumentBlanks(text, pos);
    size_t end = pos;
    while (end < text.size() && end - pos < kMaxFloatChars && IsFloatChar(text[end])) ++end;
    if (end == pos) return false;
    // For "1.5e3x" this converts "1.5e3" and leaves pos on the x.
    out = TextToDouble(text.substr(pos, end - pos));
    pos = end;
    return true;
}

void ReadRangeValue(std::string_view token, IndexRange& out) {
    const size_t dots = token.find("..");
    // "3..7" gives {3, 7}; a half that does not scan leaves its field, so "..7" keeps the old
    // from.
    if (dots != std::string_view::npos) {
        ReadIntValue(token.substr(0, dots), out.from);
        ReadIntValue(token.substr(dots + 2), out.to);
        return;
    }
    ReadIntValue(token, out.from);
    // A single index gives {from, from + 1}, summed unsigned so that INT32_MAX wraps to INT32_MIN.
    out.to = static_cast<int32_t>(static_cast<uint32_t>(out.from) + 1u);
}

bool ArgumentCursor::ReadStringArg(std::string& out) { return NextToken(text_, pos_, out); }

bool ArgumentCursor::ReadIntArg(int32_t& out) {
    // The token is consumed and true is returned even when it is no number.
    if (!NextToken(text_, pos_, token_)) return false;
    ReadIntValue(token_, out);
    return true;
}

// Float arguments bypass NextToken, so quotes are not stripped and the float characters are read
// directly.
bool ArgumentCursor::ReadFloatArg(double& out) { return ReadFloatValue(text_, pos_, out); }

bool ArgumentCursor::ReadRangeArg(IndexRange& out) {
    if (!NextToken(text_, pos_, token_)) return false;
    ReadRangeValue(token_, out);
    return true;
}

bool ArgumentCursor::ReadVarOrToken(std::string& out) {
    if (!NextToken(text_, pos_, token_)) return false;
    // With no such variable the literal token is the value, so "score" yields "score".
    if (!variables_.GetStr(token_, out)) out = token_;
    return true;
}

bool ArgumentCursor::ReadStringArgVar(std::string& out) { return ReadVarOrToken(out); }

bool ArgumentCursor::ReadVarFirstToken() {
    if (!NextToken(text_, pos_, token_)) return false;
    std::string text;
    // With no such variable, token_ keeps the literal token and the read succeeds.
    if (!variables_.GetStr(token_, text)) return true;
    // A variable whose text is blank gives false although pos_ has already moved past the token.
    return FirstToken(text, token_);
}

bool ArgumentCursor::ReadIntArgVar(int32_t& out) {
    if (!ReadVarFirstToken()) return false;
    ReadIntValue(token_, out);
    return true;
}

bool ArgumentCursor::ReadFloatArgVar(double& out) {
    if (!ReadVarFirstToken()) return false;
    size_t pos = 0;
    // The float is read from token_ alone, so characters after the number are ignored.
    return ReadFloatValue(token_, pos, out);
}

bool ArgumentCursor::ReadRangeArgVar(IndexRange& out) {
    if (!ReadVarFirstToken()) return false;
    ReadRangeValue(token_, out);
    return true;
}
