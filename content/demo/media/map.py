"""The map screen's pictures: the town map for each phase and weather (MDBS_x), its three
pages (MPnn_x) and their masks, the calendar frame (FR01) and the day pictures (DAYnn_x),
the wallpapers of the sites (WP_x), the site panels with their names (IFnn), the base
panel (MCBASE2), area views, rooms, backdrops, profile panels, portraits and the
portrait frame. Words are drawn with the IPA Gothic font through ImageMagick."""

import os
import subprocess

from .canvas import BLACK, KEY, PALETTE, WHITE, Canvas, q

FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"

# The screen points of the sites 1..19 (the map's site table) and their names.
SITE_POINTS = [(176, 120), (264, 168), (344, 208), (400, 200), (232, 72), (280, 96), (456, 168),
               (376, 152), (224, 232), (368, 248), (440, 216), (272, 120), (216, 152), (304, 200),
               (392, 24), (416, 176), (248, 160), (416, 232), (368, 256)]
SITE_NAMES = ["駅前広場", "商店街", "学校", "図書館", "公園", "神社", "港", "丘の上", "病院",
              "喫茶店", "川辺", "市場", "教会", "劇場", "花屋", "時計塔", "灯台", "橋", "森の入口"]

# Letters of the phase and weather pictures: A daytime, B sunset, C late night, E rain.
LOOKS = {
    "A": {"ground": q(120, 184, 96), "road": q(208, 200, 176), "sky": q(136, 192, 240)},
    "B": {"ground": q(184, 136, 88), "road": q(224, 176, 128), "sky": q(232, 128, 72)},
    "C": {"ground": q(40, 56, 88), "road": q(88, 96, 128), "sky": q(16, 24, 56)},
    "E": {"ground": q(96, 112, 112), "road": q(152, 152, 160), "sky": q(112, 120, 136)},
}
PHASE_NAMES = ["日中", "日没", "深夜"]


def annotate(path, texts):
    """Draws texts [(x, y, size, colour, text)] onto the BMP at path (baselines at y)."""
    args = ["convert", path]
    for x, y, size, colour, text in texts:
        args += ["-font", FONT, "-pointsize", str(size), "-fill", "#%02x%02x%02x" % colour,
                 "-annotate", "+%d+%d" % (x, y), text]
    args.append("BMP3:" + path)
    subprocess.run(args, check=True)


def roads():
    """Each site joined to its two nearest sites, every road once."""
    pairs = set()
    for i, (x, y) in enumerate(SITE_POINTS):
        near = sorted(range(len(SITE_POINTS)), key=lambda j: (SITE_POINTS[j][0] - x) ** 2 + (SITE_POINTS[j][1] - y) ** 2)
        for j in near[1:3]:
            pairs.add((min(i, j), max(i, j)))
    return sorted(pairs)


def road(c, a, b, colour):
    """A road 6 pixels wide between the centres of two sites."""
    (ax, ay), (bx, by) = a, b
    steps = max(abs(bx - ax), abs(by - ay)) // 2 + 1
    for k in range(steps + 1):
        t = k / steps
        c.disc(ax + 24 + (bx - ax) * t, ay + 20 + (by - ay) * t, 3, colour)


def site_page(site):
    return 2 if site <= 7 else 1 if site <= 14 else 0


def town(letter):
    """The whole town for a phase: roads between the sites, each site a numbered disc."""
    look = LOOKS[letter]
    c = Canvas(640, 480, look["ground"])
    c.rect(0, 0, 640, 40, look["sky"])
    for a, b in roads():
        road(c, SITE_POINTS[a], SITE_POINTS[b], look["road"])
    for i, (x, y) in enumerate(SITE_POINTS):
        c.disc(x + 24, y + 20, 14, PALETTE[i % len(PALETTE)])
        c.text(x + 19 if i + 1 >= 10 else x + 22, y + 18, str(i + 1), WHITE)
    return c


def page(number, letter):
    """Map page 1..3: the sites that lie on it, larger, on a paper-coloured view."""
    look = LOOKS[letter]
    c = Canvas(512, 464, q(232, 224, 200) if letter != "C" else q(72, 80, 112))
    c.frame(0, 0, 512, 464, look["road"], 4)
    for i, (x, y) in enumerate(SITE_POINTS):
        if site_page(i + 1) == number - 1:
            c.disc(x + 24, y + 20, 20, PALETTE[i % len(PALETTE)])
            c.text(x + 17, y + 16, str(i + 1), WHITE, 2)
    return c


def page_mask(number):
    c = Canvas(512, 464, KEY)
    for i, (x, y) in enumerate(SITE_POINTS):
        if site_page(i + 1) == number - 1:
            c.disc(x + 24, y + 20, 20, PALETTE[i % len(PALETTE)])
    return c


def calendar_frame():
    """The calendar frame over the map: a border and the date box, transparent inside."""
    c = Canvas(640, 480, KEY)
    edge = q(72, 48, 32)
    c.frame(0, 0, 640, 480, edge, 8)
    c.rect(8, 8, 136, 56, q(248, 240, 216))
    c.frame(8, 8, 136, 56, edge, 2)
    return c


