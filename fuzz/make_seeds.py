#!/usr/bin/env python3
"""Makes the seed inputs of the fuzz entry points, one folder an entry point, from the
demonstration content and from the kinds of files the tests make: pictures in every
layout by ImageMagick, WAV files by Python's wave module, archives with every packing step,
scripts, save slots (with the map characters' block of the committed corpus), map
characters' blocks (the tests' writer's, and copies with one value the game never writes),
settings files and install scripts.

  make_seeds.py OUT --game DIR --media DIR --installer QSD --scripts DIR --kovtool PATH
                --record-writer save_record_struct.py --character-writer character_block_struct.py

Seeds are kept small (a few kilobytes): the fuzzer grows what it needs.
"""
import argparse
import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib


# Archive container: the records, the terminator and the blobs, each entry packed by its
# flags (zlib, then run-length coding, then the chain transform). The records, strings and
# chain transform are the tests' independent codec's; the run-length coding is the seeds' own.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from archive_codec import chain_encode, record  # noqa: E402


def rle_packet_header(count: int, run: bool) -> bytes:
    run_bit = 0x40 if run else 0
    if count < 64:
        return bytes([count | run_bit])
    if count < 256:
        return bytes([0x80 | run_bit, count])
    if count < 65536:
        return bytes([0x81 | run_bit]) + struct.pack("<H", count)
    return bytes([0x83 | run_bit]) + struct.pack("<I", count)


def rle_encode(data: bytes) -> bytes:
    out = bytearray(struct.pack("<I", len(data)))
    i = 0
    while i < len(data):
        j = i + 1
        while j < len(data) and data[j] == data[i]:
            j += 1
        if j - i >= 3 or j == len(data) and j - i >= 2:
            out += rle_packet_header(j - i, True) + bytes([data[i]])
        else:
            j = i
            while j < len(data) and not (j + 2 < len(data) and data[j] == data[j + 1] == data[j + 2]):
                j += 1
            out += rle_packet_header(j - i, False) + data[i:j]
        i = j
    return bytes(out)


def pack(data: bytes, flags: int, seed: int) -> bytes:
    blob = data
    if flags & 16:
        blob = zlib.compress(blob)
    if flags & 4:
        blob = rle_encode(blob)
    return chain_encode(blob, flags, seed)


def archive(entries) -> bytes:
    """entries: (name, data, flags, seed) with names in code page 932 bytes."""
    blobs = [pack(data, flags, seed) for _, data, flags, seed in entries]
    terminator = struct.pack("<iiiiiIIQQ", 0, 0, 0, 0, 0, 31, 0, 0, 0) + b"\0\0\0"
    offset = 8 + sum(len(record(n, 0, 0, f, s)) for n, _, f, s in entries) + len(terminator)
    records = b""
    for (name, _, flags, seed), blob in zip(entries, blobs):
        records += record(name, offset if blob else 0, len(blob), flags, seed)
        offset += len(blob)
    return b"QAF\0" + struct.pack("<i", 0x11400) + records + terminator + b"".join(blobs)


class Seeds:
    def __init__(self, root):
        self.root = root

    def put(self, target, name, data: bytes):
        folder = os.path.join(self.root, target)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    def copy(self, target, name, path):
        with open(path, "rb") as f:
            self.put(target, name, f.read())


def run(*command, **kwargs):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, **kwargs).stdout


def archive_seeds(seeds, args):
    text = "あいうえお, moon and whistle. ".encode("cp932") * 6
    runs = b"\0" * 200 + b"ABABABAB" + b"\xff" * 70
    entries = [
        (b"PLAIN", text, 0, 0),
        (b"ZLIB", text, 16, 0),
        (b"RLE", runs, 4, 0),
        (b"CHAIN", text[:40], 1 | 2 | 8, 0x5A),
        (b"ALL", runs + text, 31, 7),
        (b"EMPTY", b"", 31, 0),
        ("画像.BMP".encode("cp932"), text[:20], 11, 3),
    ]
    seeds.put("archive", "steps.tda", archive(entries))
    seeds.put("archive", "empty.tda", archive([]))
    seeds.put("archive", "one_rle_run.tda", archive([(b"SE01.WAV", b"\x11" * 5000, 4, 0)]))
    for name in ("Script.TDA", "Save.TDA"):
        seeds.copy("archive", name, os.path.join(args.game, name))
    with tempfile.TemporaryDirectory() as folder:
        for name, data in ((b"a.txt", text), (b"b.bin", runs), (b"c", b"xyz")):
            with open(os.path.join(folder, name.decode()), "wb") as f:
                f.write(data)
        packed = os.path.join(folder, "packed.tda")
        run(args.kovtool, "tda", "pack", folder, packed)
        seeds.copy("archive", "kovtool_pack.tda", packed)


