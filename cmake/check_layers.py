#!/usr/bin/env python3
"""Checks every include of every source against the layer rule of cmake/layers.txt.

Usage: check_layers.py SOURCE_DIR [RULE_FILE]

RULE_FILE defaults to SOURCE_DIR/cmake/layers.txt. The sources are the C and C++ files git
tracks under SOURCE_DIR; outside a git checkout, every such file under it but in hidden
folders and CMake build folders (those holding a CMakeCache.txt).

An include names a folder of the project when its first part is a top folder that holds
sources, in quotes or in angle brackets; any other header in angle brackets (or in quotes,
not beside the source) is a system header: the C, C++ and POSIX libraries' and the
compiler's may be included everywhere, every other one only where the rule allows its
library. Prints one line per fault and exits 1 when there is any:
  FILE:LINE: FOLDER may not include HEADER             an arrow the rule lacks
  FILE:LINE: HEADER is of no library the rule names    a system header of no known library
  FILE: the folder FOLDER is not in the layer rule
  RULE:LINE: ...                                       an arrow or entry nothing uses
"""

import fnmatch
import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
# Macro includes (FreeType's `#include FT_OUTLINE_H`) name no file and are not read.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')

# The C library, POSIX and the compiler's headers, which every folder may include; C++'s own
# have no suffix.
C_HEADERS = {
    "assert.h", "complex.h", "ctype.h", "errno.h", "fenv.h", "float.h", "inttypes.h", "iso646.h", "limits.h",
    "locale.h", "math.h", "setjmp.h", "signal.h", "stdalign.h", "stdarg.h", "stdatomic.h", "stdbool.h",
    "stddef.h", "stdint.h", "stdio.h", "stdlib.h", "stdnoreturn.h", "string.h", "tgmath.h", "threads.h",
    "time.h", "uchar.h", "wchar.h", "wctype.h",
}
POSIX_HEADERS = {
    "aio.h", "cpio.h", "dirent.h", "dlfcn.h", "fcntl.h", "fnmatch.h", "glob.h", "grp.h", "iconv.h",
    "langinfo.h", "libgen.h", "monetary.h", "netdb.h", "nl_types.h", "poll.h", "pthread.h", "pwd.h", "regex.h",
    "sched.h", "search.h", "semaphore.h", "spawn.h", "strings.h", "syslog.h", "termios.h", "unistd.h",
    "utime.h", "utmpx.h", "wordexp.h", "endian.h", "execinfo.h", "getopt.h", "malloc.h", "alloca.h",
}
POSIX_FOLDERS = ("sys/", "arpa/", "net/", "netinet/")
COMPILER_HEADERS = {"cpuid.h", "sanitizer/asan_interface.h"}


def is_standard(header):
    if "." not in header and "/" not in header:
        return True
    if header in C_HEADERS or header in POSIX_HEADERS or header in COMPILER_HEADERS:
        return True
    if header.startswith(POSIX_FOLDERS):
        return True
    return header.endswith("intrin.h") and "/" not in header


class Rule:
    """The folders' entries, in order, as (FOLDER, [(ITEM, used)], line), and the libraries
    by name (`<sdl>`) with their header patterns."""

    def __init__(self, path, shown):
        self.path = shown  # as the messages name it
        self.entries = []
        self.libraries = {}
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.split("#", 1)[0].strip()
                if not line:
                    continue
                key, sep, items = line.partition(":")
                if not sep:
                    sys.exit(f"{path}:{number}: expected FOLDER: ALLOWED ... or <LIBRARY>: HEADER ...")
                key = key.strip()
                if key.startswith("<"):
                    self.libraries[key] = items.split()
                else:
                    self.entries.append(Entry(key, items.split(), number))
        for entry in self.entries:
            for item in entry.items:
                if item.startswith("<") and item not in self.libraries:
                    sys.exit(f"{path}:{entry.line}: the library {item} is not defined")

    def entry_for(self, folder):
        """The entry of folder (an entry X/* names the folders under X), or None."""
        exact = [e for e in self.entries if e.folder == folder]
        if exact:
            return exact[0]
        for entry in self.entries:
            if entry.folder.endswith("/*") and matches(entry.folder, folder):
                return entry
        return None

    def library_of(self, header):
        """The library a system header belongs to: a name in full before any pattern."""
        for name, patterns in self.libraries.items():
            if header in patterns:
                return name
        for name, patterns in self.libraries.items():
            if any(fnmatch.fnmatchcase(header, p) for p in patterns if "*" in p):
                return name
        return None


