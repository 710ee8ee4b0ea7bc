#!/usr/bin/env python3
"""An independent reader of the map characters' block "_characters_" (14,736 bytes), by offsets.

  character_block_struct.py read IN   prints the fields of the block in IN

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
    if len(sys.argv) != 3 or sys.argv[1] != "read":
        sys.exit(__doc__)
    read(sys.argv[2])


if __name__ == "__main__":
    main()