# Pictures: one small source picture from the demonstration content, written in every
# layout the decoders take.
PICTURE_FORMATS = {
    "bmp": [
        ("24.bmp", ["BMP3:"]),
        ("32_alpha.bmp", ["-alpha", "on", "-channel", "A", "-evaluate", "set", "60%", "+channel", "BMP:"]),
        ("565.bmp", ["-define", "bmp:subtype=RGB565", "BMP:"]),
        ("555.bmp", ["-define", "bmp:subtype=RGB555", "BMP:"]),
        ("8_palette.bmp", ["-type", "Palette", "-colors", "64", "BMP3:"]),
        ("4_palette.bmp", ["-type", "Palette", "-colors", "12", "-depth", "4", "BMP3:"]),
        ("1_mono.bmp", ["-monochrome", "BMP3:"]),
    ],
    "tga": [
        ("24.tga", ["-depth", "8", "TGA:"]),
        ("24_rle.tga", ["-compress", "RLE", "TGA:"]),
        ("32_alpha.tga", ["-alpha", "on", "TGA:"]),
        ("8_palette.tga", ["-type", "Palette", "-colors", "32", "TGA:"]),
        ("8_palette_rle.tga", ["-type", "Palette", "-colors", "32", "-compress", "RLE", "TGA:"]),
    ],
    "dds": [
        ("32.dds", ["-alpha", "on", "-define", "dds:compression=none", "DDS:"]),
        ("24.dds", ["-alpha", "off", "-define", "dds:compression=none", "DDS:"]),
        ("dxt1.dds", ["-define", "dds:compression=dxt1", "-define", "dds:mipmaps=0", "DDS:"]),
        ("dxt5.dds", ["-alpha", "on", "-define", "dds:compression=dxt5", "-define", "dds:mipmaps=0", "DDS:"]),
    ],
}