class Entry:
    def __init__(self, folder, items, line):
        self.folder = folder
        self.items = items
        self.used = set()
        self.line = line
        self.seen = False  # a source of a folder it stands for was read

    def allows(self, target):
        """The item that lets the folder include target (a folder or a <library>), or None."""
        for item in self.items:
            if item.startswith("<") == target.startswith("<") and matches(item, target):
                return item
        return None


def matches(pattern, name):
    if pattern == "*":
        return True
    if pattern.endswith("/*"):
        return name.startswith(pattern[:-1])
    return pattern == name


def git_sources(root):
    """The tracked files under root, or None when root is not the top of a git checkout."""
    try:
        top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                             timeout=60)
        if top.returncode != 0 or os.path.realpath(top.stdout.strip()) != os.path.realpath(root):
            return None
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return None
    if listed.returncode != 0:
        return None
    return [p for p in listed.stdout.decode("utf-8", "surrogateescape").split("\0") if p]


def walked_sources(root):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames
                             if not d.startswith(".") and not os.path.exists(os.path.join(dirpath, d, "CMakeCache.txt")))
        for name in filenames:
            yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def sources(root):
    """Relative paths of the C and C++ sources, each in a folder (none at the top), sorted."""
    paths = git_sources(root)
    if paths is None:
        paths = walked_sources(root)
    return sorted(p for p in paths
                  if p.endswith(SOURCE_SUFFIXES) and "/" in p and os.path.isfile(os.path.join(root, p)))


def include_target(path, quoted, folder, root, top_folders):
    """What an include of a source in folder names: ("folder", FOLDER) for a header of the
    project, ("system", HEADER) for any other."""
    if path.split("/", 1)[0] in top_folders and "/" in path:
        return "folder", os.path.dirname(path)
    if quoted and os.path.isfile(os.path.join(root, folder, path)):
        return "folder", os.path.normpath(os.path.join(folder, os.path.dirname(path))).replace(os.sep, "/")
    return "system", path


def check(root, rule):
    """The faults as lines, in the order of the sources, then of the rule."""
    files = sources(root)
    top_folders = {p.split("/", 1)[0] for p in files}
    faults = []
    for path in files:
        folder = os.path.dirname(path)
        entry = rule.entry_for(folder)
        if entry is None:
            faults.append(f"{path}: the folder {folder} is not in the layer rule")
            continue
        entry.seen = True
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quoted = m.group(1) is not None
                header = m.group(1) if quoted else m.group(2)
                kind, target = include_target(header, quoted, folder, root, top_folders)
                shown = f'"{header}"' if quoted else f"<{header}>"
                if kind == "folder":
                    if target == folder:
                        continue
                    item = entry.allows(target)
                elif is_standard(target):
                    continue
                else:
                    library = rule.library_of(target)
                    if library is None:
                        faults.append(f"{path}:{number}: {shown} is of no library the rule names")
                        continue
                    item = entry.allows(library)
                    shown += f" ({library})"
                if item is None:
                    faults.append(f"{path}:{number}: {folder} may not include {shown}")
                else:
                    entry.used.add(item)
    for entry in rule.entries:
        if not entry.seen:
            faults.append(f"{rule.path}:{entry.line}: no source is in {entry.folder}; drop the entry")
            continue
        for item in entry.items:
            if item not in entry.used:
                faults.append(f"{rule.path}:{entry.line}: nothing in {entry.folder} includes {item}; drop the arrow")
    return faults


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: check_layers.py SOURCE_DIR [RULE_FILE]")
    root = sys.argv[1]
    rule_path = sys.argv[2] if len(sys.argv) == 3 else os.path.join(root, "cmake", "layers.txt")
    inside = os.path.relpath(rule_path, root)
    rule = Rule(rule_path, inside if not inside.startswith("..") else rule_path)
    faults = check(root, rule)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against the layer rule {rule.path}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
