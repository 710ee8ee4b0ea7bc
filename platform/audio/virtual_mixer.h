#pragma once
// What the audio device asks of the virtual mixer: its two volumes applied to SDL_mixer
// (the compact-disc line to the music, the wave line to the effect channels).

// Called when the device opens and whenever a line changes.
void ApplyMixerVolumes();
// The effect channels' volume, 0..128.
int WaveVolume128();
