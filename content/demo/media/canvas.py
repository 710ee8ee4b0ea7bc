"""Drawing helpers shared by the demonstration media modules: a 24-bit canvas written as
BMP (or as a 32-bit TGA whose alpha hides the colour key), colours that 15- and 16-bit displays show unchanged (every channel a multiple of 8),
the colour key (pure green, the transparent colour of interface sheets and sprites), words
in the IPA fonts drawn by ImageMagick, and 16-bit PCM WAV writing."""

import math
import os
import struct
import subprocess
import wave

KEY = (0, 255, 0)
WHITE = (248, 248, 248)
BLACK = (0, 0, 0)


def q(r, g, b):
    """A colour 15- and 16-bit displays show exactly."""
    return (r & 0xF8, g & 0xF8, b & 0xF8)


class Canvas:
    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.rows = [bytearray(bytes(colour) * width) for _ in range(height)]

    def span(self, y, x0, x1, colour):
        y = int(y)
        x0 = max(0, int(x0))
        x1 = min(self.width, int(x1))
        if 0 <= y < self.height and x0 < x1:
            self.rows[y][x0 * 3:x1 * 3] = bytes(colour) * (x1 - x0)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            self.span(y, x0, x1, colour)

    def frame(self, x0, y0, x1, y1, colour, width=1):
        self.rect(x0, y0, x1, y0 + width, colour)
        self.rect(x0, y1 - width, x1, y1, colour)
        self.rect(x0, y0, x0 + width, y1, colour)
        self.rect(x1 - width, y0, x1, y1, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(max(0, int(cy - r)), min(self.height, int(cy + r) + 1)):
            d = r * r - (y + 0.5 - cy) ** 2
            if d > 0:
                h = math.sqrt(d)
                self.span(y, round(cx - h), round(cx + h), colour)

    def polygon(self, points, colour):
        """A convex polygon, filled row by row at pixel centres."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            if len(xs) >= 2:
                self.span(y, round(min(xs)), round(max(xs)), colour)

    def text(self, x, y, text, colour, scale=1):
        """Digits and capitals in a 3 x 5 pixel font; each character advances 4 x scale."""
        for ch in text:
            for row, bits in enumerate(FONT[ch]):
                for col in range(3):
                    if bits & (4 >> col):
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale,
                                  y + (row + 1) * scale, colour)
            x += 4 * scale

    def bmp(self):
        stride = (self.width * 3 + 3) & ~3
        pixels = bytearray()
        padding = bytes(stride - self.width * 3)
        for row in reversed(self.rows):
            bgr = bytearray(len(row))
            bgr[0::3] = row[2::3]
            bgr[1::3] = row[1::3]
            bgr[2::3] = row[0::3]
            pixels += bgr + padding
        header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(pixels),
                           2835, 2835, 0, 0)
        return header + info + bytes(pixels)

    def save(self, out, name):
        with open(os.path.join(out, name), "wb") as f:
            f.write(self.bmp())

    def save_tga(self, out, name):
        """A 32-bit TGA with alpha: pure green is transparent (alpha 0, its colour kept)."""
        key = bytes(KEY)
        rows = []
        for row in self.rows:
            bgra = bytearray(self.width * 4)
            bgra[0::4] = row[2::3]
            bgra[1::4] = row[1::3]
            bgra[2::4] = row[0::3]
            bgra[3::4] = bytes(0 if row[i:i + 3] == key else 255 for i in range(0, len(row), 3))
            rows.append(bytes(bgra))
        write_tga(os.path.join(out, name), self.width, self.height, rows)


def darkened(c):
    """The picture at a third of its brightness: white text reads on it."""
    for row in c.rows:
        for i in range(len(row)):
            row[i] = (row[i] // 3) & 0xF8
    return c


def write_tga(path, width, height, rows):
    """An uncompressed 32-bit TGA with 8 alpha bits, top row first, from rows of BGRA bytes."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    with open(path, "wb") as f:
        f.write(header + b"".join(rows))


FONT = {
    "0": (7, 5, 5, 5, 7), "1": (2, 6, 2, 2, 7), "2": (7, 1, 7, 4, 7), "3": (7, 1, 7, 1, 7),
    "4": (5, 5, 7, 1, 1), "5": (7, 4, 7, 1, 7), "6": (7, 4, 7, 5, 7), "7": (7, 1, 1, 2, 2),
    "8": (7, 5, 7, 5, 7), "9": (7, 5, 7, 1, 7), "A": (2, 5, 7, 5, 5), "D": (6, 5, 5, 5, 6),
    "E": (7, 4, 6, 4, 7), "F": (7, 4, 6, 4, 4), "H": (5, 5, 7, 5, 5), "I": (7, 2, 2, 2, 7),
    "M": (5, 7, 7, 5, 5), "O": (7, 5, 5, 5, 7), "R": (6, 5, 6, 5, 5), "S": (7, 4, 7, 1, 7),
    "T": (7, 2, 2, 2, 2), "U": (5, 5, 5, 5, 7), "W": (5, 5, 7, 7, 5), " ": (0, 0, 0, 0, 0),
}

PALETTE = [q(216, 72, 64), q(232, 160, 48), q(224, 216, 64), q(96, 184, 72), q(56, 176, 168),
           q(64, 120, 216), q(120, 88, 200), q(200, 80, 176), q(160, 112, 72), q(136, 136, 144)]


def icon(c, x, y, size, index):
    """A distinct small shape on a transparent cell."""
    colour = PALETTE[index % len(PALETTE)]
    m = size // 8
    kind = index % 4
    if kind == 0:
        c.disc(x + size / 2, y + size / 2, size / 2 - m, colour)
    elif kind == 1:
        c.rect(x + m, y + m, x + size - m, y + size - m, colour)
    elif kind == 2:
        c.polygon([(x + size / 2, y + m), (x + size - m, y + size / 2), (x + size / 2, y + size - m),
                   (x + m, y + size / 2)], colour)
    else:
        c.polygon([(x + size / 2, y + m), (x + size - m, y + size - m), (x + m, y + size - m)], colour)


def write_wave(path, seconds, tone):
    """A mono 16-bit 22050 Hz sound; tone(t) gives the sample in -1..1 at time t."""
    rate = 22050
    frames = bytearray()
    for i in range(int(seconds * rate)):
        frames += struct.pack("<h", int(max(-1.0, min(1.0, tone(i / rate))) * 24000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


GOTHIC = "IPAGothic"
MINCHO = "IPAMincho"
_font_files = {}


def font_file(family):
    """The file of an IPA font family, as fontconfig finds it."""
    if family not in _font_files:
        found = subprocess.run(["fc-match", "-f", "%{file}", family], check=True, capture_output=True,
                               text=True).stdout
        _font_files[family] = found
    return _font_files[family]


def label(c, x, y, w, h, text, colour, size, family=GOTHIC):
    """Text centred in the box (x, y, w, h), drawn by ImageMagick with an IPA font and
    blended onto what the canvas holds there, in colours a 15- or 16-bit display keeps."""
    coverage = subprocess.run(
        ["convert", "-background", "black", "-fill", "white", "-font", font_file(family), "-pointsize",
         str(size), "-size", "%dx%d" % (w, h), "-gravity", "center", "label:" + text, "-depth", "8",
         "gray:-"], check=True, capture_output=True).stdout
    for row in range(h):
        yy = y + row
        if not 0 <= yy < c.height:
            continue
        pixels = c.rows[yy]
        for col in range(w):
            a = coverage[row * w + col]
            xx = x + col
            if a == 0 or not 0 <= xx < c.width:
                continue
            old = pixels[xx * 3:xx * 3 + 3]
            mixed = q(*(round(o + (n - o) * a / 255) for o, n in zip(old, colour)))
            pixels[xx * 3:xx * 3 + 3] = bytes(mixed)


# Where every full-screen picture carries its signature: below the help strip, right of the
# date and the status icons, above the scene menu, beyond the text panels and the portraits.
SIGNATURE_BOX = (616, 40, 632, 56)
# A signature differs from the picture under it by one step of a 15-bit display in one or
# more channels, the least visible first (blue, red, then green).
SIGNATURE_STEPS = sorted(((r, g, b) for r in (-8, 0, 8) for g in (-8, 0, 8) for b in (-8, 0, 8)
                          if (r, g, b) != (0, 0, 0)),
                         key=lambda s: (abs(s[1]), abs(s[0]) + abs(s[2]), -s[2], -s[0]))
_signatures = set()


def signature(c):
    """The picture's signature patch: the colour under it moved by the least visible step
    that no other full-screen picture's signature has taken, so a test tells by one pixel
    which picture is on screen while a player sees no mark."""
    x0, y0 = SIGNATURE_BOX[:2]
    under = tuple(c.rows[y0][x0 * 3:x0 * 3 + 3])
    for step in SIGNATURE_STEPS:
        colour = tuple(v + d for v, d in zip(under, step))
        if all(0 <= v <= 248 for v in colour) and colour not in _signatures:
            _signatures.add(colour)
            c.rect(*SIGNATURE_BOX, colour)
            return
    raise ValueError("no signature left near %r" % (under,))
