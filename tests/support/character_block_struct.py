#!/usr/bin/env python3
"""An independent writer and reader of the map characters' block "_characters_" (14,736 bytes), by offsets.

  character_block_struct.py write OUT   writes a block of distinctive, valid values to OUT
                                        and prints its fields as the reader would
  character_block_struct.py read IN     prints the fields of the block in IN

Fields print one a line as NAME=V,V,... in block order; labels print as the hex of their
eight bytes.
"""
import struct
import sys

SIZE = 14736
RECORD = 916


def layout():
    """(name, offset, struct format) of every field, in block order."""
    fields = []
    for c in range(16):
        base = c * RECORD
        fields.append(("c%d.words" % c, base, "<18i"))
        fields.append(("c%d.pick" % c, base + 72, "<3i"))
        for k in range(3):
            for p in range(3):
                for j in range(4):
                    fields.append(("c%d.plan%d.%d.%d" % (c, k, p, j), base + 84 + k * 240 + p * 80 + j * 20, "<i8s8s"))
        for t in range(6):
            fields.append(("c%d.topic%d" % (c, t), base + 804 + t * 16, "<8s8s"))
        fields.append(("c%d.labels" % c, base + 900, "<8s8s"))
    fields.append(("restore", 16 * RECORD, "<4B"))
    fields.append(("occupants", 16 * RECORD + 4, "<19i"))
    return fields


def wrap32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def divide(a, b):
    """Division truncating toward zero."""
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def screen_point(a, b):
    """The screen point the game derives from a position on load (origin 296, 188)."""
    return divide(wrap32((a + b) * 24), 64800) + 296, divide(wrap32((a - b) * 12), 64800) + 188


def label(text):
    return text.encode("cp932")[:8].ljust(8, b"\0")


def sample(name):
    """Distinctive values for a field that pass the loader's checks: fades, counters and
    facings in range, labels without control bytes, '<', '>' or '"', occupants -2 to 47."""
    if name in ("restore", "occupants"):
        return [1, 0, 0, 0] if name == "restore" else [(k * 5) % 50 - 2 for k in range(19)]
    c = int(name[1:name.index(".")])
    field = name[name.index(".") + 1:]
    if field == "words":
        a, b = 64800 * c - 7 * c, -3240 * c + 11
        x, y = screen_point(a, b)
        return [c % 9, c % 3 - 1, c * 3, -c, x, y, a, b, -64800 * c, 3240 * c,
                c + 1, c % 5 - 1, c % 4, (c * 2) % 32, c, 15 - c, c % 9, c - 1]
    if field == "pick":
        return [c % 19, (c + 1) % 19, -1]
    if field.startswith("plan"):
        k, p, j = (int(n) for n in field[4:].split("."))
        return [(c + k + p + j) % 20 - 1, label("P%c%d%d%d" % (65 + c, k, p, j)), label("S%d" % (c * 100 + j))]
    if field.startswith("topic"):
        return [label("T%c%d" % (65 + c, int(field[5:]))), label("H名前%d" % c)]
    return [label("C%cCLICK" % (65 + c)), label("名前%c" % (65 + c))]


def write(path):
    data = bytearray(SIZE)
    for name, offset, fmt in layout():
        values = sample(name)
        struct.pack_into(fmt, data, offset, *values)
        print("%s=%s" % (name, ",".join(show(v) for v in values)))
    with open(path, "wb") as f:
        f.write(data)


def show(value):
    return value.hex() if isinstance(value, bytes) else str(value)


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != SIZE:
        sys.exit("%s: %d bytes, not %d" % (path, len(data), SIZE))
    for name, offset, fmt in layout():
        values = struct.unpack_from(fmt, data, offset)
        print("%s=%s" % (name, ",".join(show(v) for v in values)))


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("write", "read"):
        sys.exit(__doc__)
    (write if sys.argv[1] == "write" else read)(sys.argv[2])


if __name__ == "__main__":
    main()
