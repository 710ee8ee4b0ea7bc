#!/usr/bin/env python3
"""Checks every `#include "folder/file"` of every source against cmake/layers.txt.

Usage: check_layers.py SOURCE_DIR [RULE_FILE]

RULE_FILE defaults to SOURCE_DIR/cmake/layers.txt.
Prints one line `FILE:LINE: FOLDER may not include INCLUDE` per include the rule does not
allow (and every source folder the rule does not name), and exits 1 when there is any.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".cpp", ".cc")
SKIPPED_TOP = ("build", ".git")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_rule(path):
    rule = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            folder, sep, allowed = line.partition(":")
            if not sep:
                sys.exit(f"{path}:{number}: expected FOLDER: ALLOWED ...")
            rule[folder.strip()] = allowed.split()
    return rule


def matches(pattern, folder):
    if pattern == "*":
        return True
    if pattern.endswith("/*"):
        return folder.startswith(pattern[:-1])
    return pattern == folder


def allowed_for(rule, folder):
    """The allowed list of the rule's entry for folder (an entry X/* names the folders under
    X), or None when the rule names it nowhere."""
    if folder in rule:
        return rule[folder]
    for key, allowed in rule.items():
        if key.endswith("/*") and matches(key, folder):
            return allowed
    return None


def sources(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        if rel == ".":
            dirnames[:] = [d for d in dirnames if not d.startswith(SKIPPED_TOP)]
            continue
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield rel.replace(os.sep, "/"), os.path.join(dirpath, name)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: check_layers.py SOURCE_DIR [RULE_FILE]")
    root = sys.argv[1]
    rule = read_rule(sys.argv[2] if len(sys.argv) == 3 else os.path.join(root, "cmake", "layers.txt"))
    faults = 0
    for folder, path in sources(root):
        allowed = allowed_for(rule, folder)
        shown = os.path.relpath(path, root)
        if allowed is None:
            print(f"{shown}: the folder {folder} is not in the layer rule")
            faults += 1
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m or "/" not in m.group(1):
                    continue
                target = os.path.dirname(m.group(1))
                if target == folder or any(matches(p, target) for p in allowed):
                    continue
                print(f"{shown}:{number}: {folder} may not include {m.group(1)}")
                faults += 1
    if faults:
        print(f"{faults} include(s) break the layer rule")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
