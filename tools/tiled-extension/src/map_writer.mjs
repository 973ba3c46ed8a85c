// The map file writer: the bytes the product's writer writes, at a level; and the level a
// file was written at, learned by saving at each level and comparing.
import { compress, compressorLevel } from './zlib.mjs';
import {
  MAGIC, WRITTEN_VERSION, PROPERTIES_BLOCK, TILESETS_BLOCK, LAYERS_BLOCK, TILES_DATA, SUB_LAYER_DATA, PROPERTY_TEXT,
  WITH_PROPERTIES, WITH_LAYERS, WITH_TILESETS, MAX_STORED_TILESETS, MAX_STORED_LAYERS, MAX_STORED_SUB_LAYERS,
  MAX_STORED_PROPERTIES,
} from './map_model.mjs';

// The output stream: into memory, or compared with the bytes of a file (stopping at the
// first byte that differs).
class Output {
  constructor(expected) {
    this.expected = expected || null;
    this.chunks = [];
    this.size = 0;
    this.failed = false;
    this.patches = [];
  }
  bytes(data) {
    if (this.failed) return;
    if (this.expected) {
      if (this.size + data.length > this.expected.length) { this.failed = true; return; }
      for (let i = 0; i < data.length; ++i)
        if (this.expected[this.size + i] !== data[i]) { this.failed = true; return; }
    } else {
      this.chunks.push(data);
    }
    this.size += data.length;
  }
  value(size, value) {
    const data = new Uint8Array(size);
    for (let i = 0; i < size; ++i) data[i] = (value >>> (8 * i)) & 0xff;
    this.bytes(data);
  }
  text(text) {
    const data = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) data[i] = text.charCodeAt(i) & 0xff;
    this.bytes(data);
  }
  // Block sizes are known when the block ends: a placeholder is written and patched.
  beginBlock(id) {
    this.value(4, id);
    const at = this.size;
    if (this.expected) {
      // the size is compared when the block ends
      if (this.size + 4 > this.expected.length) this.failed = true;
      else this.size += 4;
    } else {
      this.value(4, 0);
    }
    return at;
  }
  endBlock(at) {
    const size = this.size - at - 4;
    if (this.expected) {
      if (this.failed) return;
      const stored = (this.expected[at] | this.expected[at + 1] << 8 | this.expected[at + 2] << 16 | this.expected[at + 3] << 24) >>> 0;
      if (stored !== size) this.failed = true;
    } else {
      this.patches.push([at, size]);
    }
  }
  compressed(data, level) {
    if (!data || data.length === 0) {
      this.value(4, 0);
      return;
    }
    if (this.failed) return;
    const payload = compress(data, level);
    this.value(4, payload.length);
    this.bytes(payload);
  }
  result() {
    const out = new Uint8Array(this.size);
    let at = 0;
    for (const chunk of this.chunks) {
      out.set(chunk, at);
      at += chunk.length;
    }
    for (const [position, size] of this.patches)
      for (let i = 0; i < 4; ++i) out[position + i] = (size >>> (8 * i)) & 0xff;
    return out;
  }
}

// Property names in the byte order of the file.
function sortedNames(properties) {
  return [...properties.keys()].filter((name) => name.length <= 255).sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

function writeMap(out, map, level) {
  out.text(MAGIC);
  out.value(2, WRITTEN_VERSION);
  if (map.blockOptions & WITH_PROPERTIES) {
    const at = out.beginBlock(PROPERTIES_BLOCK);
    const names = sortedNames(map.properties).slice(0, MAX_STORED_PROPERTIES);
    out.value(2, names.length);
    for (const name of names) {
      const property = map.properties.get(name);
      out.value(1, name.length);
      out.text(name);
      out.value(1, property.type);
      if (property.type === PROPERTY_TEXT) {
        out.value(4, property.value.length);
        out.text(property.value);
      } else {
        out.value(4, property.value >>> 0);
      }
    }
    out.endBlock(at);
  }
  if (map.blockOptions & WITH_TILESETS) {
    const at = out.beginBlock(TILESETS_BLOCK);
    const tilesets = map.tilesets.slice(0, MAX_STORED_TILESETS);
    out.value(1, tilesets.length);
    for (const tileset of tilesets) {
      out.value(4, tileset.color);
      out.value(1, tileset.path.length);
      out.text(tileset.path);
    }
    out.endBlock(at);
  }
  if (map.blockOptions & WITH_LAYERS) {
    const at = out.beginBlock(LAYERS_BLOCK);
    const layers = map.layers.slice(0, MAX_STORED_LAYERS);
    out.value(2, layers.length);
    for (const layer of layers) {
      if (out.failed) break;
      out.value(4, layer.width);
      out.value(4, layer.height);
      out.value(2, layer.tileWidth);
      out.value(2, layer.tileHeight);
      out.value(1, layer.tilesetIndex);
      out.value(1, layer.collisionTilesetIndex);
      out.value(4, layer.offsetX >>> 0);
      out.value(4, layer.offsetY >>> 0);
      out.value(4, layer.scrollX);
      out.value(4, layer.scrollY);
      out.value(1, layer.wrapX);
      out.value(1, layer.wrapY);
      out.value(1, layer.visible);
      out.value(4, layer.opacity);
      out.value(1, layer.tilesetLink);
      out.value(1, layer.animationLink);
      out.value(1, layer.frameOffsetLink);
      const subs = layer.subLayers.slice(0, MAX_STORED_SUB_LAYERS);
      out.value(1, subs.length + 1);
      out.value(4, TILES_DATA);
      out.compressed(layer.tiles, level);
      for (const sub of subs) {
        out.value(4, SUB_LAYER_DATA);
        out.value(1, sub.cellSize);
        out.value(4, sub.defaultValue);
        out.compressed(sub.cells, level);
      }
    }
    out.endBlock(at);
  }
}

// The map file's bytes at a level (0 to 10).
export function writeKespFile(map, level) {
  const out = new Output(null);
  writeMap(out, map, level);
  return out.result();
}

// The second byte of a zlib stream names its level's class: levels of another class cannot
// have written it, and need no save to tell.
function levelClassByte(level) {
  const zlib = compressorLevel(level);
  return zlib < 2 ? 0x01 : zlib < 6 ? 0x5e : zlib === 6 ? 0x9c : 0xda;
}

// The first level (0 to 10) at which a save gives exactly `bytes`, or null. `firstPayload`
// (from readKespFile) spares the saves at levels whose streams begin otherwise.
export function levelReproducing(map, bytes, firstPayload = null) {
  let lastTried = -1;
  for (let level = 0; level <= 10; ++level) {
    if (compressorLevel(level) === lastTried) continue;
    lastTried = compressorLevel(level);
    if (firstPayload !== null && firstPayload + 1 < bytes.length && bytes[firstPayload + 1] !== levelClassByte(level)) continue;
    const out = new Output(bytes);
    writeMap(out, map, level);
    if (!out.failed && out.size === bytes.length) return level;
  }
  return null;
}
