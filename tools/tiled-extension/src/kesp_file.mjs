// Kesp map files: the reader, which reads as the product's reader does and reports every
// place where that reader would skip or mend something, and the writer, which writes the
// bytes the product's writer writes. Texts are 8-bit: each byte is the character of the
// same value in the strings here.
import { compress, compressorLevel, inflateInto } from './zlib.mjs';

const MAGIC = 'ACHTUNG!';
export const OLDEST_VERSION = 256;
const VERSION_WIDE_LAYER_COUNT = 257;
const VERSION_LAYER_TILE_SIZE = 258;
const VERSION_MAP_PROPERTIES = 259;
const VERSION_LAYER_LINKS = 260;
export const WRITTEN_VERSION = 261;

function blockId(name) {
  return (name.charCodeAt(0) | name.charCodeAt(1) << 8 | name.charCodeAt(2) << 16 | name.charCodeAt(3) << 24) >>> 0;
}
export const PROPERTIES_BLOCK = blockId('MAP ');
export const TILESETS_BLOCK = blockId('TILE');
export const LAYERS_BLOCK = blockId('LAYR');
const TILES_DATA = blockId('MAIN');
const SUB_LAYER_DATA = blockId('DATA');

export const WITH_PROPERTIES = 1;
export const WITH_LAYERS = 2;
export const WITH_TILESETS = 4;

export const PROPERTY_INT = 0;
export const PROPERTY_FLOAT = 1;
export const PROPERTY_TEXT = 2;

export const NO_TILE_BYTE = 0xff;
export const NO_LINK = 0xff;
export const DEFAULT_TRANSPARENT_COLOR = 0xff00ff;
export const FLOAT_ONE_BITS = 0x3f800000;
export const MAX_STORED_TILESETS = 255;
export const MAX_STORED_LAYERS = 0xffff;
export const MAX_STORED_SUB_LAYERS = 254;
const MAX_STORED_PROPERTIES = 0xffff;

// Grids of one load take at most what the file could inflate to, or 16 MiB.
const LEAST_BUDGET = 16 * 1024 * 1024;
const LARGEST_INFLATION = 1032;
// Tiled holds every cell of a layer: larger layers are refused before anything is made.
export const MAX_LAYER_CELLS = 2 ** 26;

export function blockOption(id) {
  return id === PROPERTIES_BLOCK ? WITH_PROPERTIES : id === LAYERS_BLOCK ? WITH_LAYERS : id === TILESETS_BLOCK ? WITH_TILESETS : 0;
}

export function blockName(id) {
  let name = '';
  for (let i = 0; i < 4; ++i) {
    const c = (id >>> (8 * i)) & 0xff;
    name += c >= 0x20 && c < 0x7f ? String.fromCharCode(c) : '?';
  }
  return name;
}

export function newMap() {
  return {
    properties: new Map(),  // name -> {type, value}: int, float bits, or text
    tilesets: [],           // {color, path}: the stored path as the file holds it
    layers: [],
    defaultTileWidth: 16,
    defaultTileHeight: 16,
    blockOptions: WITH_PROPERTIES | WITH_LAYERS | WITH_TILESETS,
  };
}

export function newLayer() {
  return {
    width: 0, height: 0, tileWidth: 16, tileHeight: 16, tilesetIndex: 0, collisionTilesetIndex: 0xff,
    offsetX: 0, offsetY: 0, scrollX: FLOAT_ONE_BITS, scrollY: FLOAT_ONE_BITS, wrapX: 0, wrapY: 0, visible: 1,
    opacity: FLOAT_ONE_BITS, tilesetLink: NO_LINK, animationLink: NO_LINK, frameOffsetLink: NO_LINK,
    tiles: null, subLayers: [],
  };
}

// A sub-layer's slot is 2^slotShift bytes: cell sizes 0 and 1 take one byte, 2 and 3 two,
// 4 and 5 four, larger ones (and those read as negative bytes) eight.
export function slotShiftOf(cellSize) {
  return cellSize >= 128 ? 3 : Math.min(cellSize >> 1, 3);
}

