#!/usr/bin/env python3
"""Converts the demonstration scripts to the entries of "Script.TDA".

Usage: scripts_to_cp932.py SRCDIR OUTDIR

Each file in SRCDIR is one label: its name is the label, its UTF-8 text the label's
script. The text is written to OUTDIR under the same name in code page 932, without the
file's final line end (a line feed in a script is a line break on screen). Every file is
converted before anything is written: a file that is not UTF-8, or holds a character code
page 932 lacks, is named with its line and OUTDIR is left as it was. Otherwise OUTDIR is
emptied, so it holds exactly the archive's entries.
"""

import os
import sys


def line_of(text, index):
    return text.count("\n", 0, index) + 1


def convert(path, name):
    """The label's entry bytes, or the reason it has none."""
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        return None, "%s line %d: not UTF-8 text" % (name, raw.count(b"\n", 0, e.start) + 1)
    if text.endswith("\n"):
        text = text[:-1]
    try:
        return text.encode("cp932"), None
    except UnicodeEncodeError as e:
        return None, "%s line %d: %r is not in code page 932" % (name, line_of(text, e.start), text[e.start])


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: scripts_to_cp932.py SRCDIR OUTDIR")
    src, out = sys.argv[1], sys.argv[2]
    entries, faults = {}, []
    for name in sorted(os.listdir(src)):
        data, fault = convert(os.path.join(src, name), name)
        if fault:
            faults.append(fault)
        else:
            entries[name] = data
    if faults:
        sys.exit("\n".join("scripts_to_cp932.py: " + fault for fault in faults))
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        os.remove(os.path.join(out, name))
    for name, data in entries.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
