#!/usr/bin/env python3
"""Draws the demonstration pictures (24-bit BMP) and sound effects (16-bit PCM WAV).

Usage: generate_media.py OUTDIR

Every file written is named as the game looks it up in "KOV.TDA"; OUTDIR is emptied
first, so it holds exactly the archive's entries. Each module of media/ but canvas.py
(the shared drawing helpers) draws one area of the game and has a function write(OUTDIR);
a new area is a new module, found here by its file name.
"""

import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def area_modules():
    names = sorted(f[:-3] for f in os.listdir(os.path.join(HERE, "media"))
                   if f.endswith(".py") and f not in ("__init__.py", "canvas.py"))
    return [importlib.import_module("media." + name) for name in names]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: generate_media.py OUTDIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        os.remove(os.path.join(out, name))
    sys.dont_write_bytecode = True
    sys.path.insert(0, HERE)
    for module in area_modules():
        module.write(out)


if __name__ == "__main__":
    main()
