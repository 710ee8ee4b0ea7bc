#!/usr/bin/env python3
"""The content checker finds each kind of fault in a small content tree made for it, naming
the label and line, and passes the same tree once the faults are mended."""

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


def wave(tag=1, channels=1, bits=16, rate=8000, data=b"\0\0" * 20, written=None):
    """A WAV file: the RIFF/WAVE header, a "fmt " chunk and a "data" chunk whose length says
    written bytes (the bytes given, by default)."""
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data) if written is None
                                                                                 else written) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


class ContentChecker(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.media = os.path.join(self.root, "media")
        os.makedirs(self.media)
        self.game = os.path.join(self.root, "folder")
        self.scripts = os.path.join(self.root, "scripts")
        write(os.path.join(self.game, "SHELL.BMP"), bmp_header(24, 24))
        # The game's sources: a fixed jump, the ending's format, the gallery's first label.
        write(os.path.join(self.root, "game", "scenes", "scene.cpp"),
              'const char a[] = "<J Start>";\n'
              'const char b[] = "<STGE 1><J InitEnding><J InitEnding%d>";\n'
              'const char c[] = "<STXT 0><J InitViewer>";\n'
              '// "<J OnlyInAComment>" is no jump\n')
        self.label("Start", "<LBC ROOM>ようこそ。<P>\n<SND SE01.WAV><J Next>")
        self.label("Next", "<CTOP A 天気 天気>貝<IMG shell.bmp>おわり")
        self.label("天気", "晴れ")
        for n in range(5):
            self.label("InitEnding%d" % n, "<HOME>終わり。<P><END><MODE 2>")
        self.picture("ROOM", 640, 480)
        write(os.path.join(self.media, "SE01.WAV"), wave())

    def tearDown(self):
        self.tmp.cleanup()

    def label(self, name, text):
        write(os.path.join(self.scripts, name), text + "\n")

    def picture(self, name, width, height):
        write(os.path.join(self.media, name + ".BMP"), bmp_header(width, height))

    def check(self, *groups):
        r = subprocess.run([sys.executable, CHECKER, self.scripts, self.media, self.game] + list(groups) +
                           ["--sources", self.root], capture_output=True, text=True, timeout=60)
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
            ("<IB x>3 Yes No>", "line 1: a '>' outside any tag"),
            ("<J Next", "line 1: a tag that never closes: <J Next (the game drops it"),
            ("一行目\n<FONT 24 の途中\n後<P>次", "line 2: a tag that never closes: <FONT 24 の途中... runs on to the "
                                             "'>' of <P>"),
            ("<RUBY>つき</RUBY月<P>", "line 1: a tag that never closes: </RUBY月 runs on to the '>' of <P>"),
            ("<IB (x>3 Yes No>", "line 1: a bracket left open"),
            ("<SF NAME 'a>b' 1>", "line 1: a quote left open"),
            ("<CTOP A 天気天気天気 天気>", "line 1: <CTOP>'s label '天気天気天気' is 12 bytes, more than its eight"),
            ("一\n二\n三\u2665", "line 3: '\u2665' is not in code page 932"),
        ]
        for text, finding in cases:
            with self.subTest(text=text):
                self.label("Broken", text)
                self.assertFinds("parse", "Broken " + finding)
        write(os.path.join(self.scripts, "Broken"), b"ok\n\xff\n")
        self.assertFinds("parse", "Broken line 2: not UTF-8 text")
        self.label("Broken", "<J \"it's\"><IB (x>3) Next Next><EVAL a=(b<c)>")
        self.assertEqual(self.check("parse"), (0, ""))

    def test_a_script_naming_a_missing_label(self):
        self.label("Next", "<CMD 26 Start 47 Nowhere>\n<ACMD 5 Elsewhere>")
        self.assertFinds("jumps", "Next line 1: <CMD> names the label 'Nowhere', which does not exist",
                         "Next line 2: <ACMD> names the label 'Elsewhere', which does not exist")

    def test_scene_labels_missing_or_forbidden(self):
        os.remove(os.path.join(self.scripts, "Start"))
        os.remove(os.path.join(self.scripts, "InitEnding3"))
        self.label("InitViewer", "x")
        self.assertFinds("scenes", "the game jumps to 'Start'", "'InitEnding3', which does not exist",
                         "InitViewer must not exist")
        code, out = self.check("scenes")
        self.assertNotIn("OnlyInAComment", out)

    def test_labels_without_the_scenes_trailing_tags(self):
        self.label("InitEnding2", "<HOME>終わり。<P><MODE 2>")
        self.assertFinds("trailing", "InitEnding2 must hold <END>")

    def test_missing_and_misshapen_pictures(self):
        self.label("Next", "<LBC NONE><CPRO FACE>\n<IMG STAR.BMP>")
        self.picture("ROOM", 320, 240)
        self.assertFinds("pictures", "Next line 1: <LBC> loads the picture 'NONE', which is not in the archive",
                         "Next line 1: <CPRO> loads the picture 'FACE', which is not in the archive",
                         "Next line 2: <IMG> draws the file 'STAR.BMP', which is not in the game folder",
                         "Start line 1: <LBC> loads the picture 'ROOM' at 640x480, but ROOM.BMP is 320x240")

    def test_files_that_are_not_the_pictures_their_names_say(self):
        self.label("Next", "<LBC PNG>\n<LCHR TALL><CPRO ODD><IMG shell.bmp>")
        write(os.path.join(self.media, "PNG.BMP"), b"\x89PNG\r\n\x1a\n" + b"\0" * 60)
        write(os.path.join(self.media, "TALL.TGA"), b"\0\0\3" + b"\0" * 30)
        write(os.path.join(self.media, "ODD.BMP"), bmp_header(10, 10)[:28] + struct.pack("<H", 12) + b"\0" * 40)
        write(os.path.join(self.game, "SHELL.BMP"), b"GIF89a" + b"\0" * 60)
        self.assertFinds("pictures", "Next line 1: <LBC> loads the picture 'PNG' from PNG.BMP, which is not a BMP: "
                                     "it is a PNG picture",
                         "Next line 2: <LCHR> loads the picture 'TALL' from TALL.TGA, which is not a TGA the game "
                         "reads",
                         "Next line 2: <CPRO> loads the picture 'ODD' from ODD.BMP, which is a BMP of 12 bits a "
                         "pixel, which the game does not read",
                         "Next line 2: <IMG> draws the file 'shell.bmp', which is not a BMP: it is a GIF picture")

    def test_every_sound_problem(self):
        self.label("Next", "<SND NONE.WAV>\n<SND ADPCM.WAV><SND SHORT.WAV>\n<SND PICTURE.WAV><SE here.wav>"
                           "<SE KOV.TDA?WIDE.WAV><SE gone.wav>")
        write(os.path.join(self.media, "ADPCM.WAV"), wave(tag=2))
        write(os.path.join(self.media, "SHORT.WAV"), wave(written=4000))
        write(os.path.join(self.media, "PICTURE.WAV"), bmp_header(4, 4))
        write(os.path.join(self.media, "WIDE.WAV"), wave(bits=24))
        write(os.path.join(self.game, "HERE.WAV"), wave(channels=3))
        write(os.path.join(self.root, "game", "scenes", "sound.cpp"), 'const char click[] = "SE02.WAV";\n')
        self.assertFinds("sounds", "Next line 1: <SND> plays 'NONE.WAV', which is not in the archive's folder",
                         "Next line 2: <SND> plays 'ADPCM.WAV', which is not PCM (format tag 2)",
                         "Next line 2: <SND> plays 'SHORT.WAV', which is a WAV whose \"data\" chunk is cut short: "
                         "40 of its 4000 bytes are there",
                         "Next line 3: <SND> plays 'PICTURE.WAV', which is not a WAV file: it is a BMP picture",
                         "Next line 3: <SE> plays 'here.wav', which is a WAV of 3 channels",
                         "Next line 3: <SE> plays 'KOV.TDA?WIDE.WAV', which is a WAV of 24 bits a sample",
                         "Next line 3: <SE> plays 'gone.wav', which is not in the game folder",
                         "the game plays 'SE02.WAV', which is not in the archive's folder")


if __name__ == "__main__":
    unittest.main()
