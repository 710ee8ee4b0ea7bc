"""The pictures of a day's activity and of the story's turns: the schedule's frame ANBASE
(keyed, around the middle of the screen) with the two frames of each of its ten animations
and their failure frame (AN_00 to AN_92, 352 x 256, drawn over the frame's opening), the
three private event offers PE_TEC, PE_EXP and PE_FEL (with the darker PE_TECBG, PE_EXPBG
and PE_FELBG of their events' pages), and the five ending pictures ED00 to
ED04. Every full-screen picture carries its signature patch."""

from .canvas import KEY, MINCHO, PALETTE, WHITE, Canvas, darkened, label, q, signature

INK = q(24, 24, 48)
FRAME_W, FRAME_H = 352, 256
BASE_W, BASE_H = 400, 304

# The activities of the ten animations: what the player does there.
ACTIVITIES = [
    "手伝い", "商店街の配達", "公園の掃除", "学校の補習", "喫茶店の給仕",
    "図書館の整理", "音楽室の練習", "海辺の清掃", "神社の手伝い", "校庭の草むしり",
]

OFFERS = {
    "TEC": ("技術の特訓", q(72, 88, 128)),
    "EXP": ("経験を積む旅", q(120, 96, 64)),
    "FEL": ("感性を磨く夕べ", q(128, 72, 112)),
}

ENDINGS = [
    ("ひとりの帰り道", q(168, 200, 232)),
    ("月笛の音色", q(248, 200, 152)),
    ("月夜の約束", q(248, 232, 168)),
    ("町の先生", q(200, 168, 232)),
    ("町の仲間", q(168, 232, 184)),
]


def base():
    """The schedule's frame: a wooden border around a transparent opening a little smaller
    than the frames, so the border shows around them."""
    c = Canvas(BASE_W, BASE_H, KEY)
    c.rect(0, 0, BASE_W, BASE_H, q(120, 80, 48))
    c.rect(6, 6, BASE_W - 6, BASE_H - 6, q(168, 120, 72))
    c.rect(24, 24, BASE_W - 24, BASE_H - 24, KEY)
    for x, y in ((12, 12), (BASE_W - 18, 12), (12, BASE_H - 18), (BASE_W - 18, BASE_H - 18)):
        c.disc(x + 3, y + 3, 4, q(232, 200, 112))
    return c


def frame(animation, step):
    """Frame step (0, 1; 2 = the failure) of an animation: the activity's name over a small
    figure at work, left in frame 0, right in frame 1, slumped in grey on failure."""
    sky = PALETTE[animation % len(PALETTE)]
    failed = step == 2
    c = Canvas(FRAME_W, FRAME_H, q(96, 96, 104) if failed else sky)
    c.rect(0, 176, FRAME_W, FRAME_H, q(72, 72, 72) if failed else q(112, 168, 88))
    x = 96 if step == 0 else 256
    if failed:
        x = 176
    body = q(136, 136, 136) if failed else q(248, 216, 184)
    c.disc(x, 112 if not failed else 140, 20, body)
    c.rect(x - 16, 132 if not failed else 156, x + 16, 176, q(64, 64, 160) if not failed else q(104, 104, 104))
    if not failed:
        arm = -1 if step == 0 else 1
        c.rect(x + 16 * arm - 4, 136, x + 16 * arm + 4, 168 - 20 * step, q(64, 64, 160))
    c.rect(16, 16, FRAME_W - 16, 56, WHITE)
    label(c, 16, 16, FRAME_W - 32, 40, ACTIVITIES[animation] + ("……失敗" if failed else ""), INK, 22, MINCHO)
    return c


def offer(family, dark=False):
    """A private event's offer: a lit room and the offer's title; dark, the ground of the
    event's pages, which its text is written over."""
    title, colour = OFFERS[family]
    c = Canvas(640, 480, colour)
    c.rect(0, 320, 640, 480, q(64, 48, 40))
    c.rect(80, 80, 560, 300, q(248, 232, 200))
    c.rect(96, 96, 544, 284, colour)
    c.disc(320, 190, 60, q(248, 216, 120))
    if dark:
        darkened(c)
    else:
        c.rect(160, 24, 480, 72, WHITE)
        label(c, 160, 24, 320, 48, title, INK, 28, MINCHO)
    signature(c)
    return c


def ending(n):
    """Ending n: the town under the ending's sky, its title in the middle."""
    title, sky = ENDINGS[n]
    c = Canvas(640, 480, sky)
    c.rect(0, 360, 640, 480, q(72, 96, 64))
    for k in range(8):
        x = 80 * k
        h = 60 + 30 * ((k * 5) % 3)
        c.rect(x + 8, 360 - h, x + 72, 360, q(200, 176, 152))
        c.rect(x + 24, 376 - h, x + 40, 392 - h, q(248, 232, 160))
    c.disc(520, 96, 44, q(248, 248, 224))
    c.rect(120, 168, 520, 248, WHITE)
    label(c, 120, 168, 400, 80, title, INK, 40, MINCHO)
    signature(c)
    return c


def write(out):
    base().save(out, "ANBASE.BMP")
    for animation in range(len(ACTIVITIES)):
        for step in range(3):
            frame(animation, step).save(out, "AN_%d%d.BMP" % (animation, step))
    for family in OFFERS:
        offer(family).save(out, "PE_%s.BMP" % family)
        offer(family, True).save(out, "PE_%sBG.BMP" % family)
    for n in range(len(ENDINGS)):
        ending(n).save(out, "ED%02d.BMP" % n)
