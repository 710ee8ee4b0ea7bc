"""The interface sheets the widgets draw from (CHAR01, CHAR02, CHAR03: the parts of the
parts table at their places) and the two profile pictures of the picture layer. Words on
them are IPA font glyphs drawn by ImageMagick."""

from .canvas import BLACK, GOTHIC, KEY, MINCHO, PALETTE, WHITE, Canvas, icon, label, q

PLATE = q(24, 32, 80)        # the dark plate of strips, digits and buttons
EDGE = q(200, 208, 240)      # light borders
PAPER = q(232, 224, 200)     # the map window's fill, under dark text
MIDTONE = q(88, 104, 152)    # the boxes' fill, under dark and light text alike
PAPER_EDGE = q(120, 88, 56)


def piece(c, x, y, fill, edge, top=False, bottom=False, left=False, right=False, mark=False):
    """A 16 x 16 frame piece: a fill with a border on the given sides, and a small diamond."""
    c.rect(x, y, x + 16, y + 16, fill)
    if top:
        c.rect(x, y + 2, x + 16, y + 5, edge)
    if bottom:
        c.rect(x, y + 11, x + 16, y + 14, edge)
    if left:
        c.rect(x + 2, y, x + 5, y + 16, edge)
    if right:
        c.rect(x + 11, y, x + 14, y + 16, edge)
    if mark:
        c.polygon([(x + 8, y + 4), (x + 12, y + 8), (x + 8, y + 12), (x + 4, y + 8)], edge)


def part_place(part):
    """Top left of frame pieces 13 to 44 in sheet 0."""
    return (16 * (part - 13), 192) if part <= 28 else (16 * (part - 29), 208)


def frame_pieces(c):
    """Interface parts 13 to 35: the map window (light paper, brown border, a row of marks along the
    top and bottom middle); 36 to 44: the boxes (a mid-tone fill, light corners)."""
    paper = {
        13: {}, 14: dict(top=True, left=True), 15: dict(top=True, right=True),
        16: dict(bottom=True, left=True), 17: dict(bottom=True, right=True),
        18: dict(top=True), 19: dict(bottom=True), 20: dict(top=True), 21: dict(bottom=True),
        22: dict(left=True), 23: dict(right=True),
    }
    for part in (24, 25, 26, 27, 28, 35):
        paper[part] = dict(top=True, mark=True)
    for part in (29, 30, 31, 32, 33, 34):
        paper[part] = dict(bottom=True, mark=True)
    for part, sides in paper.items():
        piece(c, *part_place(part), PAPER, PAPER_EDGE, **sides)
    boxes = {
        36: {}, 37: {}, 38: {}, 39: dict(top=True, left=True), 42: dict(top=True, right=True),
        40: dict(bottom=True, left=True), 41: dict(bottom=True, right=True), 43: dict(top=True),
        44: dict(bottom=True),
    }
    for part, sides in boxes.items():
        piece(c, *part_place(part), MIDTONE, EDGE, **sides)


