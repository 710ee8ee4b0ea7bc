#pragma once
// Index checks shared by the world commands: a single index outside its table makes a
// command do nothing; a range is clipped to its table (a lower end below 0 starts at 0).

#include <algorithm>
#include <cstdint>

#include "engine/script/tag_arguments.h"

inline bool InTable(int32_t index, int32_t size) { return index >= 0 && index < size; }

template <typename Visit>
void ForEachIndex(const IndexRange& range, int32_t size, Visit visit) {
    for (int32_t i = std::max(range.from, 0), end = std::min(range.to, size); i < end; ++i) visit(i);
}
