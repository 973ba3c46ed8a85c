// Tiled's JSON map format read into the shape the conversion to Kesp takes: every member is
// checked for its type, every layer's size against the bounds before its data is decoded.
import { inflateExactly } from './zlib.mjs';
import { base64Decode } from './text.mjs';

export const MAX_LAYER_CELLS = 2 ** 26;
const MAX_GROUP_DEPTH = 100;

export class ConversionError extends Error {}

export function fail(text) { throw new ConversionError(text); }

function member(object, name) {
  if (object === null || typeof object !== 'object' || Array.isArray(object)) fail('a JSON value that should be an object is not');
  return Object.prototype.hasOwnProperty.call(object, name) ? object[name] : null;
}

function uintMember(object, name, fallback = 0) {
  const value = member(object, name);
  if (value === null) return fallback;
  if (!Number.isInteger(value) || value < 0 || value > 0xffffffff) fail(`"${name}" is not a count`);
  return value;
}

function intMember(object, name) {
  const value = member(object, name);
  if (value === null) return 0;
  if (!Number.isInteger(value)) fail(`"${name}" is not a whole number`);
  return value;
}

function numberMember(object, name, fallback) {
  const value = member(object, name);
  if (value === null) return fallback;
  if (typeof value !== 'number') fail(`"${name}" is not a number`);
  return value;
}

function stringMember(object, name) {
  const value = member(object, name);
  if (value === null) return '';
  if (typeof value !== 'string') fail(`"${name}" is not a text`);
  return value;
}

function boolMember(object, name, fallback) {
  const value = member(object, name);
  if (value === null) return fallback;
  if (typeof value !== 'boolean') fail(`"${name}" is not true or false`);
  return value;
}

function arrayMember(object, name) {
  const value = member(object, name);
  if (value === null) return [];
  if (!Array.isArray(value)) fail(`"${name}" is not a list`);
  return value;
}

// A JSON number as text: whole numbers as integers, others as their shortest form.
function numberText(value) { return String(value); }

function readProperties(object) {
  return arrayMember(object, 'properties').map((p) => {
    const value = member(p, 'value');
    return {
      name: stringMember(p, 'name'),
      type: member(p, 'type') === null ? 'string' : stringMember(p, 'type'),
      value: typeof value === 'string' ? value : typeof value === 'boolean' ? String(value)
        : typeof value === 'number' ? numberText(value) : JSON.stringify(value),
    };
  });
}

function gidsFromBytes(bytes, cells) {
  if (!bytes) fail('damaged compressed data');
  if (bytes.length !== cells * 4) fail(`layer data holds ${Math.floor(bytes.length / 4)} tiles where the layer has ${cells}`);
  const gids = new Uint32Array(cells);
  for (let i = 0; i < cells; ++i)
    gids[i] = (bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | bytes[4 * i + 3] << 24) >>> 0;
  return gids;
}

function readData(holder, encoding, compression, cells) {
  const data = member(holder, 'data');
  if (encoding === 'base64') {
    if (typeof data !== 'string') fail('base64 layer data is not a text');
    const bytes = base64Decode(data);
    if (!bytes) fail('malformed base64 data');
    if (compression === '' || (cells === 0 && bytes.length === 0)) return gidsFromBytes(bytes, cells);
    if (compression === 'zlib' || compression === 'gzip')
      return gidsFromBytes(inflateExactly(bytes, cells * 4, compression === 'gzip'), cells);
    fail(`layer data compressed with ${compression} cannot be read (zlib and gzip can)`);
  }
  if (encoding !== '' && encoding !== 'csv') fail(`layer data encoded as ${encoding} cannot be read`);
  if (!Array.isArray(data)) fail('layer data is not a list of tile numbers');
  if (data.length !== cells) fail(`layer data holds ${data.length} tiles where the layer has ${cells}`);
  const gids = new Uint32Array(cells);
  data.forEach((gid, i) => {
    if (!Number.isInteger(gid) || gid < 0 || gid > 0xffffffff) fail('layer data holds something other than tile numbers');
    gids[i] = gid;
  });
  return gids;
}

