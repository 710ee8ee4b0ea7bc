#pragma once
// Readers of a tag's argument text. Each starts at a position, skips blanks (tab, LF, CR,
// space) and leaves the position after what it read; a reader that finds nothing leaves
// the caller's value as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/script/script_variables.h"

// A double- or single-quoted text (quotes removed; may be empty; an unclosed quote runs to
// the end) or a bare word up to NUL or a blank. False when there is neither.
bool NextToken(std::string_view text, size_t& pos, std::string& out);

// The word reader of the core tags: a double-quoted text or a word up to white space, at
// most 255 bytes; single quotes are ordinary characters. False when there is no word.
bool ReadWord(std::string_view text, size_t& pos, std::string& out);

// A pair of indexes {from, to}, to exclusive.
struct IndexRange {
    int32_t from = 0;
    int32_t to = 0;
};

// The command dispatcher's argument cursor over one tag's argument text. The ...Var
// readers take the value from the variable the token names when it exists.
class ArgumentCursor {
public:
    ArgumentCursor(std::string_view arguments, ScriptVariables& variables) : text_(arguments), variables_(variables) {}

    bool ReadStringArg(std::string& out);
    // "%i" of a token; a token that is no number leaves out and still gives true.
    bool ReadIntArg(int32_t& out);
    // Up to 127 characters of + - . 0-9 D E d e, by atof; false when the first is none.
    bool ReadFloatArg(double& out);
    // "a..b" gives {a, b}; "a" gives {a, a + 1}.
    bool ReadRangeArg(IndexRange& out);

    bool ReadStringArgVar(std::string& out);
    bool ReadIntArgVar(int32_t& out);
    bool ReadFloatArgVar(double& out);
    bool ReadRangeArgVar(IndexRange& out);

    // The rest of the argument text from the cursor on (for commands that take it whole).
    std::string_view Rest() const { return text_.substr(pos_); }

private:
    // The token, or the text of the variable it names.
    bool ReadVarOrToken(std::string& out);
    // Into token_: the token, or the first token of the variable it names.
    bool ReadVarFirstToken();

    std::string_view text_;
    size_t pos_ = 0;
    ScriptVariables& variables_;
    std::string token_;
};

// Reader steps on a text of their own, shared by the cursor and the variable readers.
void ReadIntValue(std::string_view token, int32_t& out);
bool ReadFloatValue(std::string_view text, size_t& pos, double& out);
void ReadRangeValue(std::string_view token, IndexRange& out);
