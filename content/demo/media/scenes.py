"""The pictures of the scenes a player meets: the title characters (portraits of 192 x 384
on the colour key, one a letter B to M), the town map overview and its two pages MAP01 and
MAP02 with their eight destinations, the eight places BG01 to BG08, the six lesson pictures
PR01 to PR06, and the options and prologue backgrounds. Every full-screen picture carries
its signature patch. Words are IPA glyphs drawn by ImageMagick."""

from .canvas import BLACK, GOTHIC, KEY, MINCHO, PALETTE, WHITE, Canvas, label, q, signature

# The eight places, by destination: the picture, the place's name and who is met there
# (destinations 4 and 5 have a second person, met on marked days).
PLACES = [
    ("BG01", "商店街", "B"),
    ("BG02", "図書館", "F"),
    ("BG03", "公園", "G"),
    ("BG04", "学校", "H"),
    ("BG05", "喫茶店", "CK"),
    ("BG06", "音楽室", "ML"),
    ("BG07", "海辺", "I"),
    ("BG08", "神社", "J"),
]

PEOPLE = {
    "B": "春野ひより", "C": "秋山みのり", "D": "夏目あおい", "F": "冬木しずく",
    "G": "桜井ゆめ", "H": "星野かなで", "I": "月島りん", "J": "水瀬ことは",
    "K": "朝倉まどか", "L": "白石さくら", "M": "黒川すみれ",
}

# The week map's destinations: the hit rectangle of each (pages of four).
DESTINATIONS = [
    (408, 320, 472, 384), (256, 312, 320, 376), (376, 248, 440, 312), (184, 168, 248, 232),
    (408, 312, 472, 376), (256, 312, 320, 376), (136, 224, 200, 288), (392, 48, 456, 112),
]

LESSONS = ["技術の基礎", "経験の基礎", "感性の基礎", "技術と経験", "技術と感性", "経験と感性"]

INK = q(24, 24, 48)
ROAD = q(200, 192, 168)
GRASS = q(112, 168, 88)


def portrait(letter):
    """A person from the waist up on the colour key, with the name above the text panel."""
    index = "BCDFGHIJKLM".index(letter)
    c = Canvas(192, 384, KEY)
    dress = PALETTE[index % len(PALETTE)]
    hair = [q(56, 40, 32), q(120, 72, 40), q(32, 32, 48), q(176, 128, 64)][index % 4]
    skin = q(248, 216, 184)
    c.polygon([(24, 384), (48, 200), (144, 200), (168, 384)], dress)
    c.rect(84, 168, 108, 208, skin)
    c.disc(96, 120, 60, hair)
    c.disc(96, 132, 48, skin)
    c.rect(40, 100, 56, 250 if index % 2 else 180, hair)
    c.rect(136, 100, 152, 250 if index % 2 else 180, hair)
    c.disc(78, 136, 5, INK)
    c.disc(114, 136, 5, INK)
    c.rect(88, 160, 104, 164, q(200, 96, 96))
    c.rect(16, 292, 176, 328, q(248, 248, 240))
    label(c, 16, 292, 160, 36, PEOPLE[letter], INK, 20, MINCHO)
    return c


def town(c):
    """Streets and blocks of the town seen from above."""
    c.rect(0, 0, 640, 480, GRASS)
    for y in (140, 300, 420):
        c.rect(0, y, 640, y + 24, ROAD)
    for x in (100, 340, 520):
        c.rect(x, 0, x + 24, 480, ROAD)
    for x0, y0 in ((20, 20), (140, 40), (380, 30), (560, 180), (20, 340), (560, 440)):
        c.rect(x0, y0, x0 + 64, y0 + 48, q(176, 136, 112))
        c.rect(x0 + 8, y0 + 8, x0 + 56, y0 + 40, q(208, 176, 144))
    signature(c)


def map_overview():
    """The town map of mode 3: the west and the east halves, the pages of the week map."""
    c = Canvas(640, 480, GRASS)
    town(c)
    c.rect(300, 200, 340, 280, q(64, 120, 200))
    c.rect(120, 360, 300, 400, WHITE)
    label(c, 120, 360, 180, 40, "西の町", INK, 24, MINCHO)
    c.rect(360, 360, 540, 400, WHITE)
    label(c, 360, 360, 180, 40, "東の町", INK, 24, MINCHO)
    return c


def map_page(page):
    """MAP01 (page 0) or MAP02 (page 1): the four destinations of the page as marked
    squares with their names below them (above where another square is below)."""
    name = "MAP0%d" % (page + 1)
    c = Canvas(640, 480, GRASS)
    town(c)
    c.rect(160, 440, 480, 472, WHITE)
    label(c, 160, 440, 320, 32, "西の町" if page == 0 else "東の町", INK, 22, MINCHO)
    for d in range(4 * page, 4 * page + 4):
        left, top, right, bottom = DESTINATIONS[d]
        colour = PALETTE[d % len(PALETTE)]
        c.rect(left, top, right, bottom, WHITE)
        c.rect(left + 4, top + 4, right - 4, bottom - 4, colour)
        c.rect(left + 16, top + 16, left + 24, top + 24, WHITE)
        y = top - 24 if d == 2 else bottom
        label(c, left - 24, y, right - left + 48, 24, PLACES[d][1], INK, 18)
    return c


