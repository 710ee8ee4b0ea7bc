#pragma once
// The audio log of a test process: KOV_AUDIO_LOG is set before main, to a file of this
// process, so every audio call of every test writes there. A watch reads the lines written
// after it was made, without their time stamps, and waits for one with a deadline.

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/audio_log.h"

inline const std::string& AudioLogPath() {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string p = std::string(tmp && *tmp ? tmp : "/tmp") + "/kov-audio-test-" + std::to_string(getpid()) +
                        ".log";
        setenv("KOV_AUDIO_LOG", p.c_str(), 1);
        return p;
    }();
    return path;
}

// Set before any test runs.
inline const bool kAudioLogSet = !AudioLogPath().empty();

class AudioLogWatch {
public:
    AudioLogWatch() : start_((TouchAudioLog(), AllLines().size())) {}

    // The events written since the watch was made ("ds play 3 0 0"), in order.
    std::vector<std::string> Lines() const {
        std::vector<std::string> all = AllLines();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(start_, all.size())), all.end());
    }
    // True when an event starting with prefix was written, waiting up to seconds for it.
    bool WaitFor(const std::string& prefix, double seconds = 10.0) const {
        for (int waited = 0; waited <= static_cast<int>(seconds * 100); ++waited) {
            if (Has(prefix)) return true;
            usleep(10000);
        }
        return false;
    }
    bool Has(const std::string& prefix) const { return Count(prefix) > 0; }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : Lines()) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

private:
    static std::vector<std::string> AllLines() {
        std::vector<std::string> lines;
        std::ifstream in(AudioLogPath());
        std::string line;
        while (std::getline(in, line)) {
            const size_t blank = line.find(' ');
            lines.push_back(blank == std::string::npos ? line : line.substr(blank + 1));
        }
        return lines;
    }

    size_t start_;
};
