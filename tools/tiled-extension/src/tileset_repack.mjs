// A Kesp tileset cuts its tiles edge to edge from the top-left corner of its image and draws
// them as they are. A Tiled tileset whose image has a margin or spacing, or whose tiles a map
// draws flipped or rotated, is repacked: a new image holds its tiles edge to edge in its own
// columns, followed by each flipped or rotated variant the map uses as a tile of its own. The
// original image is only read. kesp-map repacks by the same rules, to the same pixels.

// The gid bits that flip a tile: horizontally, vertically, and over its diagonal (which goes
// first). The fourth flag bit turns hexagonal tiles only.
export const FLIP_FLAGS = 0xe0000000;
const FLIP_HORIZONTAL = 0x80000000;
const FLIP_VERTICAL = 0x40000000;
const FLIP_DIAGONAL = 0x20000000;

// No tileset image the converters make is larger than this many pixels.
export const MAX_IMAGE_PIXELS = 2 ** 28;

// variants: [local, flags] pairs the map draws, flags non-zero, in any order, repeats allowed.
export class TilesetRepack {
  constructor(tileset, variants) {
    this.tileset = tileset;
    const square = tileset.tileWidth === tileset.tileHeight;
    const kept = new Map();
    for (const [local, gidFlags] of variants) {
      const flags = (gidFlags & FLIP_FLAGS) >>> 0;
      if (flags === 0 || local >= tileset.tileCount || (!square && (flags & FLIP_DIAGONAL))) continue;
      kept.set(`${local}:${flags}`, [local, flags]);
    }
    this.variants = [...kept.values()].sort((a, b) => a[0] - b[0] || a[1] - b[1]);
    this.indexOfVariant = new Map(this.variants.map(([local, flags], k) => [`${local}:${flags}`, tileset.tileCount + k]));
  }

  needed() { return this.tileset.margin !== 0 || this.tileset.spacing !== 0 || this.variants.length !== 0; }

  // The tile that draws `local` with the flip bits of `gid` in the new image, or -1.
  indexOf(local, gid) {
    const flags = (gid & FLIP_FLAGS) >>> 0;
    if (flags === 0) return local;
    return this.indexOfVariant.get(`${local}:${flags}`) ?? -1;
  }

  // The new image's size in pixels, or 0 when it would pass the image limit.
  pixelCount() {
    const t = this.tileset;
    if (t.columns === 0) return 0;
    const rows = Math.ceil((t.tileCount + this.variants.length) / t.columns);
    const pixels = t.columns * t.tileWidth * rows * t.tileHeight;
    return pixels > MAX_IMAGE_PIXELS ? 0 : pixels;
  }

  // The new image from the tileset's own, both { width, height, rgba, opaque }: straight
  // RGBA bytes; an image without alpha channel stays one, and what no tile covers is then
  // opaque black.
  draw(source) {
    const t = this.tileset;
    const tiles = t.tileCount + this.variants.length;
    const width = t.columns * t.tileWidth, height = Math.ceil(tiles / t.columns) * t.tileHeight;
    const rgba = new Uint8Array(width * height * 4);
    if (source.opaque) for (let at = 3; at < rgba.length; at += 4) rgba[at] = 255;
    for (let i = 0; i < tiles; ++i) {
      const [local, flags] = i < t.tileCount ? [i, 0] : this.variants[i - t.tileCount];
      const fromX = t.margin + (local % t.columns) * (t.tileWidth + t.spacing);
      const fromY = t.margin + Math.floor(local / t.columns) * (t.tileHeight + t.spacing);
      const toX = (i % t.columns) * t.tileWidth, toY = Math.floor(i / t.columns) * t.tileHeight;
      for (let y = 0; y < t.tileHeight; ++y) {
        for (let x = 0; x < t.tileWidth; ++x) {
          // the diagonal flip swaps the axes first, then the tile is mirrored
          let u = flags & FLIP_HORIZONTAL ? t.tileWidth - 1 - x : x;
          let v = flags & FLIP_VERTICAL ? t.tileHeight - 1 - y : y;
          if (flags & FLIP_DIAGONAL) [u, v] = [v, u];
          // pixels a tile would take from beyond its image stay clear, as Tiled leaves them
          if (fromX + u >= source.width || fromY + v >= source.height) continue;
          const from = ((fromY + v) * source.width + fromX + u) * 4, to = ((toY + y) * width + toX + x) * 4;
          rgba.set(source.rgba.subarray(from, from + 4), to);
        }
      }
    }
    return { width, height, rgba, opaque: source.opaque };
  }
}

// The file a repacked tileset's image is written to, beside the Kesp map `outputFile`:
// "<map name without extension>.<tileset name>.png", the tileset's name with every character
// other than ASCII letters, digits, '-', '_' and '.' made '_' (at most 64 of them, "tileset"
// when it has none); a name taken already gets "-2", "-3", ... before ".png".
export function repackedImageName(outputFile, tilesetName, taken, folderOf) {
  let name = '';
  for (const c of tilesetName) {
    if (name.length === 64) break;
    name += /^[A-Za-z0-9._-]$/.test(c) ? c : '_';
  }
  if (name === '') name = 'tileset';
  const folder = folderOf(outputFile);
  const file = outputFile.slice(folder.length);
  const dot = file.lastIndexOf('.');
  const stem = dot <= 0 ? file : file.slice(0, dot);
  const base = `${folder}${stem}.${name}`;
  let candidate = `${base}.png`;
  for (let n = 2; taken.includes(candidate); ++n) candidate = `${base}-${n}.png`;
  return candidate;
}
