#pragma once
// Colour texts of the formatting tags: up to eight hexadecimal digits read as red, green,
// blue and alpha pairs ("%02X%02X%02X%02X"); missing pairs are 0, so "FFFFFF" is white with
// alpha 0.

#include <string_view>

#include "media/color.h"

Color8888 ParseColorText(std::string_view text);
