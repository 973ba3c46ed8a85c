// A Tiled map, as Tiled's JSON map format describes it, as a Kesp map: everything Kesp can
// hold is kept, the rest is listed as losses, in the words of the mapping's other converter.
import { inflateExactly } from './zlib.mjs';
import { base64Decode, bitsFromText, bytesFromText, floatKeeps, parseNumber, parseWhole } from './text.mjs';
import {
  bitsFromFloat, defaultCells, newLayer, newMap, slotShiftOf, NO_TILE_BYTE, PROPERTY_FLOAT, PROPERTY_INT,
  PROPERTY_TEXT, WITH_LAYERS, WITH_PROPERTIES, WITH_TILESETS, MAX_STORED_LAYERS, MAX_STORED_SUB_LAYERS,
  MAX_STORED_TILESETS, DEFAULT_TRANSPARENT_COLOR,
} from './kesp_file.mjs';
import * as names from './names.mjs';
import { combinePaths, isAbsolute, mapFileFolder, normalizePath, relativePath } from './paths.mjs';

const GID_FLAGS = 0xf0000000;
export const MAX_LAYER_CELLS = 2 ** 26;
const MAX_GROUP_DEPTH = 100;

export class ConversionError extends Error {}

function fail(text) { throw new ConversionError(text); }

function quoted(text) { return `"${text}"`; }

// 10000 as "10,000".
function countText(count) {
  return String(count).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
}

function namedLayers(list, one, many) {
  if (list.length === 1) return `the ${one} ${quoted(list[0])}`;
  let text = list.slice(0, 3).map(quoted).join(', ');
  if (list.length > 3) text += ` and ${countText(list.length - 3)} more`;
  return `${countText(list.length)} ${many} (${text})`;
}

function tilesAre(count) { return `${count}${count === 1 ? ' tile is' : ' tiles are'}`; }

// ---- Reading Tiled's JSON into the shape the conversion takes ----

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

// ---- The conversion ----

const KNOWN_LAYER_PROPERTIES = [names.TILESET, names.TILE_WIDTH, names.TILE_HEIGHT, names.COLLISION_TILESET, names.SCROLL_X,
  names.SCROLL_Y, names.WRAP_X, names.WRAP_Y, names.VISIBLE, names.OPACITY_BITS, names.TILESET_LINK, names.ANIMATION_LINK,
  names.FRAME_OFFSET_LINK, names.EXTRA_TILES];

function find(properties, name) { return properties.find((p) => p.name === name) || null; }

// A float (as bits) from a float property, or from the bits a text property gives; null.
function floatBitsOf(p) {
  if (p.type === 'string') return bitsFromText(p.value);
  const number = parseNumber(p.value);
  return number === null ? null : bitsFromFloat(number);
}

