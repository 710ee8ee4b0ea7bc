"""The map's clouds on the Direct3D path: the cloud textures TX_CLOUD0 to TX_CLOUD3 (white
puffs whose alpha is their thickness) and the areas' cloud masks AR01_M to AR19_M (alpha
where no cloud may pass: the calendar frame's strip at the left and the command panel's at
the right), as 32-bit TGA pictures with alpha."""

import math
import os

from .canvas import write_tga

WIDTH = 640
HEIGHT = 480
TEXTURE = 256
WHITE = (248, 248, 248)


def wrapped_bell(centre, radius):
    """exp(-d^2 / 2r^2) of the distance to centre across a texture that wraps."""
    bell = []
    for x in range(TEXTURE):
        d = min(abs(x - centre), TEXTURE - abs(x - centre))
        bell.append(math.exp(-d * d / (2.0 * radius * radius)))
    return bell


def cloud_texture(number):
    """Puffs that wrap at the texture's edges, so the drifting layer has no seam."""
    puffs = [((37 * k + 61 * number) % TEXTURE, (91 * k + 23 * number) % TEXTURE, 14 + (k * 13 + number * 7) % 22)
             for k in range(12)]
    bells = [(wrapped_bell(px, r), wrapped_bell(py, r)) for px, py, r in puffs]
    thickness = 0.5 + 0.1 * number
    b, g, r = WHITE[2], WHITE[1], WHITE[0]
    rows = []
    for y in range(TEXTURE):
        weights = [(across, down[y]) for across, down in bells]
        row = bytearray()
        for x in range(TEXTURE):
            cover = sum(across[x] * dy for across, dy in weights)
            row += bytes((b, g, r, int(255 * min(1.0, cover * thickness))))
        rows.append(bytes(row))
    return rows


def area_mask():
    """Covered at the left strip (x < 64) and the right strip (x >= 576)."""
    covered, open_ = bytes((0, 0, 0, 255)), bytes((0, 0, 0, 0))
    row = covered * 64 + open_ * (WIDTH - 128) + covered * 64
    return [row] * HEIGHT


def write(out):
    for number in range(4):
        write_tga(os.path.join(out, "TX_CLOUD%d.TGA" % number), TEXTURE, TEXTURE, cloud_texture(number))
    mask = area_mask()
    for site in range(1, 20):
        write_tga(os.path.join(out, "AR%02d_M.TGA" % site), WIDTH, HEIGHT, mask)
