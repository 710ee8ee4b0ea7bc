"""The title pictures, the icon sheet CF, the calendar sheet, the information overlay, the
wide background picture and the map characters' sprite sheet. The other interface sheets
are the widgets' (widgets.py), the button faces the menus' (menus.py)."""

from .canvas import BLACK, KEY, PALETTE, WHITE, Canvas, icon, q, signature
from .map_tour import face, face_cells

def title():
    """The title shown after start-up: a night scene of flat shapes, no text."""
    sky = q(24, 32, 88)
    c = Canvas(640, 480, sky)
    stars = [(64, 96), (136, 72), (200, 120), (300, 84), (352, 140), (404, 92), (568, 84),
             (600, 220), (40, 200), (250, 180), (380, 230), (560, 300)]
    for x, y in stars:
        c.rect(x, y, x + 4, y + 4, WHITE)
    c.disc(480, 160, 64, q(248, 232, 160))
    c.disc(508, 140, 54, sky)
    c.polygon([(120, 120), (160, 170), (120, 220), (80, 170)], q(232, 144, 48))
    c.disc(150, 600, 280, q(40, 112, 56))
    c.disc(540, 620, 290, q(56, 144, 64))
    c.polygon([(236, 300), (344, 300), (290, 244)], q(120, 56, 32))
    c.rect(248, 300, 332, 376, q(200, 64, 48))
    c.rect(276, 320, 304, 348, q(248, 216, 88))
    c.rect(0, 440, 640, 480, q(32, 72, 40))
    signature(c)
    return c


def title_a():
    """The first picture behind the title: a sunrise over the sea, no text."""
    c = Canvas(640, 480, q(232, 144, 72))
    c.rect(0, 0, 640, 120, q(200, 96, 72))
    c.disc(320, 300, 96, q(248, 232, 120))
    c.rect(0, 300, 640, 480, q(40, 88, 160))
    for w, y in [(160, 320), (120, 344), (80, 372), (40, 404)]:
        c.rect(320 - w // 2, y, 320 + w // 2, y + 8, q(248, 200, 112))
    c.polygon([(40, 300), (120, 220), (200, 300)], q(72, 56, 88))
    signature(c)
    return c


def cf():
    """Interface sheet 2: one hundred 48 x 48 icons, each with its number, but for the
    map icons' faces (map_tour.py)."""
    c = Canvas(480, 480, KEY)
    faces = face_cells()
    for n in range(100):
        x = 48 * (n % 10)
        y = 48 * (n // 10)
        if n in faces:
            face(c, x, y, n)
            continue
        icon(c, x, y, 48, n)
        c.text(x + 20, y + 21, "%02d" % n, BLACK)
    return c


def cal():
    """The date widget's calendar sheet: a page with a red band and a grid of days."""
    c = Canvas(96, 96, KEY)
    c.rect(4, 4, 92, 92, WHITE)
    c.rect(4, 4, 92, 24, q(200, 56, 48))
    for row in range(5):
        for col in range(7):
            x = 8 + 12 * col
            y = 30 + 12 * row
            c.rect(x, y, x + 8, y + 8, q(232, 72, 64) if col == 0 else q(88, 96, 120))
    return c


def info():
    """The background's second overlay: a dark plate with a light border."""
    c = Canvas(288, 48, KEY)
    c.rect(4, 4, 284, 44, q(16, 24, 64))
    c.frame(4, 4, 284, 44, q(200, 208, 240), 2)
    c.disc(28, 24, 12, q(248, 216, 88))
    return c


def wide_picture():
    """The 960 x 720 picture that fills scrolled background strips: a checker of 48 px
    tiles with a few large shapes."""
    c = Canvas(960, 720, q(56, 72, 120))
    for ty in range(0, 720, 48):
        for tx in range(0, 960, 48):
            if (tx // 48 + ty // 48) % 2:
                c.rect(tx, ty, tx + 48, ty + 48, q(72, 96, 152))
    c.disc(480, 360, 200, q(232, 200, 96))
    c.polygon([(120, 600), (240, 420), (360, 600)], q(200, 80, 64))
    c.rect(640, 120, 840, 240, q(64, 160, 112))
    return c


def tpchar():
    """The map characters' sprite sheet: row r is character r, column n the frame n
    (walk step n mod 3 facing n div 3), cells of 48 x 64."""
    c = Canvas(576, 1024, KEY)
    skin = q(248, 208, 168)
    for row in range(16):
        body = PALETTE[row % len(PALETTE)] if row < 10 else q(40 + 16 * row, 64, 200 - 8 * row)
        for frame in range(12):
            x = 48 * frame
            y = 64 * row
            step, facing = frame % 3, frame // 3
            swing = (step - 1) * 4
            c.rect(x + 16 + swing, y + 44, x + 22 + swing, y + 62, q(48, 40, 56))
            c.rect(x + 26 - swing, y + 44, x + 32 - swing, y + 62, q(48, 40, 56))
            c.rect(x + 14, y + 24, x + 34, y + 46, body)
            c.disc(x + 24, y + 14, 10, skin)
            ex, ey = [(6, 4), (-6, 4), (-6, -4), (6, -4)][facing]
            c.rect(x + 23 + ex, y + 13 + ey // 2, x + 26 + ex, y + 16 + ey // 2, BLACK)
    return c


PICTURES = {
    "TITLE_A.BMP": title_a,
    "TITLE.BMP": title,
    "CF.BMP": cf,
    "CAL.BMP": cal,
    "INFO.BMP": info,
    "960X720.BMP": wide_picture,
    "TPCHAR.BMP": tpchar,
}


def write(out):
    for name, draw in PICTURES.items():
        draw().save(out, name)
