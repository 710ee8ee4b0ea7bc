"""The sound effects (16-bit mono WAV), named as the game and the scripts play them."""

import math
import os
import random

from .canvas import write_wave


def blip(freq, decay):
    return lambda t: math.sin(2 * math.pi * freq * t) * math.exp(-t * decay)


def notes(pitches, length, decay):
    """Notes of `length` seconds one after the other, each struck and dying away."""
    def tone(t):
        i = min(int(t / length), len(pitches) - 1)
        u = t - i * length
        return math.sin(2 * math.pi * pitches[i] * u) * math.exp(-u * decay)
    return tone


def rustle(seconds, seed):
    """A page turned: filtered noise that swells and fades."""
    rng = random.Random(seed)
    state = [0.0]

    def tone(t):
        state[0] = state[0] * 0.85 + rng.uniform(-1, 1) * 0.15
        return state[0] * 3.0 * math.sin(math.pi * min(t / seconds, 1.0))
    return tone


def bell(freq):
    return lambda t: (math.sin(2 * math.pi * freq * t) + 0.5 * math.sin(2 * math.pi * freq * 2.76 * t)) \
        * 0.6 * math.exp(-t * 4)


SOUNDS = {
    # The cursor moving onto a button: a short high tick.
    "SE01.WAV": (0.04, blip(2200, 90)),
    # The click of buttons: a short falling blip.
    "SE02.WAV": (0.06, blip(1400, 60)),
    # The confirmation chime: two rising notes.
    "SE03.WAV": (0.30, notes([880, 1320], 0.12, 12)),
    # Cancel: two falling notes.
    "SE04.WAV": (0.24, notes([660, 440], 0.10, 18)),
    # A page of the diary turned.
    "SE05.WAV": (0.35, rustle(0.35, 5)),
    # The bell of a new day.
    "SE06.WAV": (1.20, bell(740)),
}


def write(out):
    for name, (seconds, tone) in SOUNDS.items():
        write_wave(os.path.join(out, name), seconds, tone)