function readTilesetBody(t, tileset) {
  tileset.name = stringMember(t, 'name');
  tileset.tileWidth = uintMember(t, 'tilewidth');
  tileset.tileHeight = uintMember(t, 'tileheight');
  tileset.tileCount = uintMember(t, 'tilecount');
  tileset.columns = uintMember(t, 'columns');
  tileset.margin = uintMember(t, 'margin');
  tileset.spacing = uintMember(t, 'spacing');
  tileset.image = stringMember(t, 'image');
  tileset.properties = readProperties(t);
  let trans = stringMember(t, 'transparentcolor');
  if (trans !== '') {
    if (trans[0] === '#') trans = trans.slice(1);
    if (!/^[0-9a-fA-F]{6}$/.test(trans)) fail("a tileset's transparent colour is not #rrggbb");
    tileset.transparent = parseInt(trans, 16);
  }
  if (member(t, 'tileoffset') !== null) tileset.unsupported.push('a tile drawing offset');
  if (member(t, 'wangsets') !== null || member(t, 'terrains') !== null) tileset.unsupported.push('Wang sets or terrains');
  let animations = false, tileProperties = false, shapes = false, tileImages = false;
  for (const tile of arrayMember(t, 'tiles')) {
    animations = animations || member(tile, 'animation') !== null;
    tileProperties = tileProperties || member(tile, 'properties') !== null || member(tile, 'type') !== null || member(tile, 'class') !== null;
    shapes = shapes || member(tile, 'objectgroup') !== null;
    tileImages = tileImages || member(tile, 'image') !== null;
  }
  if (animations) tileset.unsupported.push('tile animations');
  if (tileProperties) tileset.unsupported.push('tile properties');
  if (shapes) tileset.unsupported.push('collision shapes');
  if (tileImages) tileset.unsupported.push('images of single tiles (an image collection)');
}

// Cells of the layers together: at most 512 MiB of Kesp tiles.
class Bounds {
  constructor() {
    this.left = 2 ** 28;
  }
  take(cells, what) {
    if (cells > this.left) fail(`${what} holds more tiles than a Kesp map of this size can load`);
    this.left -= cells;
  }
}

function placeChunks(layer, chunks, bounds) {
  layer.chunked = true;
  layer.width = layer.height = 0;
  layer.gids = new Uint32Array(0);
  if (!chunks.length) return;
  let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
  for (const c of chunks) {
    if (Math.abs(c.x) > 2 ** 40 || Math.abs(c.y) > 2 ** 40) fail('a chunk lies too far out');
    left = Math.min(left, c.x);
    top = Math.min(top, c.y);
    right = Math.max(right, c.x + c.width);
    bottom = Math.max(bottom, c.y + c.height);
  }
  const width = right - left, height = bottom - top;
  if (width > 0xffffffff || height > 0xffffffff || width * height > MAX_LAYER_CELLS) fail(`layer ${layer.name} is too large`);
  bounds.take(width * height, `layer ${layer.name}`);
  layer.width = width;
  layer.height = height;
  layer.originX = left;
  layer.originY = top;
  layer.gids = new Uint32Array(width * height);
  for (const c of chunks)
    for (let y = 0; y < c.height; ++y)
      for (let x = 0; x < c.width; ++x) layer.gids[(c.y - top + y) * width + (c.x - left + x)] = c.gids[y * c.width + x];
}

