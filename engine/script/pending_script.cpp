#include "engine/script/pending_script.h"

#include <algorithm>
#include <cstring>

void PendingScript::Assign(std::string_view text) {
    // The text may be a view into this buffer; copy before replacing.
    std::string copy(text);
    buffer_.swap(copy);
    start_ = 0;
}

void PendingScript::Append(std::string_view text) {
    // Drop the consumed front once it is half the buffer, so a script that is consumed and
    // appended to for ever keeps a bounded size.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        std::string rest(View());
        rest.append(text);
        buffer_.swap(rest);
        start_ = 0;
        return;
    }
    buffer_.append(text);
}

void PendingScript::Prepend(std::string_view text) {
    if (text.empty()) return;
    if (text.size() <= start_) {
        start_ -= text.size();
        std::memmove(buffer_.data() + start_, text.data(), text.size());
        return;
    }
    // Leave room in front so that repeated prepends stay linear.
    const size_t room = std::max<size_t>(text.size(), 256);
    std::string grown(room, '\0');
    grown.append(text);
    grown.append(View());
    buffer_.swap(grown);
    start_ = room;
}

void PendingScript::Consume(size_t n) { start_ = std::min(buffer_.size(), start_ + n); }

void PendingScript::Clear() {
    buffer_.clear();
    start_ = 0;
}
