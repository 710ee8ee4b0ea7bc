/*
 * Builds lookup sets for the characters that may not begin a line. The constructor walks the
 * chosen list with ScriptCharLength, putting two-byte characters into pairs_ and the rest into
 * single_, so Prohibited is a single bit test.
 */
#include "engine/text/line_start_rules.h"

#include "engine/script/script_text.h"

namespace {

constexpr std::string_view kBase = "!%),.:;?]}｡｣､･ﾞﾟ、。，．・：；？！゛゜ヽヾゝゞ々’”）〕］｝〉》」』】°′″℃￠％‰";
// The engine list is the base list with one more character at its end.
constexpr std::string_view kEngine = "!%),.:;?]}｡｣､･ﾞﾟ、。，．・：；？！゛゜ヽヾゝゞ々’”）〕］｝〉》」』】°′″℃￠％‰…";

size_t PairIndex(std::string_view pair) {
    // Lead byte times 256 plus trail byte: bytes 0x81 and 0x42 give index 0x8142.
    return static_cast<size_t>(static_cast<unsigned char>(pair[0])) << 8 | static_cast<unsigned char>(pair[1]);
}

}  // namespace

std::string_view LineStartListText(LineStartList list) { return list == LineStartList::Engine ? kEngine : kBase; }

LineStartRules::LineStartRules(LineStartList list) {
    const std::string_view text = LineStartListText(list);
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = ScriptCharLength(text, pos);
        if (length == 2) {
            pairs_.set(PairIndex(text.substr(pos, 2)));
        } else {
            single_.set(static_cast<unsigned char>(text[pos]));
        }
        pos += length;
    }
}

bool LineStartRules::Prohibited(std::string_view character) const {
    if (character.empty()) return true;  // found at the start of any list
    if (character.size() == 1) return single_.test(static_cast<unsigned char>(character[0]));
    // A character of three or more bytes is never prohibited.
    return character.size() == 2 && pairs_.test(PairIndex(character));
}
