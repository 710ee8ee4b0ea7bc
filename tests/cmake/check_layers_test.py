#!/usr/bin/env python3
"""The layer check finds each kind of fault in a small tree made for it, naming the file and
line, reads the sources git tracks (or, outside git, every folder but build folders) and
passes the clean tree whatever its build folders are called."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "check_layers.py")

RULE = """\
# A small rule.
platform:
engine/script:  platform
engine/text:    engine/script platform <fonts>
game:           engine/* <fonts>
<fonts>:        ft2build.h freetype/*
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        write(self.file("cmake/layers.txt"), RULE)
        write(self.file("platform/file.h"), "#pragma once\n#include <cstdint>\n#include <sys/stat.h>\n")
        write(self.file("engine/script/script.h"), '#pragma once\n#include "platform/file.h"\n#include "words.h"\n')
        write(self.file("engine/script/words.h"), "#pragma once\n#include <string>\n")
        write(self.file("engine/text/glyphs.cpp"),
              '#include "engine/text/glyphs.h"\n#include <engine/script/script.h>\n#include "platform/file.h"\n'
              "#include <ft2build.h>\n#include FT_FREETYPE_H\n#include <freetype/ftoutln.h>\n")
        write(self.file("engine/text/glyphs.h"), "#pragma once\n")
        write(self.file("game/app.cpp"), '#include "engine/text/glyphs.h"\n#include <ft2build.h>\n#include <vector>\n')
        # Build folders of any name, their generated sources breaking every rule.
        for build in ("cmake-build-debug", "out", "b", "build"):
            write(self.file(build + "/CMakeCache.txt"), "")
            write(self.file(build + "/generated/moc.cpp"), '#include "game/app.h"\n#include <SDL.h>\n')
            write(self.file(build + "/CMakeFiles/probe.c"), "#include <X11/Xlib.h>\n")

    def tearDown(self):
        self.tmp.cleanup()

    def file(self, relative):
        return os.path.join(self.root, relative)

    def track(self):
        """Makes the tree a git checkout tracking all but the build folders."""
        if shutil.which("git") is None:
            self.skipTest("git is not installed")
        run = lambda *args: subprocess.run(["git", "-C", self.root] + list(args), check=True, capture_output=True,
                                           timeout=60)
        run("init", "-q")
        run("add", "cmake", "platform", "engine", "game")

    def check(self):
        r = subprocess.run([sys.executable, CHECKER, self.root], capture_output=True, text=True, timeout=60)
        return r.returncode, r.stdout

    def assertFaults(self, *faults):
        code, out = self.check()
        self.assertEqual(code, 1, out)
        lines = out.splitlines()
        self.assertEqual(lines[:-1], list(faults))
        self.assertEqual(lines[-1], "%d fault(s) against the layer rule cmake/layers.txt" % len(faults))

    def test_a_clean_tree_passes_with_its_build_folders_in_git_and_outside(self):
        self.assertEqual(self.check(), (0, ""))
        self.track()
        self.assertEqual(self.check(), (0, ""))

    def test_git_decides_what_is_read(self):
        self.track()
        # Untracked sources are not read, wherever they are; tracked ones in a folder named
        # like a build folder are.
        write(self.file("engine/script/scratch.cpp"), '#include "game/app.h"\n')
        write(self.file("b/engine.cpp"), '#include "game/app.h"\n')
        subprocess.run(["git", "-C", self.root, "add", "-f", "b/engine.cpp"], check=True, timeout=60)
        self.assertFaults("b/engine.cpp: the folder b is not in the layer rule")

    def test_an_include_against_the_arrows_in_quotes_or_angle_brackets(self):
        self.track()
        with open(self.file("engine/script/script.h"), "a", encoding="utf-8") as f:
            f.write('#include "engine/text/glyphs.h"\n#include <game/app.h>\n  #  include   "engine/text/glyphs.h"\n')
        self.assertFaults('engine/script/script.h:4: engine/script may not include "engine/text/glyphs.h"',
                          "engine/script/script.h:5: engine/script may not include <game/app.h>",
                          'engine/script/script.h:6: engine/script may not include "engine/text/glyphs.h"')

    def test_a_system_header_outside_the_folders_its_library_is_given(self):
        self.track()
        write(self.file("engine/script/draw.cpp"),
              '#include <vector>\n#include <freetype/ftglyph.h>\n#include "ft2build.h"\n#include <X11/Xlib.h>\n')
        subprocess.run(["git", "-C", self.root, "add", "engine"], check=True, timeout=60)
        self.assertFaults("engine/script/draw.cpp:2: engine/script may not include <freetype/ftglyph.h> (<fonts>)",
                          'engine/script/draw.cpp:3: engine/script may not include "ft2build.h" (<fonts>)',
                          "engine/script/draw.cpp:4: <X11/Xlib.h> is of no library the rule names")

    def test_arrows_and_entries_nothing_uses(self):
        write(self.file("cmake/layers.txt"),
              RULE.replace("engine/script:  platform", "engine/script:  platform engine/text <fonts>")
              + "setup:          platform\n")
        self.assertFaults("cmake/layers.txt:3: nothing in engine/script includes engine/text; drop the arrow",
                          "cmake/layers.txt:3: nothing in engine/script includes <fonts>; drop the arrow",
                          "cmake/layers.txt:7: no source is in setup; drop the entry")

    def test_a_folder_the_rule_does_not_name(self):
        write(self.file("tools/tool.cpp"), '#include "platform/file.h"\n')
        self.assertFaults("tools/tool.cpp: the folder tools is not in the layer rule")


if __name__ == "__main__":
    unittest.main()
