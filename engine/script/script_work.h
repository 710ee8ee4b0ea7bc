#pragma once
// The text work of one step of the runner: bytes of variables read and written, strings
// built, label text taken, tags read. A step costs one step of credit whatever it is, so a step over
// texts of megabytes costs more: beyond its own share, every kBytesPerStep bytes cost one
// step more, and no step does more than kStepLimit bytes (the operation that would go over
// fails as if its variable were missing or its string too long). So one frame's run stays
// bounded whatever the script does, and ordinary scripts never reach the share. Work done
// outside a step (scene code between runs) is not counted.

#include <cstddef>
#include <cstdint>

class ScriptWork {
public:
    static constexpr size_t kStepShare = size_t{64} << 10;
    static constexpr size_t kBytesPerStep = size_t{4} << 10;
    static constexpr size_t kStepLimit = size_t{8} << 20;
    // Every tag a step reads counts as this much work: a step of a few hundred tags costs
    // nothing more, one of thousands (non-stopping tags that jump back) costs a frame.
    static constexpr size_t kBytesPerTag = 256;
    // A file written or read whole for the script (a saved game) costs this much besides
    // its bytes: its opening and its syncs to the disk cost more than any text work, so a
    // script saving over and over saves about once a frame.
    static constexpr size_t kBytesPerFile = size_t{2} << 20;

    void StartStep() {
        bytes_ = 0;
        counting_ = true;
    }
    // Counts the bytes; false, counting nothing, when they would take the step over its limit.
    bool Take(size_t bytes) {
        if (!counting_) return true;
        if (bytes_ > kStepLimit || bytes > kStepLimit - bytes_) return false;
        bytes_ += bytes;
        return true;
    }
    // Counts bytes the step has done already, whatever the limit.
    void Charge(size_t bytes) {
        if (counting_) bytes_ = bytes > SIZE_MAX - bytes_ ? SIZE_MAX : bytes_ + bytes;
    }
    // The steps of credit the work costs beyond the step itself.
    double ExtraSteps() const {
        return bytes_ <= kStepShare ? 0.0 : static_cast<double>((bytes_ - kStepShare) / kBytesPerStep);
    }

private:
    size_t bytes_ = 0;
    bool counting_ = false;
};
