#!/usr/bin/env python3
"""scripts/format.sh, run in a small tree with the project's .clang-format: --check names
each source that is not formatted and fails, and passes once the script has formatted them;
it reads the sources git tracks (or, outside git, every folder but hidden and build
folders), and formats only those."""

import os
import shutil
import subprocess
import tempfile
import unittest

PROJECT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

FORMATTED = "int Twice(int x) { return 2 * x; }\n"
UNFORMATTED = "int  Twice( int x ){\nreturn 2*x;}\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


class FormatCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        os.makedirs(self.file("scripts"))
        shutil.copy(os.path.join(PROJECT, "scripts", "format.sh"), self.file("scripts"))
        shutil.copy(os.path.join(PROJECT, ".clang-format"), self.root)
        write(self.file("engine/twice.cpp"), FORMATTED)
        write(self.file("engine/twice.h"), UNFORMATTED)
        write(self.file("game/table.cpp"), "// clang-format off\nint  kTable[] = {1,  2};\n// clang-format on\n")
        # Build and hidden folders, whose sources are none of the project's.
        write(self.file("build/CMakeCache.txt"), "")
        write(self.file("build/generated.cpp"), UNFORMATTED)
        write(self.file(".cache/old.cpp"), UNFORMATTED)

    def tearDown(self):
        self.tmp.cleanup()

    def file(self, relative):
        return os.path.join(self.root, relative)

    def run_script(self, *args):
        r = subprocess.run(["bash", self.file("scripts/format.sh")] + list(args), capture_output=True, text=True,
                           timeout=120)
        return r.returncode, r.stdout.splitlines()

    def git(self, *args):
        subprocess.run(["git", "-C", self.root] + list(args), check=True, capture_output=True, timeout=60)

    def test_outside_git_every_source_but_build_and_hidden_folders(self):
        self.assertEqual(self.run_script("--check"), (1, [
            "engine/twice.h: not formatted",
            "format: 1 file(s) not formatted; bash scripts/format.sh formats them"]))
        self.assertEqual(self.run_script(), (0, []))
        self.assertEqual(read(self.file("engine/twice.h")), FORMATTED)
        self.assertEqual(read(self.file("build/generated.cpp")), UNFORMATTED)
        self.assertEqual(read(self.file(".cache/old.cpp")), UNFORMATTED)
        self.assertEqual(self.run_script("--check"), (0, ["format: every source is formatted"]))

    def test_in_git_the_tracked_sources(self):
        if shutil.which("git") is None:
            self.skipTest("git is not installed")
        self.git("init", "-q")
        write(self.file("tools/untracked.cpp"), UNFORMATTED)
        write(self.file("tools/second.cpp"), UNFORMATTED)
        self.git("add", "engine", "game", "tools/second.cpp", "scripts")
        self.assertEqual(self.run_script("--check"), (1, [
            "engine/twice.h: not formatted",
            "tools/second.cpp: not formatted",
            "format: 2 file(s) not formatted; bash scripts/format.sh formats them"]))
        self.assertEqual(self.run_script(), (0, []))
        self.assertEqual(read(self.file("tools/second.cpp")), FORMATTED)
        self.assertEqual(read(self.file("tools/untracked.cpp")), UNFORMATTED)
        self.assertEqual(self.run_script("--check"), (0, ["format: every source is formatted"]))

    def test_a_wrong_argument_is_refused(self):
        self.assertEqual(self.run_script("--fix")[0], 2)
        self.assertEqual(read(self.file("engine/twice.h")), UNFORMATTED)


if __name__ == "__main__":
    unittest.main()