def tga16(width, height, descriptor):
    """A 16-bit true-colour TGA (1-5-5-5), which ImageMagick does not write."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 16, descriptor)
    pixels = b"".join(struct.pack("<H", (0x8000 if (x + y) % 3 else 0) | (x * 2 << 10) | (y * 2 << 5) | 7)
                      for y in range(height) for x in range(width))
    return header + pixels


def picture_seeds(seeds, args):
    source = os.path.join(args.media, "TITLE.BMP")
    for target, formats in PICTURE_FORMATS.items():
        for name, options in formats:
            out = options[-1] + "-"
            picture = run("convert", source, "-resize", "12x9!", *options[:-1], out)
            seeds.put(target, name, picture)
    seeds.put("tga", "16_bottom_left.tga", tga16(5, 3, 0x00))
    seeds.put("tga", "16_top_right.tga", tga16(5, 3, 0x30))


def wave_bytes(channels, width, rate, frames):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        w.writeframes(bytes((i * 37) & 0xFF for i in range(frames * channels * width)))
    return out.getvalue()


def chunk(ident: bytes, data: bytes) -> bytes:
    return ident + struct.pack("<I", len(data)) + data


def wav_seeds(seeds, args):
    seeds.copy("wav", "SE01.WAV", os.path.join(args.media, "SE01.WAV"))
    seeds.put("wav", "8_mono.wav", wave_bytes(1, 1, 11025, 40))
    seeds.put("wav", "16_stereo.wav", wave_bytes(2, 2, 22050, 30))
    fmt = struct.pack("<HHIIHH", 1, 1, 8000, 16000, 2, 16)
    samples = bytes(range(64))
    riff = lambda body: b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WAVE" + body
    seeds.put("wav", "data_before_fmt.wav", riff(chunk(b"data", samples) + chunk(b"fmt ", fmt)))
    seeds.put("wav", "odd_list_chunk.wav", riff(chunk(b"LIST", b"INFOx") + chunk(b"fmt ", fmt) + chunk(b"data", samples)))
    seeds.put("wav", "data_cut_short.wav", riff(chunk(b"fmt ", fmt)) + b"data" + struct.pack("<I", 4096) + samples)


SCRIPTS = [
    ("variables", "<SF name 月見><PF name><INCF n><INCF n><DECF m><RF r 6><IF n 2 Yes No>"
                  "\x01Yes\n二回です。<J End>\x01No\nちがう<J End>\x01End\n<DF name>おわり"),
    ("evaluate", "<EVAL x = 5, x += 2, s = 'a' * 3, t = s + x, y = 7 / 2, z = 2 ** 10, f = 5!>"
                 "<EVAL b = x > 3 && len(s) == 3 ? 'yes' : 'no', c = 'abc'[1], d = asc('A') + chr(66)>"
                 "<IB (x>6) Big Small>\x01Big\n<EVAL w = float(x) * 1.5, v = int('12') + abs(-3)>大"
                 "\x01Small\n小"),
    ("strings", "<SF s あいうえお><SLEN n s><SMID m s 2 4><SLEF l s 2><SRIG r s 2><SCAT c s m l>"
                "<SREP s い イ><SFIN k s う><SSET s 0 x><SGET g s 1><CHR h 65><ASC a s><= q 3 + 4>"
                "<+ sum 1 2 3><+F fs 1.5 2.25><RRF rr 1..5><SWAP l r><=[] cp s>"),
    ("tags", "文字<BREA>と<P>ページ#<LOCK 0><HALT>改行\nの<COLOR FF0000><FONT 'ＭＳ 明朝' 20 20>"
             "<RUBY>よみ</RUBY>漢字<VW>縦</VW><SUB>下</SUB><SUP>上</SUP><HR 2><MOVE 3 4><GAP 1 2>"
             "<IMG PIC 8 8><!-- comment --><XYZ unknown><><J main2>\x01main2\n<TXT 2 1><WEAT 3><UD *.BMP>"),
    ("self_jump", "a<J main>"),
    ("saved_game", "<CAL 0 1 3 9 0 12><NAME 太郎 山田 たろう やまだ><SD 2><SP 1 0><DATE><SGAM 2><PSFI 2>"
                   "<LNAM><FNAM><SITE 4><SPRO A 3><CSET 1 2><LGAM 1><LGAM 2><LGAM 5><SFR 30><DATE>"),
]


# The entry points that run scripts, each on the same seeds.
SCRIPT_TARGETS = ("script", "text", "world", "story")


def script_seeds(seeds, args):
    labels = {}
    for name in sorted(os.listdir(args.scripts)):
        with open(os.path.join(args.scripts, name), encoding="utf-8") as f:
            labels[name] = f.read().encode("cp932")
    every_label = b"".join(b"\x01" + name.encode("cp932") + b"\n" + text for name, text in labels.items())
    for target in SCRIPT_TARGETS:
        for name, text in labels.items():
            seeds.put(target, name, text)
        # The demonstration's tours, each from its first label with every label to jump to.
        for start in ("Garden", "Flow2D", "Tour", "Init"):
            if start in labels:
                seeds.put(target, "all_from_" + start, ("<J %s>" % start).encode("cp932") + every_label)
        for name, text in SCRIPTS:
            seeds.put(target, name, text.encode("cp932"))


def typed(kind, value):
    if kind == "int":
        return b"\x02" + struct.pack("<i", value)
    if kind == "float":
        return b"\x03" + struct.pack("<f", value)
    if kind == "bool":
        return b"\x01" + bytes([value])
    return b"\x05" + value.encode("cp932")


def written_by(writer):
    """The bytes one of the tests' independent writers writes with its sample values."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "written")
        run(sys.executable, writer, "write", path)
        with open(path, "rb") as f:
            return f.read()


def saved_game_seeds(seeds, args):
    record = written_by(args.record_writer)
    variables = [(b"NAME", typed("str", "月見"), 0, 0), (b"TURN", typed("int", 12), 31, 0),
                 (b"RATE", typed("float", 0.5), 16, 0), (b"FLAG", typed("bool", 1), 11, 9),
                 (b"EMPTY", b"", 0, 0)]
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "characters", "placed.block"), "rb") as f:
        characters = f.read()
    game = [(b"_param_", record, 31, 0), (b"_savetime_", b"2024/ 5/ 7  09:03:11", 31, 0),
            (b"_characters_", characters, 31, 0)]
    seeds.put("saved_game", "slot.tda", archive(game + variables))
    seeds.put("saved_game", "slot_plain.tda", archive([(n, d, 0, 0) for n, d, _, _ in game]))
    seeds.put("saved_game", "no_record.tda", archive(variables))
    seeds.put("saved_game", "no_characters.tda", archive(game[:2] + variables))


# Map characters' blocks: offsets of the tests' writer (character_block_struct.py). One
# character's record is 916 bytes; the 19 occupants follow the 16 records and the restore flag.
CHARACTER_RECORD = 916
CHARACTER_OCCUPANTS = 16 * CHARACTER_RECORD + 4


