// The WAV chunk walk on an input, then the sound bank's load and play of it (on SDL's
// dummy audio device, which converts the samples for the device as a real one would).

#include <memory>
#include <vector>

#include "engine/sound/sound_effect_bank.h"
#include "engine/sound/wave_chunks.h"
#include "fuzz/fuzz_target.h"

namespace {

// One bank for the whole run: opening the audio device is slow, and a bank keeps working
// across effects as in the game.
SoundEffectBank& Bank() {
    static const std::unique_ptr<SoundEffectBank> bank = [] {
        auto made = std::make_unique<SoundEffectBank>();
        made->CreateDirectSound(reinterpret_cast<HWND>(1));
        return made;
    }();
    return *bank;
}

}  // namespace

void FuzzWav(std::string_view input) {
    const auto* image = reinterpret_cast<const uint8_t*>(input.data());
    std::vector<WaveChunkHeader> headers;
    const WaveChunks chunks = WalkWaveChunks(image, input.size(), &headers);
    for (const WaveChunkHeader& header : headers) {
        FuzzCheck(header.offset + 8 <= input.size(), "every chunk header read lies inside the image");
    }
    if (chunks.hasData) {
        FuzzCheck(chunks.dataOffset <= input.size() && chunks.dataLength <= input.size() - chunks.dataOffset,
                  "the samples lie inside the image");
    }

    GrowBuffer wave(static_cast<int32_t>(input.size()));
    if (wave.Size() != static_cast<int32_t>(input.size())) return;
    wave.CopyBytes(input.data());
    SoundEffectBank& bank = Bank();
    if (bank.PlayWave(wave)) bank.PlayCurrent(0);
}
