"""The object world's garden: its floor, the hedge and terrace blocks, the walker and the
cat (four facings each, standing and walking), the fountain (water and splash), the lamp
(off and on) and the sign, whose words are drawn with the IPA Gothic font by ImageMagick.

The garden is 10 x 10 tiles around the world's origin, which the screen shows at (320, 240);
one tile along x moves a point 24 pixels right and 12 down, one along z 24 right and 12 up,
and one up 24 up."""

import os
import subprocess

from .canvas import BLACK, KEY, WHITE, Canvas, q

GARDEN_TILES = 10
FLOOR_WIDTH = 24 * GARDEN_TILES * 2
FLOOR_HEIGHT = 12 * GARDEN_TILES * 2
SIGN_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
SIGN_WORDS = "ひみつの庭"

GRASS = (q(88, 168, 72), q(104, 184, 80))
GRAVEL = q(200, 184, 152)
SKIN = q(248, 208, 168)


def floor():
    """The ground of the garden as one diamond, drawn under everything: grass tiles in a
    checker and a gravel path along x = 0 to the fountain."""
    c = Canvas(FLOOR_WIDTH, FLOOR_HEIGHT, KEY)
    half = GARDEN_TILES / 2
    for py in range(FLOOR_HEIGHT):
        for px in range(FLOOR_WIDTH):
            # The ground point (x, 0, z) in tiles drawn at this pixel's centre.
            a = (px + 0.5 - FLOOR_WIDTH / 2) / 24
            b = (py + 0.5 - FLOOR_HEIGHT / 2) / 12
            x, z = (a + b) / 2, (a - b) / 2
            if not (-half <= x < half and -half <= z < half):
                continue
            colour = GRASS[(int(x + half) + int(z + half)) % 2]
            if abs(x) < 0.5 and z < 0:
                colour = GRAVEL
            c.rows[py][px * 3:px * 3 + 3] = bytes(colour)
    return c


def block(c, x0, side, top, left, right):
    """A half-tile cell as a block whose top's left corner is at (x0, 6), its sides `side`
    pixels high."""
    c.polygon([(x0, 6 + side), (x0 + 12, 12 + side), (x0 + 12, 12), (x0, 6)], left)
    c.polygon([(x0 + 12, 12 + side), (x0 + 24, 6 + side), (x0 + 24, 6), (x0 + 12, 12)], right)
    c.polygon([(x0, 6), (x0 + 12, 0), (x0 + 24, 6), (x0 + 12, 12)], top)


def blocks():
    """A hedge block one tile high (24 x 36) and a terrace block half a tile high (24 x 24)."""
    c = Canvas(48, 36, KEY)
    block(c, 0, 24, q(56, 136, 48), q(32, 96, 32), q(40, 112, 40))
    block(c, 24, 12, q(184, 176, 160), q(128, 120, 112), q(152, 144, 128))
    return c


def figure(c, x, y, facing, step, body):
    """A small person in a 24 x 36 cell, feet at (x + 12, y + 34)."""
    swing = (step - 1) * 3 if step else 0
    c.rect(x + 8 + swing, y + 24, x + 11 + swing, y + 35, q(48, 40, 56))
    c.rect(x + 13 - swing, y + 24, x + 16 - swing, y + 35, q(48, 40, 56))
    c.rect(x + 6, y + 12, x + 18, y + 26, body)
    c.disc(x + 12, y + 7, 6, SKIN)
    if facing in (0, 1):
        # Toward the viewer: eyes on the side it faces (0 right, 1 left).
        ex = 3 if facing == 0 else -3
        c.rect(x + 11 + ex, y + 6, x + 13 + ex, y + 8, BLACK)
    else:
        c.rect(x + 7, y + 1, x + 17, y + 6, q(88, 56, 32))


def walker():
    """Row d is facing d, column f the frame: standing, then two walking steps."""
    c = Canvas(72, 144, KEY)
    for facing in range(4):
        for step in range(3):
            figure(c, 24 * step, 36 * facing, facing, step, q(64, 96, 200))
    return c


def cat():
    """Row d is facing d, column f the frame (sitting, walking); cells of 24 x 16, paws at
    (12, 14)."""
    c = Canvas(48, 64, KEY)
    fur = q(232, 144, 56)
    for facing in range(4):
        for step in range(2):
            x, y = 24 * step, 16 * facing
            c.rect(x + 5, y + 6, x + 19, y + 13, fur)
            head = 17 if facing in (0, 3) else 7
            c.disc(x + head, y + 6, 4, fur)
            c.rect(x + head - 1, y + 5, x + head, y + 6, BLACK)
            tail = 4 if facing in (0, 3) else 20
            c.rect(x + tail, y + 2 + step * 2, x + tail + 2, y + 8, fur)
            legs = (7, 16) if step else (9, 14)
            for leg in legs:
                c.rect(x + leg, y + 12, x + leg + 2, y + 15, q(184, 104, 40))
    return c


def fountain():
    """Three frames of water, then two of a splash; cells of 48 x 48, base centre at
    (24, 40)."""
    c = Canvas(240, 48, KEY)
    stone, water = q(168, 168, 184), q(88, 152, 232)
    for frame in range(5):
        x = 48 * frame
        c.disc(x + 24, 38, 22, q(128, 128, 144))
        c.disc(x + 24, 36, 20, stone)
        c.disc(x + 24, 36, 16, water)
        c.rect(x + 21, 14, x + 27, 36, stone)
        if frame < 3:
            for k in range(3):
                h = 4 + ((frame + k) % 3) * 3
                c.rect(x + 16 + 6 * k, 24 - h, x + 19 + 6 * k, 30 - h, water)
        else:
            for k in range(5):
                c.disc(x + 8 + 8 * k, 8 + (frame - 3 + k) % 2 * 6, 3, WHITE)
            c.rect(x + 18, 4, x + 30, 24, water)
    return c


def lamp():
    """A garden lamp off and on (16 x 48, foot at (8, 46))."""
    c = Canvas(32, 48, KEY)
    for on in range(2):
        x = 16 * on
        c.rect(x + 7, 14, x + 9, 47, q(64, 64, 72))
        c.rect(x + 3, 4, x + 13, 14, q(248, 232, 120) if on else q(96, 96, 104))
        c.rect(x + 2, 2, x + 14, 4, q(48, 48, 56))
    return c


def sign(out):
    """A wooden sign with the garden's name in IPA Gothic (80 x 48, foot at (40, 46))."""
    subprocess.run(
        ["/usr/bin/convert", "-size", "80x48", "xc:#00ff00", "+antialias",
         "-fill", "#785030", "-draw", "rectangle 37,28 42,47",
         "-fill", "#d0a060", "-draw", "rectangle 0,0 79,29",
         "-antialias", "-font", SIGN_FONT, "-pointsize", "14", "-fill", "#302010",
         "-gravity", "north", "-annotate", "+0+7", SIGN_WORDS,
         "-type", "TrueColor", "BMP3:" + os.path.join(out, "GSIGN.BMP")],
        check=True)


PICTURES = {
    "GFLOOR.BMP": floor,
    "GBLOCK.BMP": blocks,
    "GWALK.BMP": walker,
    "GCAT.BMP": cat,
    "GFOUNT.BMP": fountain,
    "GLAMP.BMP": lamp,
}


def write(out):
    for name, draw in PICTURES.items():
        draw().save(out, name)
    sign(out)