// New cells hold the default value: a 1-byte slot its low byte, wider slots the bytes a
// write stores (at most the cell size, the slot and 4), the rest of the slot zero.
export function defaultCells(sub, count) {
  const slot = 1 << sub.slotShift;
  const cells = new Uint8Array(count * slot);
  const imageBytes = slot === 1 ? 1 : Math.min(sub.cellSize, slot, 4);
  for (let i = 0; i < count; ++i)
    for (let k = 0; k < imageBytes; ++k) cells[i * slot + k] = (sub.defaultValue >>> (8 * k)) & 0xff;
  return cells;
}

export function floatFromBits(bits) {
  const view = new DataView(new ArrayBuffer(4));
  view.setUint32(0, bits >>> 0, true);
  return view.getFloat32(0, true);
}

export function bitsFromFloat(value) {
  const view = new DataView(new ArrayBuffer(4));
  view.setFloat32(0, value, true);
  return view.getUint32(0, true);
}

// Texts end at their first zero byte, as the product keeps them.
function cText(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length && bytes[i] !== 0; ++i) text += String.fromCharCode(bytes[i]);
  return text;
}

// The input stream: a read past the end keeps what was there and fails the stream.
class Input {
  constructor(bytes) {
    this.bytes = bytes;
    this.position = 0;
    this.failed = false;
  }
  good() { return !this.failed; }
  eof() { return this.failed; }
  remaining() { return this.failed || this.position >= this.bytes.length ? 0 : this.bytes.length - this.position; }
  readBytes(count) {
    if (this.failed || count === 0) return this.bytes.subarray(0, 0);
    const available = Math.min(count, this.bytes.length - this.position);
    const taken = this.bytes.subarray(this.position, this.position + available);
    this.position += available;
    if (available < count) this.failed = true;
    return taken;
  }
  // A little-endian number of `size` bytes over `preset`: a short read keeps the preset's
  // other bytes. Returns [value, whole].
  read(size, preset) {
    const taken = this.readBytes(size);
    let value = preset;
    for (let i = 0; i < taken.length; ++i) {
      const shift = 8 * i;
      value = size === 4 ? ((value & ~(0xff << shift)) | taken[i] << shift) >>> 0 : (value & ~(0xff << shift)) | taken[i] << shift;
    }
    return [value, taken.length === size];
  }
  value(size, preset = 0) { return this.read(size, preset)[0]; }
  skip(count) {
    if (this.failed) return;
    if (count > this.remaining()) {
      this.position = this.bytes.length;
      this.failed = true;
      return;
    }
    this.position += count;
  }
  shortText() {
    const length = this.value(1);
    return cText(this.readBytes(length));
  }
}

function signed32(value) { return value | 0; }

// What the reader meets that the product's reader skips or mends (or fails on).
class Findings {
  constructor() { this.list = []; }
  add(offset, text) { this.list.push({ offset, text }); }
}

class Budget {
  constructor(fileBytes) { this.left = Math.max(fileBytes * LARGEST_INFLATION, LEAST_BUDGET); }
  take(bytes) {
    if (bytes > this.left) return false;
    this.left -= bytes;
    return true;
  }
}

function gridBytes(width, height, shift) {
  const cells = width * height;
  return cells > 2 ** 48 ? 2 ** 52 : cells * 2 ** shift;
}

class Reader {
  constructor(bytes) {
    this.in = new Input(bytes);
    this.fileBytes = bytes.length;
    this.budget = new Budget(bytes.length);
    this.findings = new Findings();
    this.map = newMap();
    this.blocksSeen = 0;
    this.version = 0;
    this.at = 0;
    this.cutTileset = false;
    this.cutLayer = false;
    this.firstPayload = null;
  }

  offset() { return this.fileBytes - this.in.remaining(); }
  note(text) { this.findings.add(this.at, text); }
  fault(text) {
    this.note(text);
    return false;
  }

