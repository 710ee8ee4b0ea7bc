// kovtool qsd asm: assembles an install script from text. One statement a line; "name:"
// at the start of a line defines a label; operands are bare words (names), decimal or
// 0x-hexadecimal numbers, and texts in double quotes ("" inside for one quote), UTF-8 in
// the source and code page 932 in the file; ";" starts a comment. A statement starts with
// a keyword that a define line above it binds ("define" is bound from the start) and has
// as many operands as its command reads. ".bytes HEX..." puts raw bytes (for malformed test
// files); a statement followed by a .bytes line takes its remaining operands from there.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file.h"
#include "platform/length_prefixed_string.h"
#include "platform/little_endian.h"
#include "platform/text_coding.h"
#include "setup/command_codes.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/subcommand.h"

namespace {

constexpr const char* kUsage = "  kovtool qsd asm IN.txt OUT.QSD\n";

struct Token {
    bool quoted = false;
    std::string text;  // UTF-8
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits one line into tokens; false with a reason on an unclosed quote.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
        } else if (line[i] == ';') {
            break;
        } else if (line[i] == '"') {
            Token token{true, {}};
            for (++i;; ++i) {
                if (i >= line.size()) {
                    error = "text without its closing quote";
                    return false;
                }
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        token.text += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                token.text += line[i];
            }
            tokens.push_back(std::move(token));
        } else {
            const size_t start = i;
            while (i < line.size() && !IsBlank(line[i]) && line[i] != ';') ++i;
            tokens.push_back(Token{false, std::string(line.substr(start, i - start))});
        }
    }
    return true;
}

// A decimal (-2147483648 to 4294967295) or 0x-hexadecimal (up to 32 bits) number.
std::optional<uint32_t> ParseNumber(std::string_view word) {
    int64_t value = 0;
    const char* end = word.data() + word.size();
    std::from_chars_result result{};
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        result = std::from_chars(word.data() + 2, end, value, 16);
    } else {
        result = std::from_chars(word.data(), end, value, 10);
    }
    if (result.ec != std::errc() || result.ptr != end || value < INT32_MIN || value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(value);
}

bool AppendHexBytes(const std::vector<Token>& tokens, size_t first, std::string& code, std::string& error) {
    std::string digits;
    for (size_t i = first; i < tokens.size(); ++i) digits += tokens[i].text;
    if (digits.size() % 2 != 0) {
        error = ".bytes needs whole bytes";
        return false;
    }
    for (size_t i = 0; i < digits.size(); i += 2) {
        unsigned value = 0;
        const auto result = std::from_chars(digits.data() + i, digits.data() + i + 2, value, 16);
        if (result.ec != std::errc() || result.ptr != digits.data() + i + 2) {
            error = ".bytes takes hexadecimal digits";
            return false;
        }
        code.push_back(static_cast<char>(value));
    }
    return true;
}

// A word that starts like a number must be one.
bool LooksNumeric(std::string_view word) {
    const size_t digit = !word.empty() && word[0] == '-' ? 1 : 0;
    return digit < word.size() && word[digit] >= '0' && word[digit] <= '9';
}

bool AppendOperand(const Token& token, std::string& code, std::string& error) {
    std::string cp932;
    if (!token.quoted && LooksNumeric(token.text)) {
        const std::optional<uint32_t> number = ParseNumber(token.text);
        if (!number) {
            error = token.text + " is no 32-bit number";
            return false;
        }
        code.push_back(1);
        AppendLe32(code, *number);
        return true;
    }
    if (!Utf8ToCp932(token.text, cp932)) {
        error = "\"" + token.text + "\" cannot be written in code page 932";
        return false;
    }
    code.push_back(token.quoted ? 2 : 0);
    AppendLengthPrefixedString(code, cp932);
    return true;
}

struct Label {
    std::string name;  // code page 932
    size_t codeOffset = 0;
};

bool IsBytesDirective(const Token& token) { return !token.quoted && token.text == ".bytes"; }

// One line of the source, cut into tokens.
struct SourceLine {
    size_t number = 0;
    std::vector<Token> tokens;
    bool IsBytes() const { return !tokens.empty() && IsBytesDirective(tokens[0]); }
};

bool IsLabel(const Token& token) { return !token.quoted && token.text.size() > 1 && token.text.back() == ':'; }

// The keywords bound so far, checked against the statements in the order of the lines.
class KeywordCheck {
public:
    KeywordCheck() { keywords_.emplace("define", command_codes::kDefine); }

