/*
 * Turns the lines a user types at the terminal into choice, overwrite and folder answers, and
 * turns code page 932 dialog text into terminal text. Choice texts and install folders are
 * compared and stored in code page 932, so typed UTF-8 is converted before it is matched or kept.
 * ParseFolderAnswer runs its checks in a fixed order: emptiness, control characters, code page 932
 * conversion, host path mapping, drive letter, drive mapping, and only then separator
 * normalization. ReadAnswerLine supplies the lines the other parsers take.
 */
#include "setup/answers.h"

#include <cctype>
#include <charconv>

#include "platform/host_path.h"
#include "platform/text_coding.h"

namespace {

// FolderAnswerPath matches this as a prefix that must be followed by a blank or by nothing.
constexpr std::string_view kFolderWord = "folder";

// The first NUL byte or other control character of text, or none.
std::optional<unsigned char> FindControlCharacter(std::string_view text) {
    // Bytes 0x80 and up pass, so UTF-8 multi-byte characters are never reported; tab (0x09) counts
    // as a control character.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return byte;
    }
    return std::nullopt;
}

// path with each run of "/" and "\" as one "\" and a closing "\" (code page 932, so a
// double-byte character's trail byte 0x5C is left alone).
std::string WithSingleBackslashes(std::string_view path) {
    std::string out;
    bool afterSeparator = false;
    // Stepping by Cp932CharLength keeps a lead and trail byte together, so a trail byte 0x5C is
    // copied as part of its character instead of being taken as a separator.
    for (size_t i = 0; i < path.size();) {
        const size_t length = Cp932CharLength(path, i);
        const bool separator = length == 1 && (path[i] == '\\' || path[i] == '/');
        if (!separator) {
            out.append(path.substr(i, length));
        } else if (!afterSeparator) {
            out += '\\';
        }
        // Only the first separator of a run is written. For example, "C:/Games//x" gives
        // "C:\Games\x\", and an empty path gives "\".
        afterSeparator = separator;
        i += length;
    }
    // A path that already ends in a separator got its single "\" in the loop.
    if (!afterSeparator) out += '\\';
    return out;
}

}  // namespace

// Digit strings are capped at 9 digits, so from_chars always parses the whole string within int
// range. For example, with 3 choices, "2" selects index 1, while "0" or "7" runs with index -1.
// Text matching comes before the fixed words, so a choice whose text is "cancel" is selected
// rather than cancelling. A string such as "+1" or " 1" is not a number. If the answer cannot be
// converted to code page 932, only the fixed words can match.
std::optional<ChoiceAnswer> ParseChoiceAnswer(std::string_view answer, const std::vector<std::string>& choices) {
    const bool isNumber = !answer.empty() && answer.size() <= 9 &&
                          answer.find_first_not_of("0123456789") == std::string_view::npos;
    if (isNumber) {
        int number = 0;
        std::from_chars(answer.data(), answer.data() + answer.size(), number);
        const bool listed = number >= 1 && number <= static_cast<int>(choices.size());
        return ChoiceAnswer{ChoiceAnswer::Kind::Run, listed ? number - 1 : -1};
    }
    std::string text;
    if (Utf8ToCp932(answer, text)) {
        for (size_t i = 0; i < choices.size(); ++i) {
            if (choices[i] == text) return ChoiceAnswer{ChoiceAnswer::Kind::Run, static_cast<int>(i)};
        }
    }
    if (answer == "ok") return ChoiceAnswer{ChoiceAnswer::Kind::Run, -1};
    if (answer == "cancel") return ChoiceAnswer{ChoiceAnswer::Kind::Cancel, -1};
    if (answer == "about") return ChoiceAnswer{ChoiceAnswer::Kind::About, -1};
    return std::nullopt;
}

// The match is exact and case-sensitive; "OK" is not taken.
std::optional<OverwriteAnswer> ParseOverwriteAnswer(std::string_view answer) {
    if (answer == "ok") return OverwriteAnswer::Ok;
    if (answer == "skip") return OverwriteAnswer::Skip;
    if (answer == "cancel") return OverwriteAnswer::Cancel;
    return std::nullopt;
}

// The result views into answer, so answer must outlive it. For example, "folders" gives none,
// "folder" gives "", and "folder  C:\x " gives "C:\x".
std::optional<std::string_view> FolderAnswerPath(std::string_view answer) {
    if (answer.substr(0, kFolderWord.size()) != kFolderWord) return std::nullopt;
    std::string_view path = answer.substr(kFolderWord.size());
    if (!path.empty() && path.front() != ' ') return std::nullopt;
    // A folder name cannot begin or end with a blank, so blanks there are only spacing.
    while (!path.empty() && path.front() == ' ') path.remove_prefix(1);
    while (!path.empty() && path.back() == ' ') path.remove_suffix(1);
    return path;
}

bool ParseFolderAnswer(std::string_view typed, std::string& folder, std::string& refusal) {
    if (typed.empty()) {
        refusal = "no folder was given";
        return false;
    }
    // Checked before conversion, so the refusal names the byte as typed. "0x%02X" needs 5 of the 8
    // bytes.
    if (const std::optional<unsigned char> control = FindControlCharacter(typed)) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", *control);
        refusal = *control == 0 ? std::string("the folder holds a NUL byte")
                                : std::string("the folder holds the control character ") + code;
        return false;
    }
    std::string cp932;
    if (!Utf8ToCp932(typed, cp932)) {
        refusal = "the folder has characters that code page 932 cannot write";
        return false;
    }
    // For a host path, the converted text is replaced by the drive form that ProgramPathFromHost
    // derives from the UTF-8 text. An empty result means that no drive maps it.
    if (typed.front() == '/') {
        cp932 = ProgramPathFromHost(std::string(typed));
        if (cp932.empty()) {
            refusal = "no drive letter stands for a folder holding " + std::string(typed);
            return false;
        }
    }
    // A drive needs a separator after the colon, so "C:" and "C:Games" are refused.
    if (!HasDriveLetter(cp932) || cp932.size() < 3 || (cp932[2] != '\\' && cp932[2] != '/')) {
        refusal = "the folder needs a drive letter (as in C:\\Moonwhistle\\) or must be a host path starting with /";
        return false;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(cp932[0])));
    if (DriveFolder(letter).empty()) {
        refusal = std::string("drive ") + letter + ": stands for no folder (KOV_DRIVE_" + letter + " can name one)";
        return false;
    }
    // folder is written only here, after every check has passed. The drive letter is upper-cased
    // after normalization, so "c:/games" becomes "C:\games\".
    folder = WithSingleBackslashes(cp932);
    folder[0] = letter;
    return true;
}

std::string DisplayText(std::string_view cp932) {
    std::string text = Cp932ToUtf8Lossy(cp932);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The "\r" of a "\r\n" pair is dropped and a lone "\r" becomes "\n". For example,
        // "a\r\nb\rc" gives "a\nb\nc".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\r' ? '\n' : text[i];
    }
    return out;
}

bool ReadAnswerLine(FILE* in, std::string& line) {
    line.clear();
    if (in == nullptr) return false;
    int c = 0;
    bool any = false;
    // any becomes true as soon as one byte is read. An empty line ("\n" alone) returns true with
    // an empty line, a last line without "\n" still returns true, and only a read that gets no
    // byte returns false.
    while ((c = std::fgetc(in)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    // Only one trailing "\r" is removed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}