  read() {
    const header = this.in.readBytes(10);
    for (let i = 0; i < 8; ++i)
      if (i >= header.length || header[i] !== MAGIC.charCodeAt(i)) return this.fault('not a Kesp map file: it does not start with "ACHTUNG!"');
    this.version = (header.length > 8 ? header[8] : 0) | (header.length > 9 ? header[9] << 8 : 0);
    this.at = 8;
    if (this.version < OLDEST_VERSION || this.version > WRITTEN_VERSION)
      return this.fault(`version ${this.version} is not one Kesp reads (${OLDEST_VERSION} to ${WRITTEN_VERSION})`);
    while (this.in.good()) {
      this.at = this.offset();
      const start = this.at;
      const id = this.in.value(4);
      const size = this.in.value(4);
      if (!this.in.good()) {
        if (id !== 0) this.note('a block header is cut short by the end of the file');
      } else {
        this.blocksSeen |= blockOption(id);
        if (id === 0) this.note(`a block id of 0 ends the block list; the ${this.in.remaining()} bytes after it are not read`);
        // The product's reader reads such a block as far as the file goes; a file cut short
        // is refused here also where what remains of it reads without a fault.
        else if (size > this.in.remaining())
          this.note(`the "${blockName(id)}" block's size field says ${size} bytes but the file holds ${this.in.remaining()} more`);
      }
      if (id === 0) break;
      if (id === PROPERTIES_BLOCK) {
        if (!this.readProperties()) return false;
      } else if (id === TILESETS_BLOCK) {
        this.readTilesets();
      } else if (id === LAYERS_BLOCK) {
        this.readLayers();
      } else {
        if (this.in.eof()) return true;
        return this.fault(`unknown block "${blockName(id)}"`);
      }
      const taken = this.offset() - start - 8;
      this.at = start;
      if (this.in.good() && taken !== size)
        this.note(`the "${blockName(id)}" block's size field says ${size} bytes but its entries take ${taken}`);
    }
    return true;
  }

  readProperties() {
    const map = this.map;
    if (this.version < VERSION_MAP_PROPERTIES) {
      map.defaultTileWidth = this.in.value(2, map.defaultTileWidth);
      map.defaultTileHeight = this.in.value(2, map.defaultTileHeight);
      return true;
    }
    map.properties = new Map();
    const count = this.in.value(2);
    for (let i = 0; i < count && this.in.good(); ++i) {
      this.at = this.offset();
      const name = this.in.shortText();
      const [type, whole] = this.in.read(1, 0);
      if (!whole) return this.cutShort(i, count);
      if (type > PROPERTY_TEXT) return this.fault(`property entry ${i} has type ${type}, which is not 0, 1 or 2`);
      let value;
      if (type !== PROPERTY_TEXT) {
        const [number, arrived] = this.in.read(4, 0);
        if (!arrived) return this.cutShort(i, count);
        value = type === PROPERTY_INT ? signed32(number) : number;
      } else {
        const [length, arrived] = this.in.read(4, 0);
        if (!arrived) return this.cutShort(i, count);
        if (length > this.in.remaining()) {
          this.in.skip(length);
          return this.cutShort(i, count);
        }
        value = cText(this.in.readBytes(length));
      }
      if (map.properties.has(name)) this.note(`property entry ${i} repeats the name "${name}"`);
      else map.properties.set(name, { type, value });
    }
    return true;
  }

  cutShort(entry, count) {
    this.note(`the properties block is cut short by the end of the file at entry ${entry} of ${count}`);
    return true;
  }

  readTilesets() {
    const map = this.map;
    map.tilesets = [];
    const count = this.in.value(1);
    for (let i = 0; i < count; ++i) {
      this.at = this.offset();
      const color = this.in.value(4, DEFAULT_TRANSPARENT_COLOR);
      const path = this.in.shortText();
      if (!this.in.good() && !this.cutTileset) {
        this.cutTileset = true;
        this.note(`the tilesets block is cut short by the end of the file at entry ${i} of ${count}`);
      }
      map.tilesets.push({ color, path });
    }
  }

