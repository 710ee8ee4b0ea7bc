#!/usr/bin/env python3
"""Builds the demonstration music disc: a folder holding the marker folder "KOV001" and a
few short tracks in the forms ripped CD audio comes in (Track02.ogg made with oggenc,
Track03.flac with flac, Track04.wav as it is, Music/Track05.ogg in the Music folder).

Usage: make_music_disc.py OUTDIR

OUTDIR is emptied first. The tracks are 44100 Hz stereo, like CD audio.
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100

# Each track: a tempo (seconds a note), a melody and a bass line in Hz (0 = rest).
C4, D4, E4, F4, G4, A4, B4, C5, D5, E5 = 261.63, 293.66, 329.63, 349.23, 392.0, 440.0, 493.88, 523.25, 587.33, 659.25
TRACKS = {
    "Track02.ogg": (0.30, [E4, G4, C5, G4, A4, C5, E5, C5, D5, B4, G4, B4, C5, 0, C5, 0],
                    [C4 / 2, C4 / 2, A4 / 4, A4 / 4, F4 / 2, F4 / 2, G4 / 2, G4 / 2]),
    "Track03.flac": (0.25, [A4, C5, E5, C5, A4, E4, A4, B4, C5, B4, A4, G4, E4, G4, A4, 0],
                     [A4 / 4, A4 / 4, F4 / 2, F4 / 2, D4 / 2, D4 / 2, E4 / 2, E4 / 2]),
    "Track04.wav": (0.40, [G4, E4, C4, E4, G4, C5, B4, G4, F4, A4, C5, A4, G4, 0, G4, 0],
                    [C4 / 2, C4 / 2, E4 / 2, E4 / 2, F4 / 2, F4 / 2, G4 / 2, G4 / 2]),
    "Music/Track05.ogg": (0.35, [D4, F4, A4, D5, C5, A4, F4, A4, G4, B4, D5, B4, A4, 0, A4, 0],
                          [D4 / 2, D4 / 2, B4 / 4, B4 / 4, G4 / 2, G4 / 2, A4 / 2, A4 / 2]),
}


def render(path, beat, melody, bass):
    """Two passes of the melody over its bass, as a 16-bit stereo WAV."""
    notes = melody * 2
    frames = bytearray()
    note_frames = int(beat * RATE)
    bass_frames = note_frames * len(melody) // len(bass)
    for i in range(note_frames * len(notes)):
        n, u = divmod(i, note_frames)
        t = u / RATE
        lead = math.sin(2 * math.pi * notes[n] * t) * math.exp(-t * 3) if notes[n] else 0.0
        b = bass[(i // bass_frames) % len(bass)]
        low = math.sin(2 * math.pi * b * i / RATE) * 0.35
        left = max(-1.0, min(1.0, lead * 0.55 + low * 0.8))
        right = max(-1.0, min(1.0, lead * 0.8 + low * 0.55))
        frames += struct.pack("<hh", int(left * 26000), int(right * 26000))
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_music_disc.py OUTDIR")
    out = sys.argv[1]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "KOV001"))
    os.makedirs(os.path.join(out, "Music"))
    with tempfile.TemporaryDirectory() as work:
        for name, (beat, melody, bass) in TRACKS.items():
            source = os.path.join(work, "track.wav")
            render(source, beat, melody, bass)
            target = os.path.join(out, name)
            if name.endswith(".ogg"):
                subprocess.run(["oggenc", "--quiet", "-q", "4", "-o", target, source], check=True)
            elif name.endswith(".flac"):
                subprocess.run(["flac", "--silent", "--force", "-o", target, source], check=True)
            else:
                shutil.copyfile(source, target)


if __name__ == "__main__":
    main()