def characters_seeds(seeds, args):
    block = written_by(args.character_writer)
    seeds.put("characters", "written.block", block)

    def changed(offset, data):
        return block[:offset] + data + block[offset + len(data):]

    c5 = 5 * CHARACTER_RECORD
    seeds.put("characters", "one_byte_short.block", block[:-1])
    seeds.put("characters", "level_9.block", changed(c5, struct.pack("<i", 9)))
    seeds.put("characters", "facing_4.block", changed(c5 + 48, struct.pack("<i", 4)))
    seeds.put("characters", "occupant_48.block", changed(CHARACTER_OCCUPANTS + 4 * 7, struct.pack("<i", 48)))
    seeds.put("characters", "label_with_lt.block", changed(c5 + 900 + 1, b"<"))
    seeds.put("characters", "restore_flag_clear.block", changed(16 * CHARACTER_RECORD, b"\0"))


def settings_seeds(seeds, args):
    seeds.copy("settings", "Save.TDA", os.path.join(args.game, "Save.TDA"))
    data = struct.pack("<i", 40) + bytes([1, 2, 0, 1, 1, 0, 0]) + "名".encode("cp932").ljust(128, b"\0") + b"\0"
    common = bytes(2) + bytes([1, 0, 1] + [0] * 61)
    title = b"Moonwhistle"
    seeds.put("settings", "full.tda", archive([(b"data", data, 31, 0), (b"common", common, 31, 0), (title, title, 31, 0)]))
    seeds.put("settings", "short_common.tda", archive([(b"data", data, 0, 0), (b"common", common[:10], 0, 0), (title, title, 0, 0)]))
    seeds.put("settings", "foreign.tda", archive([(b"data", data, 0, 0), (b"Other", b"Other", 0, 0)]))


INSTALL_SCRIPTS = {
    "calls_and_numbers": """
        Set N 0
    Loop:
        Eval N "+=" 1
        If N "<" 3 "Body"
        Cal R N "*" 7
        IfString R "==" "21" "Done"
        Goto "Loop"
    Body:
        Append Log N
        Return
    Done:
        AddChoice "one" "One"
        Select
    One:
        Message Log
        Exit
    """,
    "copies": """
        SetInstallFolder "C:\\Target\\"
        AddChoice "copy" "CopyAll"
        AddChoice "read" "Read"
        Select
    CopyAll:
        Copy "GAME\\*.*" ""
        Copy "README.TXT" "DOCS"
        Copy "MISSING.TXT" ""
        SaveRecord
        Exit
    Read:
        Open "README.TXT" "%"
        RegRead "Software\\Tarnwick\\KOV" Previous
        Title Previous
        Select
    """,
    "other_file": """
        Call "Quenfold.QSD:Far"
        Goto "missing.qsd:Label"
    Far:
        Return
    """,
}


def install_seeds(seeds, args):
    seeds.copy("install_script", "Quenfold.QSD", args.installer)
    defines = "\n".join("define %s %s" % pair for pair in (
        ("Exit", "0x10000003"), ("Select", "0x10000201"), ("AddChoice", "0x10000202"),
        ("SaveRecord", "0x10000301"), ("SetInstallFolder", "0x10000401"), ("Message", "0x10000402"),
        ("Title", "0x10000403"), ("RegRead", "0x10000501"), ("Append", "0x10000601"),
        ("Open", "0x10000101"), ("Copy", "0x10000102"), ("Goto", "0x10000001"), ("Return", "0x10000002"),
        ("Call", "21"), ("Set", "23"), ("If", "24"), ("Eval", "26"), ("Cal", "27"), ("IfString", "28")))
    with tempfile.TemporaryDirectory() as folder:
        for name, body in INSTALL_SCRIPTS.items():
            source = os.path.join(folder, name + ".txt")
            compiled = os.path.join(folder, name + ".QSD")
            lines = [line.strip() for line in body.splitlines()]
            with open(source, "w", encoding="utf-8") as f:
                f.write(defines + "\n" + "\n".join(lines) + "\n")
            run(args.kovtool, "qsd", "asm", source, compiled)
            seeds.copy("install_script", name + ".QSD", compiled)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    for option in ("--game", "--media", "--installer", "--scripts", "--kovtool", "--record-writer",
                   "--character-writer"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    shutil.rmtree(args.out, ignore_errors=True)
    seeds = Seeds(args.out)
    for make in (archive_seeds, picture_seeds, wav_seeds, script_seeds, saved_game_seeds, characters_seeds,
                 settings_seeds, install_seeds):
        make(seeds, args)


if __name__ == "__main__":
    main()
