// The map file reader: reads as the product's reader does and reports every place where that
// reader would skip or mend something (or fail), so that a damaged file can be refused.
// Every size the file declares is checked against the bytes it still holds and against the
// load budget before anything is allocated for it.
import { inflateInto } from './zlib.mjs';
import {
  MAGIC, OLDEST_VERSION, WRITTEN_VERSION, VERSION_WIDE_LAYER_COUNT, VERSION_LAYER_TILE_SIZE, VERSION_MAP_PROPERTIES,
  VERSION_LAYER_LINKS, PROPERTIES_BLOCK, TILESETS_BLOCK, LAYERS_BLOCK, TILES_DATA, SUB_LAYER_DATA, PROPERTY_INT,
  PROPERTY_TEXT, NO_TILE_BYTE, DEFAULT_TRANSPARENT_COLOR, LEAST_BUDGET, LARGEST_INFLATION, MAX_LAYER_CELLS,
  blockOption, blockName, newMap, newLayer, slotShiftOf, defaultCells,
} from './map_model.mjs';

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
