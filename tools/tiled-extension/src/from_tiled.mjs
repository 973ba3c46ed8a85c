// A Tiled map, as Tiled's JSON map format describes it, as a Kesp map: everything Kesp can
// hold is kept, the rest is listed as losses, in the words of the mapping's other converter.
import { inflateExactly } from './zlib.mjs';
import { base64Decode, bitsFromText, bytesFromText, floatKeeps, parseNumber, parseWhole } from './text.mjs';
import { fail } from './tiled_json.mjs';
import {
  bitsFromFloat, defaultCells, newLayer, newMap, slotShiftOf, NO_TILE_BYTE, PROPERTY_FLOAT, PROPERTY_INT,
  PROPERTY_TEXT, WITH_LAYERS, WITH_PROPERTIES, WITH_TILESETS, MAX_STORED_LAYERS, MAX_STORED_SUB_LAYERS,
  MAX_STORED_TILESETS, DEFAULT_TRANSPARENT_COLOR,
} from './map_model.mjs';
import * as names from './names.mjs';
import { combinePaths, isAbsolute, mapFileFolder, normalizePath, relativePath } from './paths.mjs';
import { FLIP_FLAGS, TilesetRepack, repackedImageName } from './tileset_repack.mjs';

const GID_FLAGS = 0xf0000000;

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