    // Checks one statement; rawOperandsFollow when its last operands are a .bytes line.
    bool Statement(const std::vector<Token>& statement, bool rawOperandsFollow, std::string& error) {
        const Token& head = statement[0];
        if (head.quoted || LooksNumeric(head.text)) {
            error = "a statement starts with a keyword, not " + (head.quoted ? "\"" + head.text + "\"" : head.text);
            return false;
        }
        const auto it = keywords_.find(head.text);
        if (it == keywords_.end()) {
            error = "unknown keyword " + head.text + " (no define above binds it)";
            return false;
        }
        if (rawOperandsFollow) return true;
        const size_t given = statement.size() - 1;
        if (it->second == command_codes::kDefine) return Define(statement, error);
        const size_t wanted = static_cast<size_t>(StatementOperandCount(it->second));
        if (given != wanted) {
            error = head.text + " takes " + std::to_string(wanted) + (wanted == 1 ? " operand" : " operands") +
                    ", not " + std::to_string(given);
            return false;
        }
        return true;
    }

private:
    bool Define(const std::vector<Token>& statement, std::string& error) {
        std::optional<uint32_t> code;
        if (statement.size() == 3 && !statement[1].quoted && !LooksNumeric(statement[1].text) && !statement[2].quoted) {
            code = ParseNumber(statement[2].text);
        }
        if (!code) {
            error = "define takes a keyword and its code (define NAME NUMBER)";
            return false;
        }
        keywords_[statement[1].text] = *code;
        return true;
    }

    std::unordered_map<std::string, uint32_t> keywords_;
};

// Cuts the source into lines of tokens; false with the line and the reason.
bool ReadLines(std::string_view source, std::vector<SourceLine>& lines, size_t& errorLine, std::string& error) {
    size_t number = 0;
    for (size_t pos = 0; pos <= source.size();) {
        size_t end = source.find('\n', pos);
        if (end == std::string_view::npos) end = source.size();
        SourceLine line;
        line.number = ++number;
        if (!Tokenize(source.substr(pos, end - pos), line.tokens, error)) {
            errorLine = line.number;
            return false;
        }
        lines.push_back(std::move(line));
        if (end == source.size()) break;
        pos = end + 1;
    }
    return true;
}

// Assembles the source into the file's bytes; false with the line and the reason.
bool Assemble(std::string_view source, std::string& out, size_t& errorLine, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadLines(source, lines, errorLine, error)) return false;
    std::vector<Label> labels;
    std::string code;
    KeywordCheck keywords;
    for (size_t i = 0; i < lines.size(); ++i) {
        const SourceLine& line = lines[i];
        errorLine = line.number;
        size_t first = 0;
        if (!line.tokens.empty() && IsLabel(line.tokens[0])) {
            Label label;
            if (!Utf8ToCp932(std::string_view(line.tokens[0].text).substr(0, line.tokens[0].text.size() - 1),
                             label.name)) {
                error = "label cannot be written in code page 932";
                return false;
            }
            for (const Label& other : labels) {
                if (other.name == label.name) {
                    error = "label " + line.tokens[0].text + " defined twice";
                    return false;
                }
            }
            label.codeOffset = code.size();
            labels.push_back(std::move(label));
            first = 1;
        }
        const std::vector<Token> statement(line.tokens.begin() + static_cast<std::ptrdiff_t>(first), line.tokens.end());
        if (statement.empty()) continue;
        if (IsBytesDirective(statement[0])) {
            if (!AppendHexBytes(statement, 1, code, error)) return false;
            continue;
        }
        const bool rawOperandsFollow = i + 1 < lines.size() && lines[i + 1].IsBytes();
        if (!keywords.Statement(statement, rawOperandsFollow, error)) return false;
        for (const Token& token : statement) {
            if (!AppendOperand(token, code, error)) return false;
        }
    }
    // A label's offset counts from four bytes before the first statement.
    out.assign("QSD\0", 4);
    for (const Label& label : labels) {
        AppendLengthPrefixedString(out, label.name);
        AppendLe32(out, static_cast<uint32_t>(label.codeOffset + 4));
    }
    out.push_back(0);
    out += code;
    return true;
}

int AssembleFile(const std::string& inPath, const std::string& outPath) {
    std::string inProgram, outProgram, source, bytes, error;
    if (!ArgumentToCp932(inPath, inProgram) || !ArgumentToCp932(outPath, outProgram)) return kExitFailure;
    if (!ReadWholeFile(inProgram, source)) return ReportFailure(inPath, "cannot be read");
    size_t errorLine = 0;
    if (!Assemble(source, bytes, errorLine, error))
        return ReportFailure(inPath + ":" + std::to_string(errorLine), error);
    SafeFileWriter writer;
    if (!writer.Begin(outProgram) || !writer.Write(bytes.data(), bytes.size()) || !writer.Commit()) {
        return ReportFailure(outPath, "cannot be written");
    }
    return kExitOk;
}

int QsdMain(const std::vector<std::string>& args) {
    if (args.size() == 3 && args[0] == "asm") return AssembleFile(args[1], args[2]);
    return ReportUsage("qsd");
}

}  // namespace

KOVTOOL_SUBCOMMAND("qsd", kUsage, QsdMain);
