// Kesp map files in Tiled: a map format that opens .kmap files and saves any Tiled map as
// one. Both directions go through Tiled's own JSON map format, written beside the file for
// the moment it takes: opening makes the JSON of the Kesp map and lets Tiled read it, so the
// map is what Tiled makes of the mapping's Tiled map; saving lets Tiled write the map as
// JSON, which keeps every property's type, and converts that.
import { readKespFile } from './map_reader.mjs';
import { levelReproducing, writeKespFile } from './map_writer.mjs';
import { kespToTiled } from './to_tiled.mjs';
import { tiledToKesp, countedLines } from './from_tiled.mjs';
import { readTiledJson } from './tiled_json.mjs';
import { mapFileFolder } from './paths.mjs';
import { MAX_IMAGE_PIXELS } from './tileset_repack.mjs';

const MAX_FILE_BYTES = 0xffffffff;  // map files of 4 GiB or more are not Kesp's

function windows() { return tiled.platform === 'windows'; }

// Tiled passes on a file name given on its command line as it was given: paths are formed
// and resolved from where the file is, so a relative name is made absolute first.
function absoluteFile(fileName) {
  if (FileInfo.isAbsolutePath(fileName)) return fileName;
  return FileInfo.joinPaths(FileInfo.canonicalPath(FileInfo.path(fileName)), FileInfo.fileName(fileName));
}

function temporaryBeside(fileName, what) {
  return `${fileName}.${what}-${Date.now().toString(36)}${Math.floor(Math.random() * 1e9).toString(36)}.tmp`;
}

function removeFile(fileName) {
  try {
    if (File.exists(fileName)) File.remove(fileName);
  } catch (e) {
    // nothing more to do: the file was ours and is gone or cannot be touched
  }
}

function readBytes(fileName) {
  const file = new BinaryFile(fileName, BinaryFile.ReadOnly);
  try {
    if (file.size > MAX_FILE_BYTES) throw new Error(`${fileName} is larger than a Kesp map file can be`);
    return new Uint8Array(file.readAll());
  } finally {
    file.close();
  }
}

function writeText(fileName, text) {
  const file = new TextFile(fileName, TextFile.WriteOnly);
  file.codec = 'UTF-8';
  file.write(text);
  file.commit();
}

function readText(fileName) {
  const file = new TextFile(fileName, TextFile.ReadOnly);
  file.codec = 'UTF-8';
  try {
    return file.readAll();
  } finally {
    file.close();
  }
}

function imageSize(path) {
  if (!File.exists(path)) return null;
  const image = new Image(path);
  return image.width > 0 && image.height > 0 ? [image.width, image.height] : null;
}

// Image formats Tiled reads files without alpha channel as; a palette has one when one of
// its colours is not opaque.
const OPAQUE_FORMATS = [Image.Format_RGB32, Image.Format_Grayscale8, Image.Format_Grayscale16, Image.Format_RGBX64];

// A tileset image's pixels as straight RGBA bytes, { width, height, rgba, opaque }, or null
// when it cannot be read.
function loadImage(path) {
  if (!File.exists(path)) return null;
  const image = new Image(path);
  const { width, height } = image;
  if (width <= 0 || height <= 0 || width * height > MAX_IMAGE_PIXELS) return null;
  const rgba = new Uint8Array(width * height * 4);
  let allOpaque = true;
  for (let y = 0, at = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x, at += 4) {
      const argb = image.pixel(x, y);
      rgba[at] = argb >>> 16 & 0xff;
      rgba[at + 1] = argb >>> 8 & 0xff;
      rgba[at + 2] = argb & 0xff;
      rgba[at + 3] = argb >>> 24;
      allOpaque = allOpaque && rgba[at + 3] === 255;
    }
  }
  const opaque = OPAQUE_FORMATS.includes(image.format) || (image.format === Image.Format_Indexed8 && allOpaque);
  return { width, height, rgba, opaque };
}

// What a save tells: in Tiled's console (and its issues), and, when Tiled runs without a
// window (an export from the command line), on its standard error too.
function tell(line) {
  tiled.warn(line);
  if (tiled.openAssets.length === 0) console.log(line);
}