// options: windows, outputFile (the Kesp file being written, absolute), loadImage (a path to
// { width, height, rgba } or null). The result's images are the repacked tileset images, to
// be written before the map: { file, width, height, rgba }.
export function tiledToKesp(tiled, options) {
  const map = newMap();
  const losses = [];
  const notes = [];
  const images = [];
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

  const findUse = (id) => {
    let found = -1;
    tiled.tilesets.forEach((t, i) => {
      if (t.firstGid <= id && (found < 0 || t.firstGid >= tiled.tilesets[found].firstGid)) found = i;
    });
    return found;
  };

  // the flipped and rotated tiles each tileset's tiles are drawn as, anywhere in the map
  const variants = tiled.tilesets.map(() => new Map());
  const findVariants = (layers) => {
    for (const l of layers) {
      if (l.kind === 'group') findVariants(l.children);
      if (l.kind !== 'tiles') continue;
      for (const gid of l.gids) {
        const id = (gid & ~GID_FLAGS) >>> 0;
        const use = id !== 0 && (gid & FLIP_FLAGS) !== 0 ? findUse(id) : -1;
        if (use >= 0) {
          const local = id - tiled.tilesets[use].firstGid, flags = (gid & FLIP_FLAGS) >>> 0;
          variants[use].set(`${local}:${flags}`, [local, flags]);
        }
      }
    }
  };
  findVariants(tiled.layers);
  const repacks = tiled.tilesets.map(() => null);

  // tilesets: Tiled tilesets that stand for the same Kesp tileset (one per tile size) share it
  const uses = [];
  const byIndex = new Map();
  tiled.tilesets.forEach((t, tiledIndex) => {
    const use = { kespIndex: 0, placeholder: false, name: t.name };
    const index = find(t.properties, names.INDEX);
    let wanted = index ? parseWhole(index.value) : -1;
    if (wanted === null || wanted < 0 || wanted > 254) wanted = -1;
    const placeholder = find(t.properties, names.PLACEHOLDER);
    if (placeholder && placeholder.value === 'true' && wanted >= 0) {
      use.kespIndex = wanted;
      use.placeholder = true;
      uses.push(use);
      return;
    }
    if (wanted >= 0 && byIndex.has(wanted)) {
      use.kespIndex = byIndex.get(wanted);
    } else {
      use.kespIndex = map.tilesets.length;
      if (use.kespIndex >= MAX_STORED_TILESETS) {
        loss(`the tileset ${quoted(t.name)} is beyond the 255 tilesets a Kesp file holds`);
        use.placeholder = true;
      } else {
        addTileset(t, tiledIndex);
        if (wanted >= 0) byIndex.set(wanted, use.kespIndex);
      }
    }
    uses.push(use);
  });

  function imagePath(t) {
    const source = t.image;
    return isAbsolute(source, windows) ? normalizePath(source, windows) : normalizePath(t.folder + source, windows);
  }

  // The image of a tileset Kesp cannot cut as it is, made anew beside the Kesp file: its
  // file name, or null when the tileset needs none or its image cannot be read.
  function repack(t, tiledIndex) {
    if (t.image === '' || t.columns === 0 || t.tileCount === 0) return null;
    const plan = new TilesetRepack(t, variants[tiledIndex].values());
    if (!plan.needed() || plan.pixelCount() === 0) return null;
    const source = options.loadImage(imagePath(t));
    if (!source) return null;
    const image = plan.draw(source);
    const taken = tiled.tilesets.filter((other) => other.image !== '').map(imagePath).concat(images.map((made) => made.file));
    const file = repackedImageName(options.outputFile, t.name, taken, mapFileFolder);
    let how = '';
    if (t.margin !== 0 || t.spacing !== 0) how = 'its tiles edge to edge, without its margin and spacing';
    const count = plan.variants.length;
    if (count !== 0)
      how += `${how === '' ? 'its ' : ', and its '}${countText(count)} flipped or rotated ${count === 1 ? 'tile' : 'tiles'} added as tiles of their own`;
    notes.push(`the tileset ${quoted(t.name)} is repacked into ${file.slice(mapFileFolder(file).length)}: ${how}`);
    images.push({ file, ...image });
    repacks[tiledIndex] = plan;
    return file;
  }

  function addTileset(t, tiledIndex) {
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
    const repacked = repack(t, tiledIndex);
    if (repacked === null && (t.margin !== 0 || t.spacing !== 0)) loss(`${what} has a margin or spacing; Kesp cuts tiles edge to edge`);
    for (const feature of t.unsupported) loss(`${what} has ${feature}`);
    for (const p of t.properties) if (!p.name.startsWith(names.PREFIX)) loss(`${what} has the property ${quoted(p.name)}`);
    if (t.image === '') return;
    const source = kespText(t.image, `the image path of ${what}`);
    let path = isAbsolute(source, windows) ? source : normalizePath(t.folder + source, windows);
    if (repacked !== null) path = kespText(repacked, `the repacked image path of ${what}`);
    if (path.length > 255) loss(`the image path of ${what} is longer than the 255 bytes Kesp keeps`);
    tileset.path = (repacked === null ? storedPathFor(t, path) : null) ?? formStoredPath(path.slice(0, 255));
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

  let tileLayerNumber = 0;
  const namedTileLayers = [];  // names that do not come back
  for (const l of flat) {
    ++tileLayerNumber;
    const what = `the layer ${quoted(l.name)}`;
    if (l.gids.length !== l.width * l.height) fail(`${what} holds no tiles for its size`);
    if (l.name !== `Tile Layer ${tileLayerNumber}`) namedTileLayers.push(l.name);
    if (l.tint !== '') loss(`${what} has a tint colour`);
    const parts = [];
    const partOfUse = new Array(tiled.tilesets.length).fill(-1);
    let flipped = 0, nameless = 0, beyond = 0;
    const cells = l.gids.length;
    for (let i = 0; i < cells; ++i) {
      const gid = l.gids[i];
      const id = (gid & ~GID_FLAGS) >>> 0;
      const use = id === 0 ? -1 : findUse(id);
      let local = use < 0 ? 0 : id - tiled.tilesets[use].firstGid;
      if (use >= 0 && repacks[use] !== null) {
        const index = repacks[use].indexOf(local, gid);
        if (index < 0) ++flipped;
        else local = index;
      } else if ((gid & GID_FLAGS) !== 0) {
        ++flipped;
      }
      if (id === 0) continue;
      if (use < 0) {
        ++nameless;
        continue;
      }
      const t = tiled.tilesets[use];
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

  // A game finds its layers by number: names are the editor's, told but not counted as a
  // loss.
  if (namedTileLayers.length)
    notes.push(`${namedLayers(namedTileLayers, 'layer', 'layers')}${namedTileLayers.length === 1 ? ' loses its name' : ' lose their names'}: Kesp numbers its layers, and they come back as "Tile Layer N"`);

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
  return { map, losses, notes, level, images };
}

// Each distinct line once, in the order first met, with how often it came.
export function countedLines(lines) {
  const counted = new Map();
  for (const line of lines) counted.set(line, (counted.get(line) || 0) + 1);
  return [...counted].map(([line, count]) => (count > 1 ? `${line} (${count} times)` : line));
}
