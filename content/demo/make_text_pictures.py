#!/usr/bin/env python3
"""Writes the pictures the demonstration's texts draw inline (IMG reads them from files in
the game folder, not from "KOV.TDA").

Usage: make_text_pictures.py GAMEDIR
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_text_pictures.py GAMEDIR")
    sys.dont_write_bytecode = True
    sys.path.insert(0, HERE)
    from media import story
    story.write_text_pictures(sys.argv[1])


if __name__ == "__main__":
    main()
