#!/usr/bin/env python3
"""Draws the object's two 32 x 32 editor pictures as 24-bit BMP files: a small tile map of
8 x 8 tiles (grass, water, sand, stone) with a grid between the tiles. Picture 400 is the
map; picture 401 is the same map with a tile cursor drawn over it.

Run from this folder: python3 make_pictures.py (writes tilemap.bmp and tilemap_cursor.bmp).
"""
import struct

SIZE = 32
TILE = 8
GRASS, WATER, SAND, STONE = (76, 160, 60), (48, 96, 200), (220, 200, 120), (130, 130, 140)
GRID = (40, 40, 40)
CURSOR = (255, 230, 0)
LAYOUT = [
    [GRASS, GRASS, SAND, WATER],
    [GRASS, STONE, SAND, WATER],
    [SAND, SAND, WATER, WATER],
    [STONE, GRASS, GRASS, SAND],
]


def pixel(x, y, cursor):
    tx, ty = x // TILE, y // TILE
    if cursor and (tx, ty) == (1, 1) and (x % TILE in (0, TILE - 1) or y % TILE in (0, TILE - 1)):
        return CURSOR
    if x % TILE == TILE - 1 or y % TILE == TILE - 1:
        return GRID
    r, g, b = LAYOUT[ty][tx]
    # A little texture so the tiles do not look flat.
    shade = 12 if (x * 7 + y * 3) % 5 == 0 else 0
    return (max(r - shade, 0), max(g - shade, 0), max(b - shade, 0))


def write_bmp(path, cursor):
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up
        row = bytearray()
        for x in range(SIZE):
            r, g, b = pixel(x, y, cursor)
            row += bytes((b, g, r))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(header + info + pixels)


write_bmp("tilemap.bmp", cursor=False)
write_bmp("tilemap_cursor.bmp", cursor=True)
