/*
 * Register keeps entries_ sorted by code, so Find needs only one lower_bound search to answer a
 * lookup.
 */
#include "engine/script/command_table.h"

#include <algorithm>

namespace {

bool CodeBelow(const std::pair<CommandCode, CommandFamily*>& entry, CommandCode code) { return entry.first < code; }

}  // namespace

void CommandTable::Register(CommandFamily& family) {
    // The family is listed even when every one of its codes is already taken.
    families_.push_back(&family);
    for (CommandCode code : family.Codes()) {
        const auto at = std::lower_bound(entries_.begin(), entries_.end(), code, CodeBelow);
        // Inserting at the lower_bound position keeps entries_ sorted for Find; an equal code
        // found there is left as it is.
        if (at == entries_.end() || at->first != code) entries_.insert(at, {code, &family});
    }
}

CommandFamily* CommandTable::Find(CommandCode code) const {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), code, CodeBelow);
    return at != entries_.end() && at->first == code ? at->second : nullptr;
}