function readKesp(givenName) {
  const fileName = absoluteFile(givenName);
  const bytes = readBytes(fileName);
  let result;
  try {
    result = readKespFile(bytes);
  } catch (e) {
    throw new Error(`${fileName} does not load: ${e.message}`);
  }
  if (!result.loaded || result.findings.length) {
    const first = result.findings[0];
    throw new Error(`${fileName} does not open as a Kesp map` + (first ? `: offset ${first.offset}: ${first.text}` : ''));
  }
  const level = levelReproducing(result.map, bytes, result.firstPayload);
  const json = kespToTiled(result.map, { kmapFile: fileName, level, windows: windows(), imageSize });
  const temporary = temporaryBeside(fileName, 'kesp-open');
  let map = null;
  try {
    writeText(temporary, JSON.stringify(json));
    map = tiled.mapFormat('json').read(temporary);
  } finally {
    removeFile(temporary);
  }
  if (!map) throw new Error(`Tiled did not take the map of ${fileName}`);
  return map;
}

// The JSON Tiled writes of a map, and of each tileset it keeps in a file of its own.
function tiledJson(map, fileName) {
  const temporary = temporaryBeside(fileName, 'kesp-save');
  const formatBefore = map.layerDataFormat;
  // Layer data compressed with zstd is made zlib for the moment: Kesp reads zlib.
  const zstd = typeof TileMap.Base64Zstandard !== 'undefined' && formatBefore === TileMap.Base64Zstandard;
  let text;
  try {
    if (zstd) map.layerDataFormat = TileMap.Base64Zlib;
    const error = tiled.mapFormat('json').write(map, temporary);
    if (error) throw new Error(error);
    text = readText(temporary);
  } finally {
    if (zstd) map.layerDataFormat = formatBefore;
    removeFile(temporary);
  }
  const tilesets = map.tilesets;
  const external = (index) => {
    const file = temporaryBeside(fileName, 'kesp-tileset');
    try {
      const error = tiled.tilesetFormat('json').write(tilesets[index], file);
      if (error) throw new Error(error);
      return { json: JSON.parse(readText(file)), folder: mapFileFolder(fileName) };
    } finally {
      removeFile(file);
    }
  };
  // Tiled knows each image as an absolute path, also when the file name it was given is not.
  return readTiledJson(JSON.parse(text), mapFileFolder(fileName), external, (index) => tilesets[index].image || null);
}

// Tiled shows the error a save returns; from the command line it says only that the export
// failed, so the reason goes to standard error as well.
function refuse(error) {
  if (tiled.openAssets.length === 0) console.log(`error: ${error}`);
  return error;
}

function writeKesp(map, givenName) {
  const fileName = absoluteFile(givenName);
  if (map.orientation !== TileMap.Orthogonal) return refuse('Kesp maps are orthogonal: this map is not, and nothing was written');
  let converted;
  try {
    converted = tiledToKesp(tiledJson(map, fileName), { windows: windows(), outputFile: fileName, loadImage });
  } catch (e) {
    return refuse(`the map does not convert to Kesp, nothing was written: ${e.message}`);
  }
  const bytes = writeKespFile(converted.map, converted.level === null ? 6 : converted.level);
  for (const line of countedLines(converted.notes)) tell(`note: ${line}`);
  for (const line of countedLines(converted.losses)) tell(`lost: ${line}`);
  // The map names the images made for it: they are in place before it is.
  for (const made of converted.images) {
    const image = new Image(made.rgba.buffer, made.width, made.height, made.opaque ? Image.Format_RGBX8888 : Image.Format_RGBA8888);
    const temporary = temporaryBeside(made.file, 'kesp-image');
    if (!image.save(temporary, 'png') || !File.move(temporary, made.file, true)) {
      removeFile(temporary);
      return refuse(`cannot write ${made.file}; the map was not written`);
    }
  }
  const file = new BinaryFile(fileName, BinaryFile.WriteOnly);
  file.write(bytes.buffer);
  file.commit();
  return undefined;
}

tiled.registerMapFormat('kesp', {
  name: 'Kesp map files (*.kmap)',
  extension: 'kmap',
  read: readKesp,
  write: writeKesp,
});
