"""The title pictures, the four interface sheets, the calendar sheet, the information
overlay, the wide background picture and the map characters' sprite sheet."""

from .canvas import BLACK, KEY, PALETTE, WHITE, Canvas, icon, q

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
    return c


def panel_piece(c, x, y, top=False, bottom=False, left=False, right=False):
    """A 16 x 16 piece of the message frame: dark fill with a light border on given sides."""
    c.rect(x, y, x + 16, y + 16, q(16, 24, 64))
    edge = q(200, 208, 240)
    if top:
        c.rect(x, y + 2, x + 16, y + 4, edge)
    if bottom:
        c.rect(x, y + 12, x + 16, y + 14, edge)
    if left:
        c.rect(x + 2, y, x + 4, y + 16, edge)
    if right:
        c.rect(x + 12, y, x + 14, y + 16, edge)


def char01():
    """Interface sheet 0: button cells (left, filled by the command bar), icons, the help
    strip, the message frame pieces and the advance button. Where the part table lets
    parts overlap, the frame pieces are drawn last and win."""
    c = Canvas(640, 256, KEY)
    for i in range(4, 13):
        icon(c, 144 + 48 * (i - 4), 0, 48, i)
    strip = q(16, 24, 64)
    c.disc(172, 12, 11, strip)
    c.rect(172, 1, 184, 23, strip)
    c.rect(184, 1, 208, 23, strip)
    c.rect(208, 1, 220, 23, strip)
    c.disc(220, 12, 11, strip)
    for i, x in enumerate((624, 632, 624, 632)):
        y = 24 if i < 2 else 32
        c.rect(x + 1, y + 1, x + 7, y + 7, PALETTE[i])
    for i in range(66, 70):
        icon(c, 160 + 32 * (i - 66), 96, 32, i)
    for i in range(93, 100):
        icon(c, 384 + 32 * (i - 93), 128, 32, i)
    # Parts 90 to 92: the ends and the middle of the strip frame, 16 x 88.
    edge = q(200, 208, 240)
    for x in (160, 176, 192):
        c.rect(x, 32, x + 16, 120, strip)
        c.rect(x, 34, x + 16, 36, edge)
        c.rect(x, 116, x + 16, 118, edge)
    c.rect(162, 34, 164, 118, edge)
    c.rect(204, 34, 206, 118, edge)
    # Parts 13 to 44: frame pieces at y 192 and 208.
    pieces = {
        13: {}, 14: dict(top=True, left=True), 15: dict(top=True, right=True),
        16: dict(bottom=True, left=True), 17: dict(bottom=True, right=True),
        22: dict(left=True), 23: dict(right=True), 36: {}, 37: {}, 38: {},
        39: dict(top=True, left=True), 42: dict(top=True, right=True),
        40: dict(bottom=True, left=True), 41: dict(bottom=True, right=True),
        43: dict(top=True), 44: dict(bottom=True),
    }
    for part in (18, 20, 24, 25, 26, 27, 28, 35):
        pieces[part] = dict(top=True)
    for part in (19, 21, 29, 30, 31, 32, 33, 34):
        pieces[part] = dict(bottom=True)
    for part, sides in pieces.items():
        x = 16 * (part - 13) if part <= 28 else 16 * (part - 29)
        y = 192 if part <= 28 else 208
        panel_piece(c, x, y, **sides)
    # Parts 70 to 87: small markers at y 224 and 240.
    for x in range(0, 160, 16):
        for y in (224, 240):
            if x != 128:
                icon(c, x, y, 16, x // 16 + y)
    # Parts 88 and 89: the advance button, at rest and pressed.
    for y, colour in ((224, WHITE), (240, q(248, 216, 88))):
        c.polygon([(130, y + 4), (142, y + 4), (136, y + 13)], colour)
    return c


def char02():
    """Interface sheet 1: the screen wipe tiles, 64 x 16 each. Parts 50 to 57 cover more
    of their tile row by row, 58 to 65 column by column; 57 and 65 cover it whole."""
    c = Canvas(128, 128, KEY)
    for k in range(8):
        x = 64 * (k % 2)
        y = 16 * (k // 2)
        rows = 2 * (k + 1)
        c.rect(x, y + 8 - rows // 2, x + 64, y + 8 + rows // 2, BLACK)
        x = 64 * ((k + 8) % 2)
        y = 16 * ((k + 8) // 2)
        cols = 8 * (k + 1)
        c.rect(x + 32 - cols // 2, y, x + 32 + cols // 2, y + 16, BLACK)
    return c


def cf():
    """Interface sheet 2: one hundred 48 x 48 icons, each with its number."""
    c = Canvas(480, 480, KEY)
    for n in range(100):
        x = 48 * (n % 10)
        y = 48 * (n // 10)
        icon(c, x, y, 48, n)
        c.text(x + 20, y + 21, "%02d" % n, BLACK)
    return c


def char03():
    """Interface sheet 3: digits, the month mark, weekdays and the status icons."""
    c = Canvas(128, 128, KEY)
    for d in range(8):
        c.rect(16 * d, 0, 16 * d + 16, 16, q(16, 24, 64))
        c.text(16 * d + 5, 3, str(d), WHITE, 2)
    for d in range(8, 10):
        c.rect(16 * (d - 8), 16, 16 * (d - 8) + 16, 32, q(16, 24, 64))
        c.text(16 * (d - 8) + 5, 19, str(d), WHITE, 2)
    c.rect(32, 16, 48, 32, q(16, 24, 64))
    c.text(37, 19, "M", WHITE, 2)
    days = ["SU", "MO", "TU", "WE", "TH", "FR", "SA"]
    places = [(64, 16), (96, 16), (0, 32), (32, 32), (64, 32), (96, 32), (0, 48)]
    for i, (day, (x, y)) in enumerate(zip(days, places)):
        colour = q(232, 72, 64) if i == 0 else q(88, 136, 248) if i == 6 else WHITE
        c.rect(x, y, x + 32, y + 16, q(16, 24, 64))
        c.text(x + 9, y + 3, day, colour, 2)
    for i in range(8):
        icon(c, 32 * (i % 4), 64 + 32 * (i // 4), 32, i + 3)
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
    "CHAR01.BMP": char01,
    "CHAR02.BMP": char02,
    "CF.BMP": cf,
    "CHAR03.BMP": char03,
    "CAL.BMP": cal,
    "INFO.BMP": info,
    "960X720.BMP": wide_picture,
    "TPCHAR.BMP": tpchar,
}


def write(out):
    for name, draw in PICTURES.items():
        draw().save(out, name)
