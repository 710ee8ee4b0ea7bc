"""The story's own pictures: the dark scroll its legend is read from (SCROLL, full screen,
with its signature patch), and the shell drawn inside a text (SHELL, written to the game
folder by write_text_pictures, since a picture in text is read from a file)."""

import os

from .canvas import Canvas, q, signature

def scroll():
    """The town's old record, unrolled dark on the library's desk: the page its legend is
    read from, in white vertical writing."""
    c = Canvas(640, 480, q(120, 88, 64))
    c.rect(80, 32, 560, 448, q(56, 40, 32))
    for k in range(10):
        c.rect(512 - 48 * k, 56, 514 - 48 * k, 424, q(88, 64, 48))
    c.disc(72, 240, 24, q(176, 128, 72))
    c.disc(568, 240, 24, q(176, 128, 72))
    signature(c)
    return c


def shell():
    """A scallop shell on black, the text panel's transparent colour, small enough to stand
    in a line of text."""
    c = Canvas(24, 24, q(0, 0, 0))
    c.polygon([(12, 22), (1, 9), (5, 3), (12, 1), (19, 3), (23, 9)], q(248, 200, 184))
    for x in (6, 9, 12, 15, 18):
        c.polygon([(12, 21), (x - 1, 4), (x + 1, 4)], q(216, 136, 128))
    return c


def write(out):
    scroll().save(out, "SCROLL.BMP")


def write_text_pictures(folder):
    os.makedirs(folder, exist_ok=True)
    shell().save(folder, "SHELL.BMP")
