"""The map tour's pictures: the town ground the characters walk on (isometric tiles of
48 x 24, the diary and the notice board its hot spots), the portrait faces of the map's
icons (drawn into the icon sheet CF by interface.py) and the message log's page pictures,
each with its darker "BG" form that the page's text is written over, each with its signature
patch. Words on them are IPA font glyphs drawn by ImageMagick."""

from .canvas import BLACK, GOTHIC, MINCHO, WHITE, Canvas, darkened, label, q, signature

# The faces of the icons: FACE f shows CF cell f, and cell f + 4 while its eyes are closed
# (blinking faces are the multiples of 5).
FACES = {0: (q(120, 72, 48), q(200, 80, 120)), 5: (q(40, 40, 72), q(64, 120, 200)),
         10: (q(184, 120, 56), q(96, 168, 80)), 15: (q(72, 48, 40), q(216, 160, 56)),
         20: (q(200, 200, 208), q(120, 96, 184)), 25: (q(152, 48, 40), q(56, 152, 160))}
SKIN = q(248, 216, 184)

# The town's hot spots, as MapSetup sets them with A: (left, top, right, bottom).
DIARY_SPOT = (40, 40, 200, 110)
BOARD_SPOT = (460, 40, 600, 110)


def face(c, x, y, index):
    """The 48 x 48 face of CF cell index: a portrait on a round plate, eyes open, or closed
    when the cell is a blinking face's fourth neighbour."""
    base = index if index in FACES else index - 4
    hair, dress = FACES[base]
    closed = base != index
    c.disc(x + 24, y + 24, 23, q(232, 232, 240))
    c.disc(x + 24, y + 20, 15, hair)
    c.rect(x + 8, y + 38, x + 40, y + 47, dress)
    c.disc(x + 24, y + 24, 12, SKIN)
    c.rect(x + 12, y + 10, x + 36, y + 16, hair)
    for ex in (x + 18, x + 28):
        if closed:
            c.rect(ex, y + 24, ex + 4, y + 25, BLACK)
        else:
            c.rect(ex, y + 22, ex + 3, y + 26, BLACK)
    c.rect(x + 21, y + 30, x + 27, y + 31, q(200, 72, 72))


def face_cells():
    """The CF cells that hold faces: each blinking face and its closed eyes."""
    return sorted(set(FACES) | {f + 4 for f in FACES})


def tile_centre(a, b):
    """The screen point a character standing on tile (a, b) has its feet on."""
    return 320 + 24 * (a + b), 250 + 12 * (a - b)


def town():
    """The town ground: a field of isometric tiles, paths, two houses, the diary on a
    bench at the top left and the notice board at the top right."""
    c = Canvas(640, 480, q(72, 136, 72))
    for a in range(-7, 8):
        for b in range(-7, 8):
            cx, cy = tile_centre(a, b)
            path = a == 0 or b == 2
            colour = q(200, 176, 128) if path else (q(88, 160, 80) if (a + b) % 2 else q(80, 144, 72))
            c.polygon([(cx, cy - 12), (cx + 24, cy), (cx, cy + 12), (cx - 24, cy)], colour)
    for hx, hy, wall, roof in ((120, 300, q(232, 216, 184), q(176, 64, 48)),
                               (500, 330, q(224, 224, 232), q(64, 96, 176))):
        c.rect(hx - 40, hy - 30, hx + 40, hy + 30, wall)
        c.polygon([(hx - 48, hy - 30), (hx, hy - 70), (hx + 48, hy - 30)], roof)
        c.rect(hx - 10, hy, hx + 10, hy + 30, q(112, 72, 40))
    left, top, right, bottom = DIARY_SPOT
    c.rect(left, top, right, bottom, q(120, 80, 48))
    c.rect(left + 8, top + 8, right - 8, bottom - 30, q(248, 240, 216))
    c.rect(left + 78, top + 8, left + 82, bottom - 30, q(160, 120, 80))
    label(c, left, bottom - 28, right - left, 26, "日記", WHITE, 20, MINCHO)
    left, top, right, bottom = BOARD_SPOT
    c.rect(left + 64, bottom, left + 76, bottom + 24, q(96, 64, 40))
    c.rect(left, top, right, bottom, q(56, 88, 64))
    c.frame(left, top, right, bottom, q(200, 176, 128), 3)
    label(c, left, top, right - left, bottom - top, "町の案内", WHITE, 22, GOTHIC)
    return c


def park(dark):
    """The first pages' picture: cherry trees by a pond; dark, the page's ground."""
    c = Canvas(640, 480, q(136, 192, 232))
    c.rect(0, 300, 640, 480, q(96, 168, 80))
    c.disc(320, 400, 140, q(72, 120, 184))
    for tx in (90, 250, 430, 570):
        c.rect(tx - 8, 220, tx + 8, 320, q(104, 72, 48))
        c.disc(tx, 190, 70, q(248, 200, 216))
    label(c, 420, 420, 200, 40, "公園の桜", WHITE, 26, MINCHO)
    return darkened(c) if dark else c


def sea(dark):
    """The later pages' picture: the sea at evening; dark, the page's ground."""
    c = Canvas(640, 480, q(232, 152, 96))
    c.disc(320, 280, 70, q(248, 224, 136))
    c.rect(0, 280, 640, 480, q(40, 88, 152))
    for w, y in ((200, 300), (140, 330), (90, 370)):
        c.rect(320 - w // 2, y, 320 + w // 2, y + 6, q(248, 200, 120))
    label(c, 420, 420, 200, 40, "夕方の海", WHITE, 26, MINCHO)
    return darkened(c) if dark else c


PICTURES = {
    "MAPTOWN.BMP": town,
    "LGPARK.BMP": lambda: park(False),
    "LGPARKBG.BMP": lambda: park(True),
    "LGSEA.BMP": lambda: sea(False),
    "LGSEABG.BMP": lambda: sea(True),
}


def write(out):
    for name, draw in PICTURES.items():
        c = draw()
        signature(c)
        c.save(out, name)
