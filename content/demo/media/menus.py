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

# Captions of the demonstration's command ids: the places' commands (1 to 25: lessons, talk
# and act, help, dates, the six lessons), the title menu (26 to 31, 47), the save slots (32
# to 37), yes and no (45, 46), the places of the map's two halves (38 to 44, 48) and going
# back (59), the map's bar (50 to 54), help (56), the map's system menu (57, 58, 66), the
# private event (61), the options (68, 69), the title's bar (4, 5, 60, 62, 63), and the bars
# of the extras and the music mode (49, 55, 64; 53 and 59 as above).
CAPTIONS = {
    1: "個人教育", 2: "見て回る", 3: "注文", 4: "確認", 5: "案内", 6: "読書", 7: "散歩", 8: "勉強",
    9: "泳ぐ", 10: "参拝", 11: "手伝う", 12: "約束", 13: "誘う", 14: "約束", 15: "誘う", 16: "約束",
    17: "誘う", 18: "約束", 19: "誘う", 20: "技術", 21: "経験", 22: "感性", 23: "技術と経験",
    24: "技術と感性", 25: "経験と感性",
    26: "すぐ開始", 27: "はじめから", 28: "ロード", 29: "セーブ", 30: "設定", 31: "つづき",
    32: "データ１", 33: "データ２", 34: "データ３", 35: "データ４", 36: "データ５", 37: "データ６",
    38: "商店街", 39: "図書館", 40: "公園", 41: "学校", 42: "喫茶店", 43: "音楽室", 44: "海辺",
    45: "はい", 46: "いいえ", 47: "終了", 48: "神社", 49: "前の曲", 50: "西の町", 51: "東の町", 52: "記録",
    53: "次へ", 54: "タイトル", 55: "音楽", 56: "手伝う", 57: "翌日へ", 58: "Ｑセーブ", 59: "戻る", 60: "話す",
    61: "相談", 62: "調べる", 63: "選ぶ", 64: "再生", 66: "情報", 68: "画廊", 69: "おまけ",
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