def triangle(c, x, y, size, pointing, colour):
    m = size // 4
    a, b = x + m, x + size - m
    top, bottom, mid = y + m, y + size - m, y + size // 2
    points = {
        "left": [(b, top), (b, bottom), (a, mid)],
        "right": [(a, top), (a, bottom), (b, mid)],
        "down": [(a, top), (b, top), (x + size // 2, bottom)],
    }[pointing]
    c.polygon(points, colour)


def log_face(c, x, y, kind, pressed):
    """A 16 x 16 log strip button: back, forward, forward on the last page, help, close."""
    c.rect(x, y, x + 16, y + 16, q(232, 200, 96) if pressed else PLATE)
    c.frame(x, y, x + 16, y + 16, EDGE)
    ink = PLATE if pressed else WHITE
    if kind == "back":
        triangle(c, x, y, 16, "left", ink)
    elif kind == "forward":
        triangle(c, x, y, 16, "right", ink)
    elif kind == "last":
        triangle(c, x - 2, y, 16, "right", ink)
        c.rect(x + 11, y + 4, x + 13, y + 12, ink)
    elif kind == "help":
        label(c, x, y, 16, 16, "？", ink, 12)
    else:
        label(c, x, y, 16, 16, "×", ink, 13)


def char01():
    """Sheet 0: the command bar's cells (left, filled by the game), icons, the help strip
    (1 to 3), the message window strip (90 to 92), the frame pieces (13 to 44), markers,
    the log strip's faces (78 to 87) and the advance button (88, 89). Where the table lets
    parts overlap, the strips are drawn last and win."""
    c = Canvas(640, 256, KEY)
    for i in range(4, 13):
        icon(c, 144 + 48 * (i - 4), 0, 48, i)
    for i, x in enumerate((624, 632, 624, 632)):
        y = 24 if i < 2 else 32
        c.rect(x + 1, y + 1, x + 7, y + 7, PALETTE[i])
    for i in range(66, 70):
        icon(c, 160 + 32 * (i - 66), 96, 32, i)
    for i in range(93, 100):
        icon(c, 384 + 32 * (i - 93), 128, 32, i)
    # Interface parts 1 to 3: the help strip, a dark band with rounded ends, 24 high behind 14-pixel text.
    c.rect(160, 0, 232, 24, KEY)
    c.disc(172, 12, 11, PLATE)
    c.rect(172, 1, 220, 23, PLATE)
    c.disc(220, 12, 11, PLATE)
    c.rect(172, 1, 220, 2, EDGE)
    c.rect(172, 22, 220, 23, EDGE)
    # Interface parts 90 to 92: the message window's plate, 88 high, ends and middle.
    for x in (160, 176, 192):
        c.rect(x, 32, x + 16, 120, PLATE)
        c.rect(x, 33, x + 16, 35, EDGE)
        c.rect(x, 117, x + 16, 119, EDGE)
    c.rect(161, 33, 163, 119, EDGE)
    c.rect(205, 33, 207, 119, EDGE)
    frame_pieces(c)
    # Interface parts 70 to 77: small markers.
    for i in range(70, 78):
        x, y = (16 * (i - 70), 224) if i < 74 else (16 * (i - 74), 240)
        icon(c, x, y, 16, i)
    # Interface parts 78 to 87: the log strip's faces, at rest (y 224) and pressed (y 240).
    for y, pressed in ((224, False), (240, True)):
        for x, kind in ((64, "back"), (80, "forward"), (96, "help"), (112, "last"), (144, "close")):
            log_face(c, x, y, kind, pressed)
    # Interface parts 88 and 89: the advance button, at rest and pressed.
    for y, colour in ((224, WHITE), (240, q(248, 216, 88))):
        c.rect(128, y, 144, y + 16, PLATE)
        triangle(c, 128, y, 16, "down", colour)
    return c


def char02():
    """Sheet 1: the screen wipe's tiles, 64 x 16 each. Interface parts 50 to 57 cover more of their
    tile row by row, 58 to 65 column by column; 57 and 65 cover it whole."""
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


WEEKDAYS = ["日", "月", "火", "水", "木", "金", "土"]


def char03():
    """Sheet 3: the digits 0 to 9 (200 to 209), the month mark 月 (210), the day mark 日
    (211), the weekdays Sunday to Saturday (212 to 218), the status icons MMX, Direct3D,
    16 and 32 bits (219 to 222) and the lateness icons from late to on time (223 to 226)."""
    c = Canvas(128, 128, KEY)
    cells = [(16 * d, 0) for d in range(8)] + [(0, 16), (16, 16)]
    for d, (x, y) in enumerate(cells):
        c.rect(x, y, x + 16, y + 16, PLATE)
        label(c, x, y, 16, 16, str(d), WHITE, 15)
    for x, text in ((32, "月"), (48, "日")):
        c.rect(x, 16, x + 16, 32, PLATE)
        label(c, x, 16, 16, 16, text, WHITE, 14)
    places = [(64, 16), (96, 16), (0, 32), (32, 32), (64, 32), (96, 32), (0, 48)]
    for i, (x, y) in enumerate(places):
        colour = q(248, 120, 104) if i == 0 else q(128, 168, 248) if i == 6 else WHITE
        c.rect(x, y, x + 32, y + 16, PLATE)
        label(c, x, y, 32, 16, "(" + WEEKDAYS[i] + ")", colour, 13)
    # Status icons, 32 x 32.
    for i, text in enumerate(("MMX", "3D", "16", "32")):
        x = 32 * i
        c.rect(x + 2, 66, x + 30, 94, PLATE)
        c.frame(x + 2, 66, x + 30, 94, EDGE)
        label(c, x + 2, 66, 28, 28, text, q(248, 216, 88) if i < 2 else WHITE, 11 if i == 0 else 14)
    # Lateness, from very late (red) to on time (teal), one more bar the better it runs.
    for i, colour in enumerate((q(232, 56, 48), q(240, 144, 40), q(232, 208, 56), q(56, 192, 176))):
        x = 32 * i
        c.disc(x + 16, 112, 14, PLATE)
        for bar in range(i + 1):
            bx = x + 7 + 5 * bar
            c.rect(bx, 118 - 4 * bar - 4, bx + 3, 120, colour)
    return c


def profile(name, hair, dress, skin=q(248, 216, 184)):
    """A profile picture for the picture layer: a bust in an oval, its name below, 176 x 232
    (within the layer's 208 x 248 corner), transparent around."""
    c = Canvas(176, 232, KEY)
    for y in range(200):
        dy = (y - 100) / 100
        half = 84 * max(0.0, 1 - dy * dy) ** 0.5
        c.span(y, 88 - half, 88 + half, q(232, 232, 240))
    c.disc(88, 80, 44, hair)
    c.disc(88, 92, 34, skin)
    c.rect(54, 58, 122, 76, hair)
    c.rect(82, 92, 86, 98, BLACK)
    c.rect(92, 92, 96, 98, BLACK)
    c.polygon([(36, 196), (60, 132), (116, 132), (140, 196)], dress)
    c.rect(20, 204, 156, 230, PLATE)
    label(c, 20, 204, 136, 26, name, WHITE, 18, MINCHO)
    return c


PICTURES = {
    "CHAR01.BMP": char01,
    "CHAR02.BMP": char02,
    "CHAR03.BMP": char03,
    "PROF_A.BMP": lambda: profile("春野 ひより", q(120, 72, 48), q(200, 80, 120)),
    "PROF_B.BMP": lambda: profile("月島 しずく", q(40, 40, 72), q(64, 120, 200)),
}


def write(out):
    for name, draw in PICTURES.items():
        draw().save(out, name)
