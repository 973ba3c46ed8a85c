// A Kesp map as a Tiled map, in Tiled's JSON map format, which Tiled's own reader then turns
// into the map it shows. Each Kesp layer becomes one tile layer whose tiles come from one
// Tiled tileset: the layer's Kesp tileset cut at the layer's tile size. Tiles no gid can name
// travel in "kesp.extratiles"; every field Tiled has no attribute for travels as a "kesp."
// property.
import { compress } from './zlib.mjs';
import { base64Encode, bitsText, floatText, hex } from './text.mjs';
import { floatFromBits, NO_TILE_BYTE, NO_LINK, PROPERTY_INT, PROPERTY_TEXT, DEFAULT_TRANSPARENT_COLOR, FLOAT_ONE_BITS } from './map_model.mjs';
import * as names from './names.mjs';
import { combinePaths, mapFileFolder, normalizePath, stem } from './paths.mjs';

const MAX_GID = 0x0fffffff;
const KESP_CELLS = 255;  // columns and rows a Kesp tile can name (255 means none)

function intProperty(name, value) { return { name, type: 'int', value }; }

// A float field as a float property, or, when it is no finite number, its bits as text.
function floatProperty(name, bits) {
  const value = floatFromBits(bits);
  if (!Number.isFinite(value)) return { name, type: 'string', value: bitsText(bits) };
  return { name, type: 'float', value: Number(floatText(value)) };
}

function hexColor(rgb) { return '#' + hex(rgb & 0xffffff, 6); }

