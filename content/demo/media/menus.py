"""The button faces "CMD" of the command bar and the scene menus: 8 x 9 faces of 80 x 32,
face n for command id n. The ids the demonstration uses carry their caption in Japanese,
drawn with the IPA Gothic font by ImageMagick; the others show their number. Face 0 is
transparent, so an empty place of the bar draws nothing."""

import os
import shutil
import subprocess
import tempfile

from .canvas import KEY, PALETTE, WHITE, Canvas, q

FACE_W, FACE_H = 80, 32
COLUMNS, ROWS = 8, 9

# Captions of the demonstration's command ids: the bar's named commands (1 to 5), the title
# commands (9 to 11, 18), the title menu (26 to 31, 47), the save slots (32 to 37), yes and
# no (16, 17, 45, 46) and the map's system menu (57, 58, 66).
CAPTIONS = {
    1: "話す", 2: "調べる", 3: "選ぶ", 4: "確認", 5: "案内",
    9: "新規", 10: "序章", 11: "おまけ", 16: "はい", 17: "いいえ", 18: "終了",
    26: "すぐ開始", 27: "はじめから", 28: "ロード", 29: "セーブ", 30: "設定", 31: "つづき",
    32: "データ１", 33: "データ２", 34: "データ３", 35: "データ４", 36: "データ５", 37: "データ６",
    45: "はい", 46: "いいえ", 47: "終了", 57: "次へ", 58: "Ｑセーブ", 66: "情報",
}
FONT = "IPAGothic"
TEXT_COLOUR = q(16, 16, 40)


def convert_program():
    """The system's ImageMagick."""
    return "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def font_file():
    """The IPA Gothic font file as fontconfig finds it."""
    found = subprocess.run(["fc-match", "-f", "%{file}", FONT], check=True, capture_output=True, text=True)
    return found.stdout


def face_origin(n):
    return FACE_W * (n % COLUMNS), FACE_H * (n // COLUMNS)


def plates():
    """Every face but 0 as a light plate with a border, on the key colour."""
    c = Canvas(FACE_W * COLUMNS, FACE_H * ROWS, KEY)
    for n in range(1, COLUMNS * ROWS):
        x, y = face_origin(n)
        colour = PALETTE[n % len(PALETTE)]
        c.rect(x + 2, y + 2, x + FACE_W - 2, y + FACE_H - 2, WHITE)
        c.rect(x + 4, y + 4, x + FACE_W - 4, y + FACE_H - 4, q(232, 232, 224))
        c.rect(x + 4, y + FACE_H - 7, x + FACE_W - 4, y + FACE_H - 4, colour)
        if n not in CAPTIONS:
            label = str(n)
            c.text(x + FACE_W // 2 - (len(label) * 8 - 2) // 2, y + 10, label, TEXT_COLOUR, 2)
    return c


def annotate_arguments(font):
    """ImageMagick's drawing of every caption, centred on its face."""
    args = ["-font", font, "-fill", "#%02x%02x%02x" % TEXT_COLOUR]
    for n, caption in sorted(CAPTIONS.items()):
        x, y = face_origin(n)
        size = 16 if len(caption) <= 4 else 13
        args += ["-pointsize", str(size), "-gravity", "NorthWest",
                 "-draw", "text %d,%d '%s'" % (x + (FACE_W - size * len(caption)) // 2,
                                              y + (FACE_H - 3 - size) // 2 - 1, caption)]
    return args


def cmd(out):
    with tempfile.TemporaryDirectory() as work:
        base = os.path.join(work, "plates.bmp")
        plates().save(work, "plates.bmp")
        target = os.path.join(out, "CMD.BMP")
        subprocess.run([convert_program(), base] + annotate_arguments(font_file())
                       + ["-type", "TrueColor", "BMP3:" + target], check=True)


def write(out):
    if shutil.which("fc-match") is None:
        raise SystemExit("menus.py: fontconfig's fc-match is needed to find the IPA Gothic font")
    cmd(out)