function readLayer(l, infinite, bounds, depth) {
  const type = stringMember(l, 'type');
  const kinds = { tilelayer: 'tiles', objectgroup: 'objects', imagelayer: 'image', group: 'group' };
  if (!kinds[type]) fail(`a layer of unknown type "${type}"`);
  const layer = {
    kind: kinds[type], name: stringMember(l, 'name'), offsetX: numberMember(l, 'offsetx', 0), offsetY: numberMember(l, 'offsety', 0),
    opacity: numberMember(l, 'opacity', 1), opacityText: typeof member(l, 'opacity') === 'number' ? numberText(l.opacity) : '',
    parallaxX: numberMember(l, 'parallaxx', 1), parallaxY: numberMember(l, 'parallaxy', 1), visible: boolMember(l, 'visible', true),
    tint: stringMember(l, 'tintcolor'), properties: readProperties(l), children: [], width: 0, height: 0,
    gids: new Uint32Array(0), chunked: false, originX: 0, originY: 0,
  };
  if (layer.kind === 'group') {
    if (depth + 1 > MAX_GROUP_DEPTH) fail(`groups nest more than ${MAX_GROUP_DEPTH} deep`);
    for (const child of arrayMember(l, 'layers')) layer.children.push(readLayer(child, infinite, bounds, depth + 1));
    return layer;
  }
  if (layer.kind !== 'tiles') return layer;
  layer.width = uintMember(l, 'width');
  layer.height = uintMember(l, 'height');
  const encoding = stringMember(l, 'encoding');
  const compression = stringMember(l, 'compression');
  if (infinite) {
    const chunks = arrayMember(l, 'chunks').map((c) => {
      const chunk = { x: intMember(c, 'x'), y: intMember(c, 'y'), width: uintMember(c, 'width'), height: uintMember(c, 'height') };
      if (chunk.width * chunk.height > MAX_LAYER_CELLS) fail('a chunk is too large');
      bounds.take(chunk.width * chunk.height, `a chunk of layer ${layer.name}`);
      chunk.gids = readData(c, encoding, compression, chunk.width * chunk.height);
      return chunk;
    });
    placeChunks(layer, chunks, bounds);
    return layer;
  }
  const cells = layer.width * layer.height;
  if (cells > MAX_LAYER_CELLS) fail(`layer ${layer.name} is too large`);
  bounds.take(cells, `layer ${layer.name}`);
  try {
    layer.gids = readData(l, encoding, compression, cells);
  } catch (e) {
    throw new ConversionError(`layer ${layer.name}: ${e.message}`);
  }
  return layer;
}

// `root`: the map's JSON; `folder`: where its relative image paths start;
// `externalTileset(source)`: the JSON of a tileset kept in a file of its own, with the
// folder its image paths start from ({json, folder}); `imageOf(index)`: where the tileset's
// image is, as an absolute path, when the caller knows (Tiled does), else null.
export function readTiledJson(root, folder, externalTileset, imageOf = () => null) {
  if (root === null || typeof root !== 'object' || (member(root, 'type') !== null && stringMember(root, 'type') !== 'map'))
    fail('this is not a Tiled map');
  const map = {
    orientation: member(root, 'orientation') !== null ? stringMember(root, 'orientation') : 'orthogonal',
    width: uintMember(root, 'width'), height: uintMember(root, 'height'),
    tileWidth: uintMember(root, 'tilewidth'), tileHeight: uintMember(root, 'tileheight'),
    infinite: boolMember(root, 'infinite', false), unsupported: [], properties: readProperties(root), tilesets: [], layers: [],
  };
  if (member(root, 'backgroundcolor') !== null) map.unsupported.push('a background colour');
  arrayMember(root, 'tilesets').forEach((t, index) => {
    const tileset = { firstGid: uintMember(t, 'firstgid', 1), folder, unsupported: [], properties: [], margin: 0, spacing: 0 };
    const source = stringMember(t, 'source');
    if (source === '') {
      readTilesetBody(t, tileset);
    } else {
      const external = externalTileset(index, source);
      tileset.folder = external.folder;
      readTilesetBody(external.json, tileset);
    }
    const image = tileset.image !== '' ? imageOf(index) : null;
    if (image) tileset.image = image;
    map.tilesets.push(tileset);
  });
  const bounds = new Bounds();
  for (const l of arrayMember(root, 'layers')) map.layers.push(readLayer(l, map.infinite, bounds, 0));
  return map;
}
