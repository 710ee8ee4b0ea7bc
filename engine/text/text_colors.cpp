/*
 * Reads a colour text with sscanf; pairs it cannot read stay 0 and each value is masked to one
 * byte.
 */
#include "engine/text/text_colors.h"

#include <cstdio>
#include <string>

Color8888 ParseColorText(std::string_view text) {
    const std::string word(text);
    unsigned int red = 0, green = 0, blue = 0, alpha = 0;
    std::sscanf(word.c_str(), "%02X%02X%02X%02X", &red, &green, &blue, &alpha);
    return Color8888(red & 0xFF, green & 0xFF, blue & 0xFF, alpha & 0xFF);
}