  readLayers() {
    const map = this.map;
    map.layers = [];
    const count = this.in.value(this.version < VERSION_WIDE_LAYER_COUNT ? 1 : 2);
    for (let i = 0; i < count; ++i) {
      this.at = this.offset();
      const layerStart = this.at;
      const layer = newLayer();
      map.layers.push(layer);
      this.layerIndex = i;
      this.layerStart = layerStart;
      this.readLayer(layer);
      if (!this.in.good() && !this.cutLayer) {
        this.cutLayer = true;
        this.at = layerStart;
        this.note(`the layers block is cut short by the end of the file at entry ${i} of ${count}`);
      }
    }
  }

  readLayer(layer) {
    const input = this.in;
    const width = input.value(4);
    const height = input.value(4);
    if (this.version >= VERSION_LAYER_TILE_SIZE) {
      layer.tileWidth = input.value(2, layer.tileWidth);
      layer.tileHeight = input.value(2, layer.tileHeight);
    } else {
      layer.tileWidth = this.map.defaultTileWidth;
      layer.tileHeight = this.map.defaultTileHeight;
    }
    layer.tilesetIndex = input.value(1, layer.tilesetIndex);
    layer.collisionTilesetIndex = input.value(1, layer.collisionTilesetIndex);
    layer.offsetX = signed32(input.value(4, layer.offsetX >>> 0));
    layer.offsetY = signed32(input.value(4, layer.offsetY >>> 0));
    layer.scrollX = input.value(4, layer.scrollX);
    layer.scrollY = input.value(4, layer.scrollY);
    layer.wrapX = input.value(1, layer.wrapX);
    layer.wrapY = input.value(1, layer.wrapY);
    layer.visible = input.value(1, layer.visible);
    layer.opacity = input.value(4, layer.opacity);
    if (this.version >= VERSION_LAYER_LINKS) {
      layer.tilesetLink = input.value(1, layer.tilesetLink);
      layer.animationLink = input.value(1, layer.animationLink);
    }
    if (this.version >= WRITTEN_VERSION) layer.frameOffsetLink = input.value(1, layer.frameOffsetLink);
    const dataBlocks = input.value(1);
    let tilesRead = false;
    for (let i = 0; i < dataBlocks && input.good(); ++i) {
      this.at = this.offset();
      const id = input.value(4);
      if (id === TILES_DATA) {
        this.readTiles(layer, width, height);
        tilesRead = true;
      } else if (id === SUB_LAYER_DATA) {
        this.readSubLayer(layer, width, height);
      } else {
        if (input.good()) this.note(`layer ${this.layerIndex}: unknown data block "${blockName(id)}" is skipped`);
        this.skipCompressed();
      }
    }
    if (!tilesRead && input.good() && width !== 0 && height !== 0) {
      this.at = this.layerStart;
      this.note(`layer ${this.layerIndex}: the entry gives ${width} x ${height} tiles but has no tiles block`);
    }
  }

  // The grids a layer of this size takes with the sub-layers it has.
  takeLayer(layer, width, height) {
    if (width === 0 || height === 0) return true;
    let bytes = gridBytes(width, height, 1);
    for (const sub of layer.subLayers) bytes += gridBytes(width, height, sub.slotShift);
    return this.budget.take(bytes);
  }

  // A layer is sized once, from no size to its entry's: the grids it gets are empty.
  sizeLayer(layer, width, height) {
    if (width === layer.width && height === layer.height) return true;
    if (!this.takeLayer(layer, width, height)) return false;
    if (width === 0 || height === 0) {
      layer.width = layer.height = 0;
      layer.tiles = null;
      for (const sub of layer.subLayers) sub.cells = null;
      return true;
    }
    if (width * height > MAX_LAYER_CELLS) throw new Error(`layer ${this.layerIndex}: its ${width} x ${height} tiles are more than Tiled takes in one layer`);
    layer.width = width;
    layer.height = height;
    layer.tiles = new Uint8Array(width * height * 2).fill(NO_TILE_BYTE);
    for (const sub of layer.subLayers) sub.cells = defaultCells(sub, width * height);
    return true;
  }

