"""The sound effects."""

import math
import os

from .canvas import write_wave

SOUNDS = {
    # The click of buttons: a short falling blip.
    "SE02.WAV": (0.06, lambda t: math.sin(2 * math.pi * 1400 * t) * math.exp(-t * 60)),
    # The confirmation chime: two rising notes.
    "SE03.WAV": (0.30, lambda t: math.sin(2 * math.pi * (880 if t < 0.12 else 1320) * t)
                 * math.exp(-(t % 0.12 if t < 0.12 else t - 0.12) * 12)),
}


def write(out):
    for name, (seconds, tone) in SOUNDS.items():
        write_wave(os.path.join(out, name), seconds, tone)
