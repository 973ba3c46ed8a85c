#!/usr/bin/env python3
# The benchmarks' large map, written into FOLDER as big.tmx beside its tileset tiles.png:
# 2048 x 2048 tiles in 4 tile layers, base64 + zlib. The tileset: 8 tiles of 16 x 16, each a
# colour with a darker edge. The map: a ground layer filled everywhere, a layer of scattered
# details, a layer of roads on a grid and a sparse top layer; random from a fixed seed, so
# runs compare the same map.
#   bench/make-large-map.py FOLDER
import base64, random, struct, sys, zlib

folder = sys.argv[1]
size, tile = 2048, 16
colours = [(90, 160, 70), (110, 180, 80), (150, 120, 80), (70, 110, 200),
           (200, 60, 60), (230, 200, 60), (40, 90, 40), (180, 180, 180)]

def pixel(x, y):
    r, g, b = colours[(y // tile) * 4 + x // tile]
    edge = x % tile in (0, tile - 1) or y % tile in (0, tile - 1)
    return bytes((r // 2, g // 2, b // 2)) if edge else bytes((r, g, b))

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

rows = b"".join(b"\0" + b"".join(pixel(x, y) for x in range(4 * tile)) for y in range(2 * tile))
with open(f"{folder}/tiles.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4 * tile, 2 * tile, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

rng = random.Random(2048)
cells = size * size

def weighted(weights):
    # A byte-to-tile table: each tile takes its share of the 256 byte values.
    table = bytearray()
    for gid, share in weights:
        table += bytes([gid]) * share
    assert len(table) == 256
    return bytes(table)

def as_gids(tiles):
    # One byte per cell to 32-bit little-endian tile numbers (all below 256).
    out = bytearray(4 * cells)
    out[0::4] = tiles
    return bytes(out)

ground = rng.randbytes(cells).translate(weighted([(1, 180), (2, 50), (3, 16), (7, 10)]))
details = rng.randbytes(cells).translate(weighted([(0, 216), (5, 16), (6, 16), (8, 8)]))
road_row = bytes(3 if x % 64 < 2 else 0 for x in range(size))
roads = b"".join(bytes([3]) * size if y % 64 < 2 else road_row for y in range(size))
top = rng.randbytes(cells).translate(weighted([(0, 248), (4, 4), (6, 4)]))

with open(f"{folder}/big.tmx", "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
            f'width="{size}" height="{size}" tilewidth="{tile}" tileheight="{tile}" infinite="0" '
            'nextlayerid="5" nextobjectid="1">\n'
            f' <tileset firstgid="1" name="tiles" tilewidth="{tile}" tileheight="{tile}" tilecount="8" columns="4">\n'
            f'  <image source="tiles.png" width="{4 * tile}" height="{2 * tile}"/>\n'
            ' </tileset>\n')
    for number, (name, tiles) in enumerate([("ground", ground), ("details", details),
                                            ("roads", roads), ("top", top)], 1):
        data = base64.b64encode(zlib.compress(as_gids(tiles))).decode()
        f.write(f' <layer id="{number}" name="{name}" width="{size}" height="{size}">\n'
                f'  <data encoding="base64" compression="zlib">\n   {data}\n  </data>\n </layer>\n')
    f.write('</map>\n')
