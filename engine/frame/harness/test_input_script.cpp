/*
 * Turns the harness script text into TestInputLine records. ParseTestInput cuts the text into
 * lines and drops a leading UTF-8 byte order mark and each line's trailing CR. SplitWords gives
 * each line's words, ReadFrame reads the first word as an absolute or "+N" frame, and ReadVerb
 * fills the verb and its arguments. Across lines the parser keeps the last absolute frame, the
 * last relative frame since the latest settle, and that settle's index, which it stores in each
 * line. The first bad line stops the parse with an error that names its line number.
 */
#include "engine/frame/harness/test_input_script.h"

#include <cerrno>
#include <cstdlib>

#include "platform/text_coding.h"

namespace {

// Largest frame accepted, for an absolute frame and for the N of "+N" alike.
constexpr int64_t kLastFrame = 1'000'000'000;
// Coordinates run from -32767 to 32767, so ReadCoordinate's cast to int cannot lose the value.
constexpr int kCoordinateLimit = 32767;
constexpr int kWheelLimit = 1000;
// Largest settle MAX; the smallest is 1.
constexpr int64_t kSettleLimit = 10'000'000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words of a line up to a comment; rest receives the text after the second word as it
// stands (for script).
std::vector<std::string_view> SplitWords(std::string_view line, std::string_view& rest) {
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        if (pos == line.size()) break;
        // Rest is taken when a third word begins, before the '#' test, so "5 script # note" gives
        // the script text "# note". It is the raw remainder with trailing blanks kept, and it
        // stays as passed when the line has fewer than three words.
        if (words.size() == 2) rest = line.substr(pos);
        // '#' starts a comment only at the start of a word, so "a#b" stays one word.
        if (line[pos] == '#') break;
        const size_t start = pos;
        while (pos < line.size() && !IsBlank(line[pos])) ++pos;
        words.push_back(line.substr(start, pos - start));
    }
    return words;
}

bool ReadNumber(std::string_view word, int64_t low, int64_t high, int64_t& out) {
    const std::string text(word);
    // Only a digit or '-' may lead, which rejects a leading blank or '+' that strtoll would skip
    // or accept; ReadFrame strips the '+' of "+N" before calling this.
    if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // An end short of the terminator rejects trailing text, as in "12x", or "-" alone, where
    // nothing is read; errno catches values past long long, and then the range applies.
    if (*end != '\0' || errno != 0 || value < low || value > high) return false;
    out = value;
    return true;
}

bool ReadCoordinate(std::string_view word, int& out) {
    int64_t value = 0;
    if (!ReadNumber(word, -kCoordinateLimit, kCoordinateLimit, value)) return false;
    out = static_cast<int>(value);
    return true;
}

bool ReadButton(std::string_view word, SyntheticButton& out) {
    if (word == "left") out = SyntheticButton::Left;
    else if (word == "right") out = SyntheticButton::Right;
    else if (word == "middle") out = SyntheticButton::Middle;
    else return false;
    return true;
}

// The words from first to last joined by single blanks ("Left Ctrl").
std::string JoinWords(const std::vector<std::string_view>& words, size_t first, size_t last) {
    std::string joined;
    for (size_t i = first; i < last; ++i) {
        if (!joined.empty()) joined += ' ';
        joined += words[i];
    }
    return joined;
}

bool ReadKey(const std::string& name, TestInputLine& line, std::string& problem) {
    // A negative scan code is taken as an unknown name.
    line.number = KeyScancodeFromName(name);
    if (line.number >= 0) return true;
    problem = "\"" + name + "\" is not an SDL key name";
    return false;
}

