#!/usr/bin/env python3
"""Writes a small TrueType seed for the font fuzz target from an installed face:
   fuzz/font_seed.py FACE.ttf OUT.ttf [glyphs]
Keeps the tables FreeType reads for outlines (the first `glyphs` glyphs, ASCII's in DejaVu) and
drops the layout and hinting tables, so a mutation lands on what the reader parses: a few
kilobytes instead of most of a megabyte. Code points mapped past the kept glyphs stay mapped,
which the reader must refuse."""
import struct
import sys

KEEP = (b"OS/2", b"cmap", b"head", b"hhea", b"hmtx", b"loca", b"glyf", b"maxp", b"post", b"kern")


def tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    out = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        out[tag] = bytearray(data[offset:offset + length])
    return out


def subset(data, glyphs):
    t = tables(data)
    long_loca = struct.unpack(">h", t[b"head"][50:52])[0] == 1
    num = min(glyphs, struct.unpack(">H", t[b"maxp"][4:6])[0])
    fmt, size = (">I", 4) if long_loca else (">H", 2)
    loca = [struct.unpack(fmt, t[b"loca"][i * size:(i + 1) * size])[0] for i in range(num + 1)]
    end = loca[num] * (1 if long_loca else 2)
    t[b"glyf"] = t[b"glyf"][:end]
    t[b"loca"] = bytearray(b"".join(struct.pack(fmt, v) for v in loca))
    t[b"maxp"][4:6] = struct.pack(">H", num)
    metrics = min(num, struct.unpack(">H", t[b"hhea"][34:36])[0])
    t[b"hhea"][34:36] = struct.pack(">H", metrics)
    t[b"hmtx"] = t[b"hmtx"][:metrics * 4 + (num - metrics) * 2]
    t[b"post"] = t[b"post"][:32]
    t[b"post"][0:4] = struct.pack(">I", 0x00030000)  # no glyph names
    if b"kern" in t:
        t[b"kern"] = t[b"kern"][:4 + 14 + 6 * 64]  # the first pairs; the count says more
    tags = sorted(tag for tag in KEEP if tag in t)
    offset = 12 + 16 * len(tags)
    directory, body = b"", b""
    for tag in tags:
        blob = bytes(t[tag])
        checksum = sum(struct.unpack(">%dI" % ((len(blob) + 3) // 4), blob.ljust((len(blob) + 3) // 4 * 4, b"\0"))) & 0xFFFFFFFF
        directory += struct.pack(">4sIII", tag, checksum, offset + len(body), len(blob))
        body += blob.ljust((len(blob) + 3) // 4 * 4, b"\0")
    n = len(tags)
    power = 1 << (n.bit_length() - 1)
    header = struct.pack(">IHHHH", 0x00010000, n, power * 16, power.bit_length() - 1, (n - power) * 16)
    return header + directory + body


if __name__ == "__main__":
    source, out = sys.argv[1], sys.argv[2]
    glyphs = int(sys.argv[3]) if len(sys.argv) > 3 else 120
    with open(source, "rb") as f:
        data = f.read()
    with open(out, "wb") as f:
        f.write(subset(data, glyphs))