def day_picture(day, phase):
    """The date box's contents for day 1..31 and phase 0..2: the number and a sun or moon."""
    c = Canvas(128, 48, q(248, 240, 216))
    c.frame(0, 0, 128, 48, q(120, 96, 72), 2)
    c.text(8, 12, "%2d" % day, BLACK, 4)
    if phase == 0:
        c.disc(96, 24, 12, q(248, 192, 48))
    elif phase == 1:
        c.disc(96, 28, 12, q(232, 112, 56))
        c.rect(80, 28, 112, 44, q(248, 240, 216))
    else:
        c.disc(96, 24, 12, q(232, 224, 136))
        c.disc(102, 20, 10, q(248, 240, 216))
    return c


def wallpaper(letter):
    """A site's wallpaper: sky, a far hill line and the ground of the phase."""
    look = LOOKS[letter]
    c = Canvas(640, 480, look["sky"])
    c.disc(160, 520, 300, q(64, 104, 72) if letter != "C" else q(24, 40, 48))
    c.disc(520, 560, 320, q(80, 128, 80) if letter != "C" else q(32, 48, 56))
    c.rect(0, 400, 640, 480, look["ground"])
    return c


def base_panel():
    c = Canvas(416, 312, q(48, 56, 96))
    c.frame(0, 0, 416, 312, q(200, 208, 240), 4)
    return c


def area(site, letter):
    """The view of one site, at (64, 0): its colour, a house and the phase's sky."""
    look = LOOKS[letter]
    c = Canvas(512, 480, look["sky"])
    c.rect(0, 300, 512, 480, look["ground"])
    colour = PALETTE[(site - 1) % len(PALETTE)]
    c.polygon([(176, 180), (336, 180), (256, 100)], colour)
    c.rect(196, 180, 316, 300, q(224, 208, 176))
    c.rect(240, 232, 272, 300, colour)
    return c


def room(number, letter):
    c = Canvas(640, 480, q(200, 176, 136) if letter != "C" else q(72, 64, 56))
    c.rect(0, 360, 640, 480, q(136, 96, 64))
    c.rect(80 + 40 * number, 120, 240 + 40 * number, 240, LOOKS[letter]["sky"])
    return c


def backdrop(page_number, letter):
    c = Canvas(640, 480, LOOKS[letter]["ground"])
    c.rect(0, 0, 640, 160, LOOKS[letter]["sky"])
    c.text(16, 440, str(page_number), WHITE, 4)
    return c


# The site panel's name box, at the top right beside the date (the panel lies at (0, 0)).
NAME_BOX = (432, 8, 632, 48)


def site_panel(site):
    """The site's name box on a transparent strip across the top of the screen."""
    c = Canvas(640, 56, KEY)
    x0, y0, x1, y1 = NAME_BOX
    c.rect(x0, y0, x1, y1, q(32, 40, 80))
    c.frame(x0, y0, x1, y1, q(200, 208, 240), 2)
    return c


def profile_panel(index):
    c = Canvas(416, 312, q(240, 232, 216))
    c.frame(0, 0, 416, 312, PALETTE[index], 6)
    return c


def portrait(index):
    """A character's portrait for OCHR at (220, 0): head and shoulders on a keyed cell."""
    c = Canvas(200, 480, KEY)
    colour = PALETTE[index]
    c.disc(100, 140, 64, q(248, 208, 168))
    c.rect(24, 220, 176, 480, colour)
    c.rect(72, 128, 84, 140, BLACK)
    c.rect(116, 128, 128, 140, BLACK)
    return c


def portrait_frame():
    c = Canvas(560, 120, KEY)
    c.frame(0, 0, 560, 120, q(200, 208, 240), 6)
    return c


CHARACTER_NAMES = ["ひより", "しずく", "りん", "かなで", "みのり"]


def write(out):
    def save(canvas, name, texts=()):
        canvas.save(out, name)
        if texts:
            annotate(os.path.join(out, name), texts)

    for letter in LOOKS:
        save(town(letter), "MDBS_%s.BMP" % letter)
        save(wallpaper(letter), "WP_%s.BMP" % letter)
        for number in range(1, 4):
            save(page(number, letter), "MP%02d_%s.BMP" % (number, letter))
        for number in range(0, 4):
            save(backdrop(number, letter), "BK%02d_%s.BMP" % (number, letter))
        for number in range(1, 4):
            save(room(number, letter), "RM%02d_%s.BMP" % (number, letter))
        for site in (1, 2, 3):
            save(area(site, letter), "AR%02d_%s.BMP" % (site, letter))
    save(town("A"), "MDBS.BMP")
    for number in range(1, 4):
        save(page_mask(number), "MP%02d_M.BMP" % number)
    for site in range(1, 20):
        save(area(site, "A"), "AR%02d.BMP" % site)
        save(site_panel(site), "IF%02d.BMP" % site, [(NAME_BOX[0] + 12, NAME_BOX[1] + 29, 24, WHITE, SITE_NAMES[site - 1])])
    save(calendar_frame(), "FR01.BMP")
    for day in range(1, 32):
        for phase in range(3):
            save(day_picture(day, phase), "DAY%02d_%c.BMP" % (day, "ABC"[phase]))
    save(base_panel(), "MCBASE2.BMP", [(24, 48, 28, WHITE, "この町で")])
    for index, name in enumerate(CHARACTER_NAMES):
        save(profile_panel(index), "PF_%c.BMP" % "ABCDE"[index], [(24, 52, 32, BLACK, name)])
        # With alpha: OCHR's picture is also the clouds' portrait mask.
        portrait(index).save_tga(out, "PT_%c.TGA" % "ABCDE"[index])
    save(portrait_frame(), "TPFR.BMP")