// The verb and its arguments (words[1] on); false with the problem.
bool ReadVerb(const std::vector<std::string_view>& words, std::string_view rest, TestInputLine& line,
              std::string& problem) {
    const std::string_view verb = words[1];
    const size_t n = words.size();
    // Sets the problem and returns false, so each branch can return it directly.
    const auto usage = [&problem](const char* form) {
        problem = std::string("expected ") + form;
        return false;
    };
    if (verb == "move") {
        line.verb = TestVerb::Move;
        if (n != 4 || !ReadCoordinate(words[2], line.x) || !ReadCoordinate(words[3], line.y)) return usage("move X Y");
    } else if (verb == "down" || verb == "up") {
        line.verb = verb == "down" ? TestVerb::Down : TestVerb::Up;
        if (n != 3 || !ReadButton(words[2], line.button)) return usage("down|up left|right|middle");
    } else if (verb == "click") {
        line.verb = TestVerb::Click;
        if (n != 5 || !ReadButton(words[2], line.button) || !ReadCoordinate(words[3], line.x) ||
            !ReadCoordinate(words[4], line.y)) {
            return usage("click left|right|middle X Y");
        }
    } else if (verb == "wheel") {
        line.verb = TestVerb::Wheel;
        if (n != 3 || !ReadNumber(words[2], -kWheelLimit, kWheelLimit, line.number) || line.number == 0) {
            return usage("wheel N, N a signed number of notches, not 0");
        }
    } else if (verb == "key") {
        // NAME may hold blanks, so the last word is the direction and the words between are
        // joined: "5 key Left Ctrl down" gives n = 5 and the name "Left Ctrl".
        if (n < 4 || (words[n - 1] != "down" && words[n - 1] != "up")) return usage("key NAME down|up");
        line.verb = words[n - 1] == "down" ? TestVerb::KeyDown : TestVerb::KeyUp;
        return ReadKey(JoinWords(words, 2, n - 1), line, problem);
    } else if (verb == "tap") {
        line.verb = TestVerb::Tap;
        if (n < 3) return usage("tap NAME");
        return ReadKey(JoinWords(words, 2, n), line, problem);
    } else if (verb == "script") {
        line.verb = TestVerb::Script;
        if (rest.empty()) return usage("script TEXT");
        if (!Utf8ToCp932(rest, line.text)) {
            problem = "the script text is not UTF-8 that code page 932 can hold";
            return false;
        }
    } else if (verb == "shot" || verb == "vars") {
        line.verb = verb == "shot" ? TestVerb::Shot : TestVerb::Vars;
        if (n != 3) return usage(verb == "shot" ? "shot FILE" : "vars FILE");
        // The file name is kept as written, with no code page conversion.
        line.text = words[2];
    } else if (verb == "lose") {
        line.verb = TestVerb::Lose;
        if (n != 2) return usage("lose alone");
    } else if (verb == "quit") {
        line.verb = TestVerb::Quit;
        if (n != 2) return usage("quit alone");
    } else if (verb == "settle") {
        line.verb = TestVerb::Settle;
        line.number = kDefaultSettleFrames;
        if (n > 3 || (n == 3 && !ReadNumber(words[2], 1, kSettleLimit, line.number))) {
            return usage("settle [MAX], MAX a number of frames from 1");
        }
    } else {
        problem = "unknown verb \"" + std::string(verb) + "\"";
        return false;
    }
    return true;
}

bool ReadFrame(std::string_view word, TestInputLine& line) {
    line.relative = !word.empty() && word[0] == '+';
    if (line.relative) word.remove_prefix(1);
    // The '-' test rejects "-0" and "+-0", which ReadNumber alone would accept as 0.
    return !word.empty() && word[0] != '-' && ReadNumber(word, 0, kLastFrame, line.frame);
}

}  // namespace

bool IsInputVerb(TestVerb verb) {
    switch (verb) {
    case TestVerb::Shot:
    case TestVerb::Vars:
    case TestVerb::Lose:
    case TestVerb::Quit:
    case TestVerb::Settle: return false;
    default: return true;
    }
}

bool ParseTestInput(std::string_view text, std::vector<TestInputLine>& lines, std::string& error) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    lines.clear();
    bool settleAbove = false;
    size_t lastSettle = 0;
    int64_t lastAbsolute = 0, lastRelative = 0;
    int lineNumber = 0;
    size_t pos = 0;
    // A last line without '\n' still ends at text.size(), and a final '\n' leaves pos at the end,
    // so no empty line follows it.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        std::string_view rest;
        const std::vector<std::string_view> words = SplitWords(raw, rest);
        // Blank and comment-only lines are skipped but still counted, so error line numbers match
        // the file.
        if (words.empty()) continue;
        TestInputLine line;
        line.lineNumber = lineNumber;
        std::string problem;
        if (!ReadFrame(words[0], line)) {
            problem = "\"" + std::string(words[0]) + "\" is not a frame (a number from 0, or +N after a settle)";
        } else if (words.size() < 2) {
            problem = "a verb is missing";
        } else if (ReadVerb(words, rest, line, problem)) {
            // Absolute and relative frames are checked in separate chains. After "10 settle" and
            // "+30 tap Return", the line "20 move 0 0" passes because 20 is compared with 10, not
            // with 30.
            int64_t& last = line.relative ? lastRelative : lastAbsolute;
            if (line.relative && !settleAbove) {
                problem = "+N counts from a settle, and there is none above";
            } else if (line.relative && line.frame == 0 && IsInputVerb(line.verb)) {
                // Only input verbs are refused at +0; output verbs may stand there.
                problem = "input at +0 would come before the settle's own frame; use +1";
            } else if (line.frame < last) {
                problem = "frame " + std::to_string(line.frame) + " comes before the frame of the line above";
            } else {
                last = line.frame;
            }
        }
        if (!problem.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        // The index of the latest settle above, or 0 when there is none. A settle line gets the
        // settle before it, because lastSettle changes only below.
        line.settle = lastSettle;
        if (line.verb == TestVerb::Settle) {
            settleAbove = true;
            lastSettle = lines.size();
            // The relative chain restarts, so "+N" lines after a new settle may be smaller than
            // those after the previous one.
            lastRelative = 0;
        }
        lines.push_back(std::move(line));
    }
    return true;
}
