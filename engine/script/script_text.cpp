/*
 * Steps through code page 932 text one character at a time, so that upper-casing and searching
 * never treat a trail byte as a character of its own. Two stepping rules exist side by side.
 * ScriptCharLength counts two bytes only for a legal pair, while searches and upper-casing count a
 * lead byte and any non-NUL byte after it as one character.
 */
#include "engine/script/script_text.h"

#include "platform/text_coding.h"

namespace {

// Steps over one character for searches: a lead byte with a non-NUL byte after it is two.
size_t SearchStep(std::string_view text, size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (IsCp932LeadByte(lead) && pos + 1 < text.size() && text[pos + 1] != '\0') return 2;
    return 1;
}

}  // namespace

bool IsCp932DoubleByte(unsigned char lead, unsigned char trail) {
    return IsCp932LeadByte(lead) && ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC));
}

size_t ScriptCharLength(std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    if (pos + 1 < text.size() &&
        IsCp932DoubleByte(static_cast<unsigned char>(text[pos]), static_cast<unsigned char>(text[pos + 1]))) {
        return 2;
    }
    return 1;
}

void UpperCaseSingleByte(std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const size_t step = SearchStep(text, i);
        // A byte in a-z that follows a lead byte is stepped over with it, so it is never
        // upper-cased.
        if (step == 1 && text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
        i += step;
    }
}

size_t FindByCharacters(std::string_view text, std::string_view needle, size_t from) {
    // An empty needle matches at from whenever from is within the text, including exactly at its
    // end.
    if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
    for (size_t i = from; i < text.size(); i += SearchStep(text, i)) {
        // compare clamps the length at the end of the text, so a partial match at the tail never
        // equals the needle.
        if (text.compare(i, needle.size(), needle) == 0) return i;
    }
    return std::string_view::npos;
}
