#pragma once
// WAV files written by Python's wave module (not by us): a sine tone of a frequency, or
// silence, in the sample layout asked for.

#include <cstdlib>
#include <string>

#include "tests/support/test_support.h"

struct ToneWave {
    double seconds = 0.1;
    int rate = 22050;
    int channels = 1;
    int bits = 16;
    double frequency = 440.0;  // 0: silence
};

inline bool WriteWaveFile(const std::string& path, const ToneWave& wave) {
    const std::string script =
        "import math, struct, sys, wave\n"
        "path, seconds, rate, channels, bits, freq = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]),"
        " int(sys.argv[5]), float(sys.argv[6])\n"
        "w = wave.open(path, 'wb')\n"
        "w.setnchannels(channels); w.setsampwidth(bits // 8); w.setframerate(rate)\n"
        "frames = bytearray()\n"
        "for i in range(int(round(seconds * rate))):\n"
        "    v = math.sin(2 * math.pi * freq * i / rate) * 0.5 if freq else 0.0\n"
        "    s = struct.pack('<h', int(v * 32767)) if bits == 16 else struct.pack('B', int(128 + v * 127))\n"
        "    frames += s * channels\n"
        "w.writeframes(bytes(frames)); w.close()\n";
    const ProgramResult r =
        RunProgram({"python3", "-c", script, path, std::to_string(wave.seconds), std::to_string(wave.rate),
                    std::to_string(wave.channels), std::to_string(wave.bits), std::to_string(wave.frequency)});
    return r.exitCode == 0;
}

// The strongest share (0..1) that a frequency has in any 2048-frame window of a raw
// 16-bit stereo 44100 Hz stream, such as SDL's disk audio driver writes; windows of
// near silence count 0. A pure tone of that frequency gives about 1. Measured by Python
// (the Goertzel filter), not by us; -1 when the file cannot be read.
inline double StrongestToneShare(const std::string& rawPath, double frequency) {
    const std::string script = "import math, struct, sys\n"
                               "data = open(sys.argv[1], 'rb').read()\n"
                               "freq = float(sys.argv[2]); rate = 44100; n = 2048\n"
                               "count = len(data) // 4\n"
                               "mono = [(l + r) / 65536.0 for l, r in struct.iter_unpack('<hh', data[:count * 4])]\n"
                               "k = 2 * math.cos(2 * math.pi * freq / rate)\n"
                               "best = 0.0\n"
                               "for start in range(0, max(0, len(mono) - n), n // 2):\n"
                               "    w = mono[start:start + n]\n"
                               "    energy = sum(x * x for x in w)\n"
                               "    if energy < 1e-3: continue\n"
                               "    s1 = s2 = 0.0\n"
                               "    for x in w: s1, s2 = x + k * s1 - s2, s1\n"
                               "    power = s1 * s1 + s2 * s2 - k * s1 * s2\n"
                               "    best = max(best, power / (energy * n / 2))\n"
                               "print(best)\n";
    const ProgramResult r = RunProgram({"python3", "-c", script, rawPath, std::to_string(frequency)});
    if (r.exitCode != 0) return -1;
    return std::atof(r.out.c_str());
}
