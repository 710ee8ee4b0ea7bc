#!/usr/bin/env python3
"""Converts the demonstration scripts to the entries of "Script.TDA".

Usage: scripts_to_cp932.py SRCDIR OUTDIR

Each file in SRCDIR is one label: its name is the label, its UTF-8 text the label's
script. The text is written to OUTDIR under the same name in code page 932, without the
file's final line end (a line feed in a script is a line break on screen). OUTDIR is
emptied first, so it holds exactly the archive's entries.
"""

import os
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: scripts_to_cp932.py SRCDIR OUTDIR")
    src, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        os.remove(os.path.join(out, name))
    for name in sorted(os.listdir(src)):
        with open(os.path.join(src, name), encoding="utf-8") as f:
            text = f.read()
        if text.endswith("\n"):
            text = text[:-1]
        try:
            data = text.encode("cp932")
        except UnicodeEncodeError as e:
            sys.exit("%s: not representable in code page 932: %s" % (name, e))
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
