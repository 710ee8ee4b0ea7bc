"""The story's pictures: the twelve pictures of its episodes and endings (EV01 to EV12,
full screen, each with its signature patch), which the gallery shows once they have been
seen, their thumbnails for the extras (SN01 to SN12, 96 x 72), and the shell drawn inside a
text (SHELL, written to the game folder by write_text_pictures, since a picture in text is
read from a file). Words are IPA glyphs drawn by ImageMagick."""

import os

from .canvas import KEY, MINCHO, WHITE, Canvas, label, q, signature

NIGHT = q(24, 32, 72)
DUSK = q(232, 136, 88)
SEA = q(40, 96, 168)
MOON = q(248, 240, 200)
INK = q(24, 24, 48)
LANTERN = q(216, 48, 40)

# Number, title and scene of each picture; the scene draws onto a 640 x 480 canvas.
TITLES = {
    1: "提灯の灯る商店街", 2: "町の古文書", 3: "夕暮れの屋上", 4: "閉店後の喫茶店",
    5: "月の道", 6: "神社の月笛", 7: "秘密の大きな木", 8: "ひとりの帰り道",
    9: "月笛の音色", 10: "月夜の約束", 11: "町の先生", 12: "町の仲間",
}


def signature_colour(n):
    """Colours no other full-screen picture of the demonstration uses."""
    return q(8, 16 * n, 200)


def sky_and_sea(c, sky, horizon=300):
    c.rect(0, 0, 640, horizon, sky)
    c.rect(0, horizon, 640, 480, SEA)