# The light of the phases after the daytime (B sunset, C late night): the sky, each colour's
# share of itself and the light's colour added, and the sun or the moon.
LIGHTS = {"B": (q(232, 128, 72), 0.6, (72, 24, 0), q(248, 160, 88)),
          "C": (q(16, 24, 56), 0.35, (0, 8, 32), q(232, 224, 136))}


def lit(colour, light):
    _, share, added, _ = light
    return q(*(min(248, int(v * share) + a) for v, a in zip(colour, added)))


def place(destination, phase="A"):
    """A place's background: a scene of flat shapes in the place's colours, its name in the
    lower right corner; at sunset (B) and at night (C) under the phase's sky and light."""
    picture, name, _ = PLACES[destination]
    sky, ground, accent = [
        (q(168, 200, 232), q(184, 168, 152), q(216, 72, 64)),
        (q(200, 184, 152), q(120, 88, 64), q(64, 96, 160)),
        (q(152, 208, 248), q(96, 168, 80), q(232, 200, 64)),
        (q(184, 216, 232), q(160, 152, 136), q(80, 80, 96)),
        (q(216, 184, 152), q(136, 96, 72), q(248, 232, 200)),
        (q(96, 80, 120), q(64, 48, 64), q(232, 224, 216)),
        (q(120, 184, 232), q(232, 216, 168), q(40, 104, 176)),
        (q(232, 168, 120), q(104, 120, 88), q(208, 48, 40)),
    ][destination]
    light = LIGHTS.get(phase)
    sun = q(248, 240, 200)
    if light:
        sky, ground, accent, sun = light[0], lit(ground, light), lit(accent, light), light[3]
    c = Canvas(640, 480, sky)
    c.rect(0, 300, 640, 480, ground)
    for k in range(5):
        x = 24 + 128 * k + 16 * destination
        c.rect(x, 180 - 12 * (k % 3), x + 72, 300, accent)
        c.rect(x + 12, 200 - 12 * (k % 3), x + 28, 220 - 12 * (k % 3), sky)
    c.disc(560, 80, 36, sun)
    c.rect(440, 440, 608, 472, q(248, 248, 240))
    label(c, 440, 440, 168, 32, name, INK, 22, MINCHO)
    signature(c)
    return c


def lesson(n):
    """Lesson n's picture: a blackboard with the lesson's subject, on the colour key."""
    c = Canvas(256, 192, KEY)
    c.rect(8, 8, 248, 168, q(160, 112, 72))
    c.rect(16, 16, 240, 160, q(40, 88, 64))
    label(c, 16, 40, 224, 40, "個人教育 %d" % n, WHITE, 22, MINCHO)
    label(c, 16, 96, 224, 40, LESSONS[n - 1], q(248, 232, 160), 22, MINCHO)
    c.rect(24, 168, 40, 184, q(160, 112, 72))
    c.rect(216, 168, 232, 184, q(160, 112, 72))
    return c


# What the options offer, beside their menu's buttons (画廊, 終了, おまけ, ending at (560, 432)).
OPTION_ROWS = [("画廊", "見た出来事の絵を一枚ずつ見る"), ("終了", "タイトルへ戻る"),
               ("おまけ", "見た絵の一覧と、音楽を聴く")]


def options():
    """The options screen: what each of its three buttons leads to, on the button's row."""
    c = Canvas(640, 480, q(56, 64, 104))
    for k, (name, what) in enumerate(OPTION_ROWS):
        y = 338 + 32 * k
        c.rect(80, y, 548, y + 28, q(88, 96, 144))
        label(c, 88, y, 96, 28, name, WHITE, 18)
        label(c, 184, y, 344, 28, what, WHITE, 16)
        c.polygon([(536, y + 6), (548, y + 14), (536, y + 22)], PALETTE[k])
    c.rect(80, 24, 480, 72, WHITE)
    label(c, 80, 24, 400, 48, "設定", INK, 28, MINCHO)
    signature(c)
    return c


def prologue():
    """The prologue's background: the town at dusk."""
    c = Canvas(640, 480, q(200, 104, 88))
    c.rect(0, 0, 640, 120, q(120, 72, 104))
    c.disc(320, 300, 80, q(248, 200, 120))
    for k in range(10):
        x = 64 * k
        h = 80 + 40 * ((k * 7) % 4)
        c.rect(x + 4, 340 - h, x + 60, 340, q(56, 40, 64))
        c.rect(x + 20, 360 - h, x + 28, 368 - h, q(248, 216, 120))
    c.rect(0, 340, 640, 480, q(40, 32, 48))
    signature(c)
    return c


def write(out):
    for letter in PEOPLE:
        portrait(letter).save(out, "CH_%s.BMP" % letter)
    map_overview().save(out, "MAP00.BMP")
    for page in range(2):
        map_page(page).save(out, "MAP0%d.BMP" % (page + 1))
    for d in range(8):
        place(d).save(out, PLACES[d][0] + ".BMP")
        for phase in LIGHTS:
            place(d, phase).save(out, "%s_%s.BMP" % (PLACES[d][0], phase))
    for n in range(1, 7):
        lesson(n).save(out, "PR%02d.BMP" % n)
    options().save(out, "OPTION.BMP")
    prologue().save(out, "PROLOGUE.BMP")
