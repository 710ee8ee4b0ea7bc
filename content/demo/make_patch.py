#!/usr/bin/env python3
"""Writes the entries of the demonstration patch "PATCH.TDA", which the script command PATC
copies into the main archive: a sound effect that "KOV.TDA" does not hold (SE07.WAV, a
rising fanfare of four notes).

Usage: make_patch.py OUTDIR

OUTDIR is emptied first, so it holds exactly the patch's entries.
"""

import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_patch.py OUTDIR")
    out = sys.argv[1]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    sys.dont_write_bytecode = True
    sys.path.insert(0, HERE)
    from media.canvas import write_wave
    from media.sounds import notes
    write_wave(os.path.join(out, "SE07.WAV"), 0.6, notes([523.25, 659.25, 783.99, 1046.5], 0.15, 8))


if __name__ == "__main__":
    main()
