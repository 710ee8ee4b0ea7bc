"""The pictures of the extras: the appendix screen APPENDIX with its 6 x 4 grid of places for
thumbnails and the player strip, the 24 thumbnails SN01 to SN24 (96 x 72), the galleries'
pictures EV01 to EV20 and EX01 to EX20, the page BL shown while no picture has been seen,
and the music mode's screen MUSIC with its disc and the places of its buttons. Every
full-screen picture carries its signature patch."""

from .canvas import MINCHO, PALETTE, WHITE, Canvas, icon, label, q, signature

INK = q(24, 24, 48)
GRID_LEFT, GRID_TOP, PITCH_X, PITCH_Y, CELL_W, CELL_H = 12, 80, 104, 80, 96, 72

TITLES = [
    "夕暮れの商店街", "図書館の窓", "公園の大きな木", "夕暮れの屋上", "閉店後の喫茶店",
    "音楽室の夕日", "夜の浜辺", "夜の神社", "雨上がり", "夕立",
    "ひとりの帰り道", "月笛の音色", "月夜の約束", "町の先生", "町の仲間",
    "星の夜", "花火", "秋の気配", "月見", "旅立ち",
]


def gallery_picture(k, extra):
    """Gallery picture k (0 to 19) of the first (EV) or second (EX) gallery."""
    number = k + 1
    sky = PALETTE[(k + (3 if extra else 0)) % len(PALETTE)]
    c = Canvas(640, 480, sky)
    c.rect(0, 300 + 6 * (k % 5), 640, 480, PALETTE[(k + 5) % len(PALETTE)])
    for j in range(4):
        c.disc(100 + 140 * j, 200 + 20 * ((j + k) % 3), 30 + 4 * ((j * k) % 5), q(248, 240, 208))
    c.rect(140, 40, 500, 96, WHITE)
    title = TITLES[k] if not extra else "もうひとつの" + TITLES[k]
    label(c, 140, 40, 360, 56, "%s%02d %s" % ("EX" if extra else "EV", number, title), INK, 24, MINCHO)
    signature(c)
    return c


def thumbnail(n):
    """Thumbnail n (1 to 24): a small tile in the picture's colours with its number."""
    c = Canvas(CELL_W, CELL_H, PALETTE[(n - 1) % len(PALETTE)])
    c.rect(4, 48, CELL_W - 4, CELL_H - 4, WHITE)
    c.disc(48, 26, 16, q(248, 240, 208))
    c.text(38, 54, "%02d" % n, INK, 2)
    return c


def appendix():
    """The appendix: dark places for the 24 thumbnails, its title, the player strip."""
    c = Canvas(640, 480, q(48, 56, 88))
    c.rect(160, 16, 480, 64, WHITE)
    label(c, 160, 16, 320, 48, "おまけ", INK, 28, MINCHO)
    for cell in range(24):
        x = GRID_LEFT + PITCH_X * (cell % 6)
        y = GRID_TOP + PITCH_Y * (cell // 6)
        c.rect(x, y, x + CELL_W, y + CELL_H, q(32, 40, 64))
        c.frame(x, y, x + CELL_W, y + CELL_H, q(96, 104, 144), 2)
    for i in range(4):
        x = 536 + 24 * i
        c.rect(x, 456, x + 16, 472, q(32, 40, 64))
        icon(c, x, 456, 16, 70 + i)
    signature(c)
    return c


def blank():
    """The page of a gallery without a picture yet."""
    c = Canvas(640, 480, q(40, 40, 48))
    c.rect(120, 200, 520, 280, q(64, 64, 80))
    label(c, 120, 200, 400, 80, "まだありません", WHITE, 32, MINCHO)
    signature(c)
    return c


def music():
    """The music mode: a disc and the row where its buttons stand."""
    c = Canvas(640, 480, q(24, 32, 56))
    c.disc(320, 200, 120, q(184, 192, 208))
    c.disc(320, 200, 112, q(120, 136, 176))
    c.disc(320, 200, 24, q(24, 32, 56))
    c.rect(160, 24, 480, 64, WHITE)
    label(c, 160, 24, 320, 40, "音楽鑑賞", INK, 26, MINCHO)
    c.rect(0, 440, 640, 480, q(40, 48, 80))
    signature(c)
    return c


def write(out):
    for k in range(20):
        gallery_picture(k, False).save(out, "EV%02d.BMP" % (k + 1))
        gallery_picture(k, True).save(out, "EX%02d.BMP" % (k + 1))
    for n in range(1, 25):
        thumbnail(n).save(out, "SN%02d.BMP" % n)
    appendix().save(out, "APPENDIX.BMP")
    blank().save(out, "BL.BMP")
    music().save(out, "MUSIC.BMP")
