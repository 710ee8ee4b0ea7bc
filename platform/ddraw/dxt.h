#pragma once
// Block-compressed pixel formats (DXT1, DXT3, DXT5): 4x4 pixel blocks of 8 or 16 bytes.

#include <cstdint>

#include "platform/win_types.h"

// Bytes of one block of the format, 0 for a format that is not block-compressed.
int DxtBlockBytes(DWORD fourCC);

// Decodes one block into 16 pixels, row by row, each 0xAARRGGBB. The 5-6-5 end colours
// are widened with bit replication and the middle colours and alphas are the integer
// blends of the end values, as display hardware decodes them.
void DecodeDxtBlock(DWORD fourCC, const uint8_t* block, uint32_t argb[16]);
