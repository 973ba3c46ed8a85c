// A Kesp map as the map file carries it, and the file's fixed values. Texts are 8-bit: each
// byte is the character of the same value in the strings here; floats are kept as their
// bits, so that every value, NaNs among them, is written again as it was read.

export const MAGIC = 'ACHTUNG!';
export const OLDEST_VERSION = 256;
export const VERSION_WIDE_LAYER_COUNT = 257;
export const VERSION_LAYER_TILE_SIZE = 258;
export const VERSION_MAP_PROPERTIES = 259;
export const VERSION_LAYER_LINKS = 260;
export const WRITTEN_VERSION = 261;

function blockId(name) {
  return (name.charCodeAt(0) | name.charCodeAt(1) << 8 | name.charCodeAt(2) << 16 | name.charCodeAt(3) << 24) >>> 0;
}
export const PROPERTIES_BLOCK = blockId('MAP ');
export const TILESETS_BLOCK = blockId('TILE');
export const LAYERS_BLOCK = blockId('LAYR');
export const TILES_DATA = blockId('MAIN');
export const SUB_LAYER_DATA = blockId('DATA');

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
export const MAX_STORED_PROPERTIES = 0xffff;

// Grids of one load take at most what the file could inflate to, or 16 MiB.
export const LEAST_BUDGET = 16 * 1024 * 1024;
export const LARGEST_INFLATION = 1032;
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
