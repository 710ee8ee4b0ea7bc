// Loading and playing a sound effect against the frame it must not stall: PlayEntry of a
// one-second 16-bit stereo effect from the main archive, then PlayCurrent (which converts
// it for the device), on SDL's dummy audio driver. Prints "ratio se_load_vs_frame VALUE",
// the time over the default 25 ms frame (aim: at most 0.05).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/best_seconds.h"
#include "engine/sound/sound_effect_bank.h"
#include "platform/little_endian.h"

namespace {

constexpr double kFrameSeconds = 0.025;

void PutLe16(std::string& s, uint16_t v) { s += static_cast<char>(v), s += static_cast<char>(v >> 8); }
void PutLe32(std::string& s, uint32_t v) {
    PutLe16(s, static_cast<uint16_t>(v));
    PutLe16(s, static_cast<uint16_t>(v >> 16));
}

// One second of a tone, 16-bit stereo at the given rate.
std::string ToneWave(uint32_t rate) {
    std::string samples;
    for (uint32_t i = 0; i < rate; ++i) {
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(std::sin(i * 0.05) * 20000));
        PutLe16(samples, v);
        PutLe16(samples, v);
    }
    std::string wave = "RIFF";
    PutLe32(wave, static_cast<uint32_t>(36 + samples.size()));
    wave += "WAVEfmt ";
    PutLe32(wave, 16);
    PutLe16(wave, 1);
    PutLe16(wave, 2);
    PutLe32(wave, rate);
    PutLe32(wave, rate * 4);
    PutLe16(wave, 4);
    PutLe16(wave, 16);
    wave += "data";
    PutLe32(wave, static_cast<uint32_t>(samples.size()));
    return wave + samples;
}

double LoadAndPlaySeconds(SoundEffectBank& bank, ArchiveFile& archive, const char* name) {
    return BestSeconds(20, [&] {
        if (!bank.PlayEntry(archive, name) || !bank.PlayCurrent(0)) std::exit(1);
    });
}

}  // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ArchiveFile archive;
    const std::string cd = ToneWave(44100);
    const std::string half = ToneWave(22050);
    archive.WriteBytes("CD.WAV", cd.data(), static_cast<int32_t>(cd.size()));
    archive.WriteBytes("HALF.WAV", half.data(), static_cast<int32_t>(half.size()));
    SoundEffectBank bank;
    if (!bank.CreateDirectSound(reinterpret_cast<HWND>(1))) {
        std::fprintf(stderr, "no audio device\n");
        return 1;
    }
    const double atDeviceRate = LoadAndPlaySeconds(bank, archive, "CD.WAV");
    const double resampled = LoadAndPlaySeconds(bank, archive, "HALF.WAV");
    std::printf("load and play of a 1 s 16-bit stereo effect: %.2f ms at 44100 Hz, %.2f ms at 22050 Hz (resampled)\n",
                atDeviceRate * 1e3, resampled * 1e3);
    std::printf("ratio se_load_vs_frame %.4f\n", std::max(atDeviceRate, resampled) / kFrameSeconds);
    return 0;
}