def moon_path(c, x=460, y=110):
    c.disc(x, y, 44, MOON)
    for k in range(8):
        w = 12 + 10 * k
        c.rect(x - w // 2, 304 + 20 * k, x + w // 2, 312 + 20 * k, MOON)


def lanterns(c, y, count=8):
    for k in range(count):
        x = 48 + 76 * k
        c.rect(x + 14, y - 20, x + 18, y, INK)
        c.disc(x + 16, y + 18, 18, LANTERN)
        c.rect(x + 8, y + 16, x + 24, y + 20, q(248, 208, 96))


def people(c, count, y=300):
    colours = [q(216, 72, 64), q(64, 120, 216), q(96, 184, 72), q(232, 160, 48), q(200, 80, 176)]
    for k in range(count):
        x = 320 - 60 * (count - 1) // 2 + 60 * k
        c.polygon([(x - 20, y + 120), (x - 12, y + 30), (x + 12, y + 30), (x + 20, y + 120)], colours[k % 5])
        c.disc(x, y + 12, 18, q(248, 216, 184))


def scene(n):
    c = Canvas(640, 480, NIGHT)
    if n == 1:  # lanterns over the shopping street at dusk
        c.rect(0, 0, 640, 480, DUSK)
        for k in range(5):
            c.rect(16 + 128 * k, 160, 128 * k + 120, 400, q(136, 96, 80))
            c.rect(32 + 128 * k, 300, 128 * k + 104, 400, q(248, 216, 144))
        c.rect(0, 400, 640, 480, q(120, 104, 96))
        lanterns(c, 96)
    elif n == 2:  # an old, darkened scroll on the library's desk
        c.rect(0, 0, 640, 480, q(120, 88, 64))
        c.rect(80, 96, 560, 384, q(72, 48, 40))
        for k in range(9):
            c.rect(480 - 48 * k, 128, 488 - 48 * k, 352, q(176, 144, 104))
        c.disc(72, 240, 24, q(176, 128, 72))
        c.disc(568, 240, 24, q(176, 128, 72))
    elif n == 3:  # the school roof at sunset over the town and the sea
        sky_and_sea(c, DUSK, 260)
        c.disc(320, 250, 60, q(248, 200, 96))
        c.rect(0, 340, 640, 480, q(152, 152, 160))
        for k in range(17):
            c.rect(40 * k, 330, 40 * k + 6, 360, q(96, 96, 104))
        c.rect(0, 330, 640, 336, q(96, 96, 104))
    elif n == 4:  # the café after closing, under its lamp
        c.rect(0, 0, 640, 480, q(72, 48, 40))
        c.rect(0, 360, 640, 480, q(120, 80, 56))
        c.polygon([(290, 80), (350, 80), (390, 150), (250, 150)], q(232, 200, 120))
        c.disc(320, 170, 20, q(248, 240, 176))
        c.rect(200, 300, 440, 320, q(160, 112, 72))
        c.disc(320, 290, 16, WHITE)
    elif n == 5:  # the moon's path on the night sea
        sky_and_sea(c, NIGHT)
        moon_path(c)
    elif n == 6:  # the shrine at night with the flute before it
        c.rect(0, 380, 640, 480, q(96, 88, 80))
        c.rect(170, 120, 470, 140, LANTERN)
        c.rect(140, 96, 500, 120, LANTERN)
        c.rect(200, 140, 224, 380, LANTERN)
        c.rect(416, 140, 440, 380, LANTERN)
        c.rect(240, 300, 400, 312, q(200, 168, 96))
        c.disc(560, 80, 30, MOON)
    elif n == 7:  # the great tree of the park
        c.rect(0, 0, 640, 480, q(152, 208, 248))
        c.rect(0, 360, 640, 480, q(96, 168, 80))
        c.rect(296, 200, 344, 380, q(104, 72, 48))
        c.disc(320, 170, 140, q(56, 136, 64))
        c.disc(220, 220, 80, q(72, 152, 72))
        c.disc(420, 220, 80, q(72, 152, 72))
    elif n == 8:  # a lone traveller at the station
        sky_and_sea(c, q(184, 168, 200), 320)
        c.rect(0, 360, 640, 400, q(136, 136, 144))
        c.rect(0, 400, 640, 480, q(88, 88, 96))
        people(c, 1, 240)
    elif n == 9:  # the moon and the notes of the flute
        sky_and_sea(c, NIGHT)
        moon_path(c, 320)
        for k in range(5):
            x, y = 120 + 100 * k, 200 - 30 * (k % 2)
            c.disc(x, y, 10, MOON)
            c.rect(x + 6, y - 40, x + 10, y, MOON)
    elif n == 10:  # fireworks over the sea, everyone on the beach
        sky_and_sea(c, NIGHT)
        for cx, cy, colour in ((160, 110, q(248, 96, 96)), (330, 80, q(248, 224, 96)), (500, 120, q(120, 200, 248))):
            for k in range(12):
                c.rect(cx - 3 + (k - 6) * 10, cy - 3 + ((k * 7) % 12 - 6) * 8, cx + 3 + (k - 6) * 10,
                       cy + 3 + ((k * 7) % 12 - 6) * 8, colour)
            c.disc(cx, cy, 8, colour)
        c.rect(0, 400, 640, 480, q(216, 200, 160))
        people(c, 5, 290)
    elif n == 11:  # the classroom with the town's children
        c.rect(0, 0, 640, 480, q(216, 208, 184))
        c.rect(120, 40, 520, 200, q(40, 88, 64))
        c.rect(0, 360, 640, 480, q(160, 120, 80))
        people(c, 4, 250)
    elif n == 12:  # friends seeing you off on the platform
        sky_and_sea(c, q(168, 200, 232), 320)
        c.rect(0, 360, 640, 400, q(136, 136, 144))
        c.rect(0, 400, 640, 480, q(88, 88, 96))
        people(c, 5, 240)
    c.rect(24, 420, 344, 460, WHITE)
    label(c, 24, 420, 320, 40, TITLES[n], INK, 22, MINCHO)
    signature(c, signature_colour(n))
    return c


def thumbnail(picture, width=96, height=72):
    """The picture shrunk to the extras' cell, by its nearest pixels."""
    small = Canvas(width, height, (0, 0, 0))
    for y in range(height):
        row = picture.rows[y * picture.height // height]
        small.rows[y] = bytearray(b"".join(bytes(row[(x * picture.width // width) * 3:][:3]) for x in range(width)))
    return small


def shell():
    """A scallop shell on the colour key, small enough to stand in a line of text."""
    c = Canvas(24, 24, KEY)
    c.polygon([(12, 22), (1, 9), (5, 3), (12, 1), (19, 3), (23, 9)], q(248, 200, 184))
    for x in (6, 9, 12, 15, 18):
        c.polygon([(12, 21), (x - 1, 4), (x + 1, 4)], q(216, 136, 128))
    return c


def write(out):
    for n in TITLES:
        picture = scene(n)
        picture.save(out, "EV%02d.BMP" % n)
        thumbnail(picture).save(out, "SN%02d.BMP" % n)


def write_text_pictures(folder):
    os.makedirs(folder, exist_ok=True)
    shell().save(folder, "SHELL.BMP")
