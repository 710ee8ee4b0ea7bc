#pragma once
// WAV files written by Python's wave module (not by us): a sine tone of a frequency, or
// silence, in the sample layout asked for.

#include <string>

#include "tests/support/test_support.h"

struct WaveSpec {
    double seconds = 0.1;
    int rate = 22050;
    int channels = 1;
    int bits = 16;
    double frequency = 440.0;  // 0: silence
};

inline bool WriteWaveFile(const std::string& path, const WaveSpec& spec) {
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
    const ProgramResult r = RunProgram({"python3", "-c", script, path, std::to_string(spec.seconds), std::to_string(spec.rate),
                                        std::to_string(spec.channels), std::to_string(spec.bits),
                                        std::to_string(spec.frequency)});
    return r.exitCode == 0;
}