// options: windows, outputFile (the Kesp file being written, absolute).
export function tiledToKesp(tiled, options) {
  const map = newMap();
  const losses = [];
  const notes = [];
  let level = null;
  const loss = (text) => losses.push(text);
  const windows = options.windows;

  if (tiled.orientation !== 'orthogonal') fail(`the map is ${tiled.orientation}; Kesp draws every map orthogonally`);
  if (tiled.infinite) loss('the map is infinite; its layers are cut to the area their chunks cover');
  for (const what of tiled.unsupported) loss(`the map has ${what}`);
  if (tiled.tileWidth === 0 || tiled.tileHeight === 0 || tiled.tileWidth > 0xffff || tiled.tileHeight > 0xffff)
    fail("the map's tile size is not one Kesp can hold");
  map.blockOptions = WITH_PROPERTIES | WITH_LAYERS | WITH_TILESETS;

  const kespText = (text, what) => {
    const [bytes, exact] = bytesFromText(text);
    if (!exact) loss(`${what} has characters beyond U+00FF; they become "?"`);
    return bytes;
  };
  const setProperty = (name, value) => {
    if (name.length > 255) {
      loss(`the property ${quoted(name.slice(0, 32) + '…')} has a name longer than 255 bytes`);
      return;
    }
    // names, like texts, end at their first zero byte
    map.properties.set(name.split('\0')[0], value);
  };
  const convertProperty = (tiledName, name, p) => {
    const what = `the property ${quoted(tiledName)}`;
    if (p.type === 'int' || p.type === 'bool') {
      let number = p.type === 'bool' ? (p.value === 'true' ? 1 : 0) : parseWhole(p.value);
      if (number === null) return loss(`${what} is not a whole number`);
      if (number < -2147483648 || number > 2147483647) loss(`${what} is beyond the 32-bit integers Kesp keeps`);
      number = Math.min(Math.max(number, -2147483648), 2147483647);
      return setProperty(name, { type: PROPERTY_INT, value: number });
    }
    if (p.type === 'float') {
      const [value, exact] = floatKeeps(p.value);
      if (value === null) return loss(`${what} is not a number`);
      if (!exact) loss(`${what} has more precision than a 32-bit float keeps`);
      return setProperty(name, { type: PROPERTY_FLOAT, value: bitsFromFloat(value) });
    }
    if (p.type === 'string' || p.type === 'color' || p.type === 'file') {
      // the stored text ends at its first zero byte, as the product keeps texts
      const text = kespText(p.value, what).split('\0')[0];
      return setProperty(name, { type: PROPERTY_TEXT, value: text });
    }
    loss(`${what} is of type ${p.type}, which Kesp has no property for`);
  };

  // map properties
  for (const p of tiled.properties) {
    if (!p.name.startsWith(names.PREFIX)) {
      convertProperty(p.name, kespText(p.name, `the name of the property ${quoted(p.name)}`), p);
    } else if (p.name === names.BLOCKS) {
      const blocks = parseWhole(p.value);
      if (blocks === null || blocks < 0 || blocks > 0xffffffff) loss('kesp.blocks is not a block option');
      else map.blockOptions = blocks;
    } else if (p.name === names.LEVEL) {
      const value = parseWhole(p.value);
      if (value === null || value < 0 || value > 10) loss('kesp.compressionlevel is not 0 to 10');
      else level = value;
    } else if (p.name.startsWith(names.PROPERTY)) {
      const name = p.name.slice(names.PROPERTY.length);
      convertProperty(p.name, kespText(name, `the name of the property ${quoted(p.name)}`), p);
    } else if (p.name.startsWith(names.FLOAT_BITS)) {
      const bits = floatBitsOf(p);
      if (bits === null) loss(`the property ${quoted(p.name)} does not hold float bits`);
      else setProperty(kespText(p.name.slice(names.FLOAT_BITS.length), 'a property name'), { type: PROPERTY_FLOAT, value: bits });
    } else {
      loss(`the map property ${quoted(p.name)} is not one of Kesp's`);
    }
  }

  // tilesets: Tiled tilesets that stand for the same Kesp tileset (one per tile size) share it
  const uses = [];
  const byIndex = new Map();
  for (const t of tiled.tilesets) {
    const use = { kespIndex: 0, placeholder: false, name: t.name };
    const index = find(t.properties, names.INDEX);
    let wanted = index ? parseWhole(index.value) : -1;
    if (wanted === null || wanted < 0 || wanted > 254) wanted = -1;
    const placeholder = find(t.properties, names.PLACEHOLDER);
    if (placeholder && placeholder.value === 'true' && wanted >= 0) {
      use.kespIndex = wanted;
      use.placeholder = true;
      uses.push(use);
      continue;
    }
    if (wanted >= 0 && byIndex.has(wanted)) {
      use.kespIndex = byIndex.get(wanted);
    } else {
      use.kespIndex = map.tilesets.length;
      if (use.kespIndex >= MAX_STORED_TILESETS) {
        loss(`the tileset ${quoted(t.name)} is beyond the 255 tilesets a Kesp file holds`);
        use.placeholder = true;
      } else {
        addTileset(t);
        if (wanted >= 0) byIndex.set(wanted, use.kespIndex);
      }
    }
    uses.push(use);
  }

  function addTileset(t) {
    const what = `the tileset ${quoted(t.name)}`;
    let color = DEFAULT_TRANSPARENT_COLOR;
    if (t.transparent !== undefined) color = (t.transparent & 0xff) << 16 | (t.transparent & 0xff00) | (t.transparent >>> 16 & 0xff);
    const high = find(t.properties, names.COLOR_HIGH);
    if (high) {
      const value = parseWhole(high.value);
      if (value !== null && value >= 0 && value <= 255) color = (color | value << 24) >>> 0;
    }
    const tileset = { color: color >>> 0, path: '' };
    map.tilesets.push(tileset);
    if (t.margin !== 0 || t.spacing !== 0) loss(`${what} has a margin or spacing; Kesp cuts tiles edge to edge`);
    for (const feature of t.unsupported) loss(`${what} has ${feature}`);
    for (const p of t.properties) if (!p.name.startsWith(names.PREFIX)) loss(`${what} has the property ${quoted(p.name)}`);
    if (t.image === '') return;
    const source = kespText(t.image, `the image path of ${what}`);
    const path = isAbsolute(source, windows) ? source : normalizePath(t.folder + source, windows);
    if (path.length > 255) loss(`the image path of ${what} is longer than the 255 bytes Kesp keeps`);
    tileset.path = storedPathFor(t, path) ?? formStoredPath(path.slice(0, 255));
  }

  // The stored text the Kesp file had, when it still names this image.
  function storedPathFor(t, path) {
    const stored = find(t.properties, names.PATH);
    if (!stored) return null;
    const [text, exact] = bytesFromText(stored.value);
    if (!exact || text.length > 255) return null;
    const resolved = combinePaths(mapFileFolder(options.outputFile), text.split('\0')[0], windows);
    return normalizePath(resolved, windows) === path ? text.split('\0')[0] : null;
  }

  function formStoredPath(path) {
    const relative = relativePath(options.outputFile, path, windows);
    return relative !== null && relative.length <= 255 ? relative : path;
  }

  // layers
  const groups = [], objectLayers = [], imageLayers = [];
  const flat = [];
  const flatten = (layers) => {
    for (const l of layers) {
      if (l.kind === 'group') {
        groups.push(l.name);
        flatten(l.children);
      } else if (l.kind === 'objects') {
        objectLayers.push(l.name);
      } else if (l.kind === 'image') {
        imageLayers.push(l.name);
      } else {
        flat.push(l);
      }
    }
  };
  flatten(tiled.layers);
  if (groups.length === 1)
    loss(`${namedLayers(groups, 'group', 'groups')} is undone: its layers are kept without it, and without its offset, opacity and visibility`);
  else if (groups.length)
    loss(`${namedLayers(groups, 'group', 'groups')} are undone: their layers are kept without them, and without their offsets, opacities and visibility`);
  if (objectLayers.length)
    loss(`${namedLayers(objectLayers, 'object layer', 'object layers')}${objectLayers.length === 1 ? ' is not kept' : ' are not kept'}`);
  if (imageLayers.length)
    loss(`${namedLayers(imageLayers, 'image layer', 'image layers')}${imageLayers.length === 1 ? ' is not kept' : ' are not kept'}`);

  const intProperty = (properties, name, low, high, what) => {
    const p = find(properties, name);
    if (!p) return null;
    const value = parseWhole(p.value);
    if (value !== null && value >= low && value <= high) return value;
    loss(`${what}: ${name} is not a number from ${low} to ${high}`);
    return null;
  };

  const findUse = (id) => {
    let found = -1;
    tiled.tilesets.forEach((t, i) => {
      if (t.firstGid <= id && (found < 0 || t.firstGid >= tiled.tilesets[found].firstGid)) found = i;
    });
    return found;
  };

  let tileLayerNumber = 0;
  for (const l of flat) {
    ++tileLayerNumber;
    const what = `the layer ${quoted(l.name)}`;
    if (l.gids.length !== l.width * l.height) fail(`${what} holds no tiles for its size`);
    if (l.name !== `Tile Layer ${tileLayerNumber}`) loss(`${what}: Kesp layers have no names`);
    if (l.tint !== '') loss(`${what} has a tint colour`);
    const parts = [];
    const partOfUse = new Array(tiled.tilesets.length).fill(-1);
    let flipped = 0, nameless = 0, beyond = 0;
    const cells = l.gids.length;
    for (let i = 0; i < cells; ++i) {
      const gid = l.gids[i];
      if ((gid & GID_FLAGS) !== 0) ++flipped;
      const id = (gid & ~GID_FLAGS) >>> 0;
      if (id === 0) continue;
      const use = findUse(id);
      if (use < 0) {
        ++nameless;
        continue;
      }
      const t = tiled.tilesets[use];
      const local = id - t.firstGid;
      const column = t.columns ? local % t.columns : local, row = t.columns ? Math.floor(local / t.columns) : 0;
      if (column >= 255 || row >= 255 || t.columns === 0) {
        ++beyond;
        continue;
      }
      if (partOfUse[use] < 0) {
        let same = -1;
        parts.forEach((part, k) => {
          if (part.kespIndex === uses[use].kespIndex && part.tileWidth === t.tileWidth && part.tileHeight === t.tileHeight) same = k;
        });
        if (same < 0) {
          parts.push({ kespIndex: uses[use].kespIndex, tileWidth: t.tileWidth, tileHeight: t.tileHeight, tiles: new Uint8Array(cells * 2).fill(NO_TILE_BYTE) });
          same = parts.length - 1;
        }
        partOfUse[use] = same;
      }
      parts[partOfUse[use]].tiles[2 * i] = column;
      parts[partOfUse[use]].tiles[2 * i + 1] = row;
    }
    if (flipped) loss(`${what}: ${tilesAre(flipped)} flipped or rotated; Kesp keeps them unflipped`);
    if (nameless) loss(`${what}: ${tilesAre(nameless)} of no tileset; they are left empty`);
    if (beyond) loss(`${what}: ${tilesAre(beyond)} beyond the 255 columns and rows a Kesp tile can name; they are left empty`);
    if (l.chunked && (l.originX !== 0 || l.originY !== 0))
      loss(`${what}: its chunks start at cell (${l.originX}, ${l.originY}); the Kesp layer starts there`);
    if (parts.length === 0) {
      const index = intProperty(l.properties, names.TILESET, 0, 255, what) ?? 0;
      parts.push({ kespIndex: index, tileWidth: tiled.tileWidth, tileHeight: tiled.tileHeight, tiles: new Uint8Array(cells * 2).fill(NO_TILE_BYTE) });
    } else if (parts.length > 1) {
      notes.push(`${what} uses ${parts.length} tilesets: it becomes ${parts.length} Kesp layers`);
    }
    parts.forEach((part, k) => makeLayer(l, what, part, k === 0));
  }

  function toWhole(value, what) {
    const rounded = Math.round(value) === value + 0.5 && Math.round(value) % 2 !== 0 ? Math.round(value) - 1 : Math.round(value);
    if (rounded !== value || rounded < -2147483648 || rounded > 2147483647)
      loss(`${what}: its offset ${value.toFixed(6)} becomes whole pixels`);
    return Math.min(Math.max(rounded, -2147483648), 2147483647);
  }

  function scroll(p, name, parallax, what) {
    const speed = find(p, name);
    if (speed) {
      const bits = floatBitsOf(speed);
      if (bits !== null) return bits;
      loss(`${what}: ${name} is not a number`);
    }
    return bitsFromFloat(parallax);
  }

  function opacity(l, what) {
    const bits = find(l.properties, names.OPACITY_BITS);
    if (bits) {
      const value = floatBitsOf(bits);
      if (value !== null) return value;
      loss(`${what}: kesp.opacitybits does not hold float bits`);
    }
    if (l.opacityText !== '') {
      const [, exact] = floatKeeps(l.opacityText);
      if (!exact) loss(`${what}: its opacity has more precision than a 32-bit float keeps`);
    }
    return bitsFromFloat(l.opacity);
  }

  function makeLayer(l, what, part, first) {
    const p = l.properties;
    let tileWidth = part.tileWidth, tileHeight = part.tileHeight;
    let explicitSize = false;
    const w = intProperty(p, names.TILE_WIDTH, 0, 0xffff, what);
    if (w !== null) {
      tileWidth = w;
      explicitSize = true;
    }
    const h = intProperty(p, names.TILE_HEIGHT, 0, 0xffff, what);
    if (h !== null) tileHeight = h;
    if (tileWidth > 0xffff || tileHeight > 0xffff) fail(`${what}: tiles too large for Kesp`);
    if (first && !explicitSize && (tileWidth !== tiled.tileWidth || tileHeight !== tiled.tileHeight))
      loss(`${what}: its tiles are ${tileWidth} x ${tileHeight} on the map's grid of ${tiled.tileWidth} x ${tiled.tileHeight}; Kesp spaces them by their own size`);
    const layer = newLayer();
    layer.tileWidth = tileWidth;
    layer.tileHeight = tileHeight;
    if (l.width !== 0 && l.height !== 0) {
      layer.width = l.width;
      layer.height = l.height;
      layer.tiles = part.tiles;
    }
    layer.tilesetIndex = part.kespIndex & 0xff;
    layer.offsetX = toWhole(l.offsetX, what);
    layer.offsetY = toWhole(l.offsetY, what);
    layer.visible = l.visible ? 1 : 0;
    const visible = intProperty(p, names.VISIBLE, 0, 255, what);
    if (visible !== null) layer.visible = visible;
    layer.opacity = opacity(l, what);
    layer.scrollX = scroll(p, names.SCROLL_X, l.parallaxX, what);
    layer.scrollY = scroll(p, names.SCROLL_Y, l.parallaxY, what);
    const byteProperty = (name, field) => {
      const value = intProperty(p, name, 0, 255, what);
      if (value !== null) layer[field] = value;
    };
    byteProperty(names.WRAP_X, 'wrapX');
    byteProperty(names.WRAP_Y, 'wrapY');
    byteProperty(names.COLLISION_TILESET, 'collisionTilesetIndex');
    byteProperty(names.TILESET_LINK, 'tilesetLink');
    byteProperty(names.ANIMATION_LINK, 'animationLink');
    byteProperty(names.FRAME_OFFSET_LINK, 'frameOffsetLink');
    map.layers.push(layer);
    if (!first) return;
    const extras = find(p, names.EXTRA_TILES);
    if (extras) applyExtras(layer, extras.value, what);
    addSubLayers(layer, p, what);
    for (const property of p)
      if (!KNOWN_LAYER_PROPERTIES.includes(property.name) && !property.name.startsWith(names.SUB_LAYER))
        loss(`${what} has the property ${quoted(property.name)}`);
  }

  function applyExtras(layer, text, what) {
    const cells = layer.width * layer.height;
    const entries = text.split(' ').filter((e) => e !== '');
    const parsed = [];
    for (const entry of entries) {
      const m = /^([0-9]+):([0-9]+),([0-9]+)$/.exec(entry);
      if (!m || Number(m[1]) >= cells || Number(m[2]) > 255 || Number(m[3]) > 255) {
        loss(`${what}: kesp.extratiles is malformed`);
        break;
      }
      parsed.push([Number(m[1]), Number(m[2]), Number(m[3])]);
    }
    // entries before a malformed one are kept, as they were read in order
    for (const [cell, column, row] of parsed)
      if (layer.tiles[2 * cell] === NO_TILE_BYTE && layer.tiles[2 * cell + 1] === NO_TILE_BYTE) {
        layer.tiles[2 * cell] = column;
        layer.tiles[2 * cell + 1] = row;
      }
  }

  function addSubLayers(layer, p, what) {
    for (let s = 0; ; ++s) {
      const sub = find(p, names.SUB_LAYER + s);
      if (!sub) return;
      const text = sub.value;
      const a = text.indexOf(' '), b = a < 0 ? -1 : text.indexOf(' ', a + 1);
      const cellSize = b < 0 ? null : parseWhole(text.slice(0, a));
      const defaultValue = b < 0 ? null : parseWhole(text.slice(a + 1, b));
      if (cellSize === null || cellSize < 0 || cellSize > 255 || defaultValue === null || defaultValue < 0 || defaultValue > 0xffffffff) {
        loss(`${what}: ${sub.name} is malformed; the sub-layer is left out`);
        continue;
      }
      if (layer.subLayers.length >= MAX_STORED_SUB_LAYERS) {
        loss(`${what}: sub-layers beyond the ${MAX_STORED_SUB_LAYERS} a file holds`);
        return;
      }
      const added = { cellSize, slotShift: slotShiftOf(cellSize), defaultValue, cells: null };
      const count = layer.tiles ? layer.width * layer.height : 0;
      if (count) added.cells = defaultCells(added, count);
      layer.subLayers.push(added);
      const bytes = count * (1 << added.slotShift);
      const decoded = base64Decode(text.slice(b + 1));
      if (bytes === 0) continue;
      const cells = decoded ? inflateExactly(decoded, bytes) : null;
      if (!cells) {
        loss(`${what}: ${sub.name} does not hold the layer's cells; they keep the default value`);
        continue;
      }
      added.cells = cells;
    }
  }

  // Kesp keeps no size for the map: a Kesp map is as large as its largest layer.
  if (!tiled.infinite) {
    let width = 0, height = 0;
    for (const l of map.layers) {
      width = Math.max(width, l.width);
      height = Math.max(height, l.height);
    }
    if (!(tiled.width <= Math.max(width, 1) && tiled.height <= Math.max(height, 1)))
      loss(`the map is ${tiled.width} x ${tiled.height} tiles; Kesp keeps no map size, and its tile layers cover ${width === 0 || height === 0 ? 'nothing' : `only ${width} x ${height}`}`);
  }
  if (map.layers.length > MAX_STORED_LAYERS) loss(`${map.layers.length - MAX_STORED_LAYERS} layers beyond the file's ${MAX_STORED_LAYERS}`);
  return { map, losses, notes, level };
}

// Each distinct line once, in the order first met, with how often it came.
export function countedLines(lines) {
  const counted = new Map();
  for (const line of lines) counted.set(line, (counted.get(line) || 0) + 1);
  return [...counted].map(([line, count]) => (count > 1 ? `${line} (${count} times)` : line));
}