  readTiles(layer, width, height) {
    const bare = !layer.tiles && layer.subLayers.length === 0;
    const sized = bare ? this.takeLayer(layer, width, height) && this.sizeBare(layer, width, height)
      : this.sizeLayer(layer, width, height);
    if (sized && layer.tiles) {
      const written = this.readCompressed(layer.tiles);
      if (written < layer.tiles.length)
        this.note(`layer ${this.layerIndex}: the tiles payload inflates to ${written} of ${layer.tiles.length} bytes`);
    } else {
      if (width !== 0 && height !== 0)
        this.note(`layer ${this.layerIndex}: its ${width} x ${height} grid is more than this file can hold`);
      this.skipCompressed();
    }
  }

  sizeBare(layer, width, height) {
    if (width === 0 || height === 0) return true;
    if (width * height > MAX_LAYER_CELLS) throw new Error(`layer ${this.layerIndex}: its ${width} x ${height} tiles are more than Tiled takes in one layer`);
    layer.width = width;
    layer.height = height;
    layer.tiles = new Uint8Array(width * height * 2).fill(NO_TILE_BYTE);
    return true;
  }

  readSubLayer(layer, width, height) {
    const cellSize = this.in.value(1);
    const defaultValue = this.in.value(4);
    const sized = this.sizeLayer(layer, width, height);
    const sub = { cellSize, slotShift: slotShiftOf(cellSize), defaultValue, cells: null };
    const added = this.budget.take(gridBytes(layer.width, layer.height, sub.slotShift));
    if (added) {
      if (layer.width !== 0 && layer.height !== 0) sub.cells = defaultCells(sub, layer.width * layer.height);
      layer.subLayers.push(sub);
    }
    if (sized && added && sub.cells) {
      const written = this.readCompressed(sub.cells);
      if (written < sub.cells.length)
        this.note(`layer ${this.layerIndex}, sub-layer ${layer.subLayers.length - 1}: the cells payload inflates to ${written} of ${sub.cells.length} bytes`);
    } else {
      if (!sized) this.note(`layer ${this.layerIndex}: its ${width} x ${height} grid is more than this file can hold`);
      else if (!added) this.note(`layer ${this.layerIndex}, sub-layer ${layer.subLayers.length} (cell size ${cellSize}): its cells are more than this file can hold`);
      this.skipCompressed();
    }
  }

  // A payload longer than the rest of the file is read as far as it goes: nothing is
  // allocated past the file's own size.
  readCompressed(destination) {
    const size = this.in.value(4);
    if (size === 0) return 0;
    const available = this.in.remaining();
    const at = this.in.position;
    const arrived = this.in.readBytes(Math.min(size, available));
    if (size > available) this.in.failed = true;
    if (arrived.length === 0) return 0;
    if (this.firstPayload === null) this.firstPayload = at;
    return inflateInto(arrived, destination);
  }

  skipCompressed() {
    this.in.skip(this.in.value(4));
  }
}

// Reads a map file's bytes. Returns {map, loaded, version, findings, firstPayload}: `loaded`
// false when the product's reader fails the load; `findings` every place where it skips or
// mends; `firstPayload` where the first zlib stream begins, or null.
export function readKespFile(bytes) {
  const reader = new Reader(bytes);
  const loaded = reader.read();
  reader.map.blockOptions = reader.blocksSeen;
  return { map: reader.map, loaded, version: reader.version, findings: reader.findings.list, firstPayload: reader.firstPayload };
}

// The second byte of a zlib stream names its level's class: levels of another class cannot
// have written it, and need no save to tell.
function levelClassByte(level) {
  const zlib = compressorLevel(level);
  return zlib < 2 ? 0x01 : zlib < 6 ? 0x5e : zlib === 6 ? 0x9c : 0xda;
}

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
