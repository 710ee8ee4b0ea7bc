#!/usr/bin/env python3
"""The demonstration's script converter: labels in code page 932 as iconv makes them, and a
label it cannot convert named with its line while the output folder stays as it was."""

import os
import subprocess
import sys
import tempfile
import unittest

CONVERTER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "demo",
                         "scripts_to_cp932.py")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def iconv_cp932(text):
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP932"], input=text.encode("utf-8"), capture_output=True,
                          check=True, timeout=60).stdout


class ScriptsToCp932(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.tmp.name, "scripts")
        self.out = os.path.join(self.tmp.name, "entries")
        os.makedirs(self.src)

    def tearDown(self):
        self.tmp.cleanup()

    def convert(self):
        return subprocess.run([sys.executable, CONVERTER, self.src, self.out], capture_output=True, text=True,
                              timeout=60)

    def test_labels_become_code_page_932_without_their_final_line_end(self):
        text = "<TEXT 1 1><HOME>月の光。<BR>\n二行目<P>"
        write(os.path.join(self.src, "Moon"), (text + "\n").encode("utf-8"))
        r = self.convert()
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(self.out, "Moon"), "rb") as f:
            self.assertEqual(f.read(), iconv_cp932(text))

    def test_a_label_it_cannot_convert_leaves_the_entries_as_they_were(self):
        write(os.path.join(self.src, "Good"), "よい\n".encode("utf-8"))
        self.assertEqual(self.convert().returncode, 0)
        write(os.path.join(self.src, "Heart"), "一行目\n二行目\u2665\n".encode("utf-8"))
        write(os.path.join(self.src, "Raw"), b"a\n\xff\n")
        r = self.convert()
        self.assertEqual(r.returncode, 1)
        self.assertIn("Heart line 2: '\u2665' is not in code page 932", r.stderr)
        self.assertIn("Raw line 2: not UTF-8 text", r.stderr)
        self.assertEqual(sorted(os.listdir(self.out)), ["Good"], "the last good entries stay")


if __name__ == "__main__":
    unittest.main()
