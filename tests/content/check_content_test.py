#!/usr/bin/env python3
"""The content checker finds each kind of fault in a small content tree made for it, and
passes the same tree once the faults are mended."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "demo", "check_content.py")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode("utf-8") if isinstance(data, str) else data)


def bmp_header(width, height):
    """The first bytes of a 24-bit BMP of that size (the checker reads only the header)."""
    return b"BM" + struct.pack("<IHHI", 54, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24,
                                                                      0, 0, 0, 0, 0, 0)


class ContentChecker(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.media = os.path.join(self.root, "media")
        os.makedirs(self.media)
        self.game = os.path.join(self.root, "folder")
        write(os.path.join(self.game, "SHELL.BMP"), bmp_header(24, 24))
        # The game's sources: a fixed jump, the ending's format, the gallery's first label.
        write(os.path.join(self.root, "game", "scenes", "scene.cpp"),
              'const char a[] = "<J Start>";\n'
              'const char b[] = "<STGE 1><J InitEnding><J InitEnding%d>";\n'
              'const char c[] = "<STXT 0><J InitViewer>";\n'
              '// "<J OnlyInAComment>" is no jump\n')
        self.label("Start", "<LBC ROOM>ようこそ。<P><J Next>")
        self.label("Next", "<CTOP A 天気 天気>貝<IMG shell.bmp>おわり")
        self.label("天気", "晴れ")
        for n in range(5):
            self.label("InitEnding%d" % n, "<HOME>終わり。<P><END><MODE 2>")
        self.picture("ROOM", 640, 480)

    def tearDown(self):
        self.tmp.cleanup()

    def label(self, name, text):
        write(os.path.join(self.root, "content", "demo", "scripts", name), text + "\n")

    def picture(self, name, width, height):
        write(os.path.join(self.media, name + ".BMP"), bmp_header(width, height))

    def check(self, *groups):
        r = subprocess.run([sys.executable, CHECKER, self.root, self.media, self.game] + list(groups),
                           capture_output=True, text=True, timeout=60)
        return r.returncode, r.stdout

    def assertFinds(self, group, *fragments):
        code, out = self.check(group)
        self.assertEqual(code, 1, out)
        for fragment in fragments:
            self.assertIn(fragment, out)

    def test_sound_content_passes_every_check(self):
        self.assertEqual(self.check(), (0, ""))

    def test_malformed_tags(self):
        cases = [
            ("<IB x>3 Yes No>", "a '>' outside any tag"),
            ("<J Next", "an unterminated tag"),
            ("<IB (x>3 Yes No>", "a bracket left open"),
            ("<SF NAME 'a>b' 1>", "a quote left open"),
            ("<CTOP A 天気天気天気 天気>", "<CTOP>'s label '天気天気天気' is 12 bytes, more than its eight"),
        ]
        for text, finding in cases:
            with self.subTest(text=text):
                self.label("Broken", text)
                self.assertFinds("parse", "Broken: " + finding)
        self.label("Broken", "<J \"it's\"><IB (x>3) Next Next>")
        self.assertEqual(self.check("parse"), (0, ""))

    def test_a_script_naming_a_missing_label(self):
        self.label("Next", "<CMD 26 Start 47 Nowhere><ACMD 5 Elsewhere>")
        self.assertFinds("jumps", "'Nowhere', which does not exist", "'Elsewhere', which does not exist")

    def test_scene_labels_missing_or_forbidden(self):
        os.remove(os.path.join(self.root, "content", "demo", "scripts", "Start"))
        os.remove(os.path.join(self.root, "content", "demo", "scripts", "InitEnding3"))
        self.label("InitViewer", "x")
        self.assertFinds("scenes", "the game jumps to 'Start'", "'InitEnding3', which does not exist",
                         "InitViewer must not exist")
        code, out = self.check("scenes")
        self.assertNotIn("OnlyInAComment", out)

    def test_labels_without_the_scenes_trailing_tags(self):
        self.label("InitEnding2", "<HOME>終わり。<P><MODE 2>")
        self.assertFinds("trailing", "InitEnding2 must hold <END>")

    def test_missing_and_misshapen_pictures(self):
        self.label("Next", "<LBC NONE><CPRO FACE><IMG STAR.BMP>")
        self.picture("ROOM", 320, 240)
        self.assertFinds("pictures", "'NONE', which is not in the archive", "'FACE', which is not in the archive",
                         "draws the file 'STAR.BMP', which is not in the game folder",
                         "it is 320x240, not 640x480")


if __name__ == "__main__":
    unittest.main()