// options: kmapFile (the file the map came from), level (or null), windows, imageSize(path)
// giving [width, height] or null.
export function kespToTiled(map, options) {
  const tiled = { tileWidth: 16, tileHeight: 16, properties: [], tilesets: [], layers: [] };
  const cuts = [];

  tiled.tileWidth = map.defaultTileWidth || 16;
  tiled.tileHeight = map.defaultTileHeight || 16;
  for (const l of map.layers)
    if (l.tileWidth !== 0 && l.tileHeight !== 0) {
      tiled.tileWidth = l.tileWidth;
      tiled.tileHeight = l.tileHeight;
      break;
    }

  for (const [kespName, p] of map.properties) {
    const name = kespName.startsWith(names.PREFIX) ? names.PROPERTY + kespName : kespName;
    if (p.type === PROPERTY_INT) tiled.properties.push(intProperty(name, p.value));
    else if (p.type === PROPERTY_TEXT) tiled.properties.push({ name, type: 'string', value: p.value });
    else if (Number.isFinite(floatFromBits(p.value))) tiled.properties.push({ name, type: 'float', value: Number(floatText(floatFromBits(p.value))) });
    else tiled.properties.push({ name: names.FLOAT_BITS + kespName, type: 'string', value: bitsText(p.value) });
  }
  tiled.properties.push(intProperty(names.BLOCKS, map.blockOptions));
  if (options.level !== null && options.level !== undefined) tiled.properties.push(intProperty(names.LEVEL, options.level));

  const findCut = (index, w, h) => cuts.find((c) => c.kespIndex === index && c.tileWidth === w && c.tileHeight === h);
  const addCut = (index, w, h) => {
    if (!findCut(index, w, h)) cuts.push({ kespIndex: index, tileWidth: w, tileHeight: h, columns: KESP_CELLS, rows: KESP_CELLS, firstGid: 0 });
  };
  const hasTiles = (l) => {
    if (!l.tiles) return false;
    for (let i = 0; i < l.tiles.length; i += 2) if (l.tiles[i] !== NO_TILE_BYTE || l.tiles[i + 1] !== NO_TILE_BYTE) return true;
    return false;
  };

  // Every Kesp tileset gets a Tiled tileset (cut at the tile size of each layer that uses
  // it), and so does every position that layers name without a tileset there.
  const count = map.tilesets.length;
  for (let t = 0; t < count; ++t) {
    let used = false;
    for (const l of map.layers)
      if (l.tilesetIndex === t && l.tileWidth !== 0 && l.tileHeight !== 0) {
        addCut(t, l.tileWidth, l.tileHeight);
        used = true;
      }
    if (!used) addCut(t, tiled.tileWidth, tiled.tileHeight);
  }
  for (const l of map.layers)
    if (l.tilesetIndex >= count && l.tileWidth !== 0 && l.tileHeight !== 0 && hasTiles(l)) addCut(l.tilesetIndex, l.tileWidth, l.tileHeight);

  const folder = mapFileFolder(options.kmapFile);
  const imagePath = (index) => {
    if (index >= count || map.tilesets[index].path === '') return '';
    return normalizePath(combinePaths(folder, map.tilesets[index].path, options.windows), options.windows);
  };

  let nextGid = 1;
  for (const cut of cuts) {
    const placeholder = cut.kespIndex >= count;
    const path = imagePath(cut.kespIndex);
    let width = 0, height = 0;
    const size = path ? options.imageSize(path) : null;
    if (size && size[0] >= cut.tileWidth && size[1] >= cut.tileHeight) {
      [width, height] = size;
      cut.columns = Math.floor(width / cut.tileWidth);
      cut.rows = Math.floor(height / cut.tileHeight);
    } else {
      width = cut.columns * cut.tileWidth;
      height = cut.rows * cut.tileHeight;
    }
    const storedStem = stem(placeholder ? '' : map.tilesets[cut.kespIndex].path === '' ? '' : path, options.windows);
    let name = storedStem || `tileset ${cut.kespIndex}`;
    if (cut.tileWidth !== tiled.tileWidth || cut.tileHeight !== tiled.tileHeight) name += ` ${cut.tileWidth}x${cut.tileHeight}`;
    const color = placeholder ? DEFAULT_TRANSPARENT_COLOR : map.tilesets[cut.kespIndex].color;
    const tileset = {
      firstgid: nextGid, name, tilewidth: cut.tileWidth, tileheight: cut.tileHeight,
      tilecount: cut.columns * cut.rows, columns: cut.columns, margin: 0, spacing: 0,
    };
    // Tiled keeps a transparent colour with the image only.
    if (path) {
      tileset.image = path;
      tileset.imagewidth = width;
      tileset.imageheight = height;
      tileset.transparentcolor = hexColor((color & 0xff) << 16 | (color & 0xff00) | (color >>> 16 & 0xff));
    }
    const properties = [intProperty(names.INDEX, cut.kespIndex)];
    if (placeholder) properties.push({ name: names.PLACEHOLDER, type: 'bool', value: true });
    if (!placeholder && (color >>> 24) !== 0) properties.push(intProperty(names.COLOR_HIGH, color >>> 24));
    if (!placeholder) properties.push({ name: names.PATH, type: 'string', value: map.tilesets[cut.kespIndex].path });
    tileset.properties = properties;
    cut.firstGid = nextGid;
    nextGid += cut.columns * cut.rows;
    if (nextGid > MAX_GID) throw new Error("the tilesets hold more tiles than Tiled's tile numbers can name");
    tiled.tilesets.push(tileset);
  }

  map.layers.forEach((l, index) => {
    const layer = {
      type: 'tilelayer', id: index + 1, name: `Tile Layer ${index + 1}`, width: l.width, height: l.height,
      x: 0, y: 0, visible: l.visible !== 0, opacity: 1,
    };
    const p = [];
    const opacity = floatFromBits(l.opacity);
    if (Number.isFinite(opacity)) layer.opacity = Number(floatText(opacity));
    else p.push(floatProperty(names.OPACITY_BITS, l.opacity));
    if (l.offsetX !== 0) layer.offsetx = l.offsetX;
    if (l.offsetY !== 0) layer.offsety = l.offsetY;
    const cut = findCut(l.tilesetIndex, l.tileWidth, l.tileHeight);
    const usable = cut && cut.tileWidth !== 0 && cut.tileHeight !== 0;
    const cells = l.width * l.height;
    const gids = new Uint8Array(cells * 4);
    const extras = [];
    let named = false;
    for (let i = 0; l.tiles && i < cells; ++i) {
      const column = l.tiles[2 * i], row = l.tiles[2 * i + 1];
      if (column === NO_TILE_BYTE && row === NO_TILE_BYTE) continue;
      if (usable && column < cut.columns && row < cut.rows && column !== NO_TILE_BYTE && row !== NO_TILE_BYTE) {
        const gid = cut.firstGid + row * cut.columns + column;
        gids[4 * i] = gid & 0xff;
        gids[4 * i + 1] = gid >>> 8 & 0xff;
        gids[4 * i + 2] = gid >>> 16 & 0xff;
        gids[4 * i + 3] = gid >>> 24 & 0xff;
        named = true;
      } else {
        extras.push(`${i}:${column},${row}`);
      }
    }
    if (!named) p.push(intProperty(names.TILESET, l.tilesetIndex));
    if (l.tileWidth !== tiled.tileWidth || l.tileHeight !== tiled.tileHeight) {
      p.push(intProperty(names.TILE_WIDTH, l.tileWidth));
      p.push(intProperty(names.TILE_HEIGHT, l.tileHeight));
    }
    if (l.collisionTilesetIndex !== 0xff) p.push(intProperty(names.COLLISION_TILESET, l.collisionTilesetIndex));
    if (l.scrollX !== FLOAT_ONE_BITS) p.push(floatProperty(names.SCROLL_X, l.scrollX));
    if (l.scrollY !== FLOAT_ONE_BITS) p.push(floatProperty(names.SCROLL_Y, l.scrollY));
    if (l.wrapX !== 0) p.push(intProperty(names.WRAP_X, l.wrapX));
    if (l.wrapY !== 0) p.push(intProperty(names.WRAP_Y, l.wrapY));
    if (l.visible > 1) p.push(intProperty(names.VISIBLE, l.visible));
    if (l.tilesetLink !== NO_LINK) p.push(intProperty(names.TILESET_LINK, l.tilesetLink));
    if (l.animationLink !== NO_LINK) p.push(intProperty(names.ANIMATION_LINK, l.animationLink));
    if (l.frameOffsetLink !== NO_LINK) p.push(intProperty(names.FRAME_OFFSET_LINK, l.frameOffsetLink));
    if (extras.length) p.push({ name: names.EXTRA_TILES, type: 'string', value: extras.join(' ') });
    l.subLayers.forEach((sub, s) => {
      const cellsText = base64Encode(compress(sub.cells || new Uint8Array(0), 9));
      p.push({ name: names.SUB_LAYER + s, type: 'string', value: `${sub.cellSize} ${sub.defaultValue} ${cellsText}` });
    });
    if (p.length) layer.properties = p;
    layer.encoding = 'base64';
    layer.compression = 'zlib';
    // Tiled compresses the data again as it writes it: the fastest level does here.
    layer.data = base64Encode(compress(gids, 1));
    tiled.layers.push(layer);
  });

  let width = 1, height = 1;
  for (const l of tiled.layers) {
    width = Math.max(width, l.width);
    height = Math.max(height, l.height);
  }
  const json = {
    type: 'map', version: '1.8', orientation: 'orthogonal', renderorder: 'right-down', width, height,
    tilewidth: tiled.tileWidth, tileheight: tiled.tileHeight, infinite: false, compressionlevel: -1,
    nextlayerid: tiled.layers.length + 1, nextobjectid: 1,
  };
  if (tiled.properties.length) json.properties = tiled.properties;
  json.tilesets = tiled.tilesets;
  json.layers = tiled.layers;
  return json;
}
