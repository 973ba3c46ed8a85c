// Kesp map files in Tiled: a map format that opens .kmap files and saves any Tiled map as
// one. The conversions are kesp-map's own, compiled to JavaScript (kesp-core); this script
// is the glue: it registers the format, carries files between Tiled's file API and the
// compiled code's memory, and tells what a save lost or changed.
//
// Both directions go through Tiled's own JSON map format, in a file that lives for the moment
// it takes: opening makes the JSON of the Kesp map and lets Tiled read it, so the map is what
// Tiled makes of the conversion's Tiled map; saving lets Tiled write the map as JSON, which
// keeps every property's type, and converts that.
import createKespCore from 'kesp-core';

// The compiled conversions, made on first use. Every file they read is brought into their
// memory by bringWithinReach and every file they write stays there: after each call both are
// taken away, so that the next call reads the disk afresh.
let core = null;
let within = [];

// Their file names are absolute POSIX names, where a Windows drive is the first component:
// "C:/maps/village.kmap" is "/C:/maps/village.kmap" to them, and Windows' path rules hold.
const windows = tiled.platform === 'windows';
function coreName(fileName) { return windows && /^[A-Za-z]:/.test(fileName) ? `/${fileName}` : fileName; }
function tiledName(name) { return windows && /^\/[A-Za-z]:/.test(name) ? name.slice(1) : name; }
function coreFolder(name) { return name.slice(0, name.lastIndexOf('/')) || '/'; }

// A folder lists itself as "." among its entries; a file lists nothing.
function isFolder(path) {
  return File.exists(path) && File.directoryEntries(path, File.AllEntries | File.Hidden | File.System).length > 0;
}

function bringWithinReach(name) {
  const FS = core.FS;
  const fileName = tiledName(name);
  if (FS.analyzePath(name).exists || !File.exists(fileName)) return;
  if (isFolder(fileName)) {
    FS.mkdirTree(name);
    return;
  }
  let bytes;
  try {
    const file = new BinaryFile(fileName, BinaryFile.ReadOnly);
    try {
      bytes = new Uint8Array(file.readAll());
    } finally {
      file.close();
    }
  } catch (e) {
    return;  // unreadable: the conversion reports it as missing
  }
  FS.mkdirTree(coreFolder(name));
  FS.writeFile(name, bytes);
  within.push(name);
}

function conversions() {
  if (core) return core;
  const module = {
    bringWithinReach: (fileName) => bringWithinReach(fileName),
    print: (line) => console.log(line),
    printErr: (line) => console.log(line),
  };
  core = module;
  createKespCore(module);
  if (!module.calledRun) {
    core = null;
    throw new Error('the Kesp conversions did not start');
  }
  module._kesp_use_windows_paths(windows ? 1 : 0);
  return core;
}

// Calls a conversion with Tiled's file names; its message.
function convert(name, ...fileNames) {
  const kesp = conversions();
  const files = fileNames.map(coreName);
  try {
    for (const file of files) kesp.FS.mkdirTree(coreFolder(file));
    const status = kesp.ccall(name, 'number', files.map(() => 'string'), files);
    return { done: status === 0, message: kesp.UTF8ToString(kesp._kesp_message()) };
  } finally {
    forgetRead();
  }
}

// Takes a file the conversions wrote, by Tiled's name or theirs, out of their memory.
function takeWritten(fileName) {
  const name = coreName(fileName);
  const bytes = core.FS.readFile(name);
  core.FS.unlink(name);
  return bytes;
}

function forgetRead() {
  for (const fileName of within) {
    try {
      core.FS.unlink(fileName);
    } catch (e) {
      // gone already
    }
  }
  within = [];
}

// Tiled passes on a file name given on its command line as it was given: paths are formed
// and resolved from where the file is, so a relative name is made absolute first.
function absoluteFile(fileName) {
  if (FileInfo.isAbsolutePath(fileName)) return fileName;
  return FileInfo.joinPaths(FileInfo.canonicalPath(FileInfo.path(fileName)), FileInfo.fileName(fileName));
}

function temporaryIn(folder, name, what) {
  return FileInfo.joinPaths(folder, `${name}.${what}-${Date.now().toString(36)}${Math.floor(Math.random() * 1e9).toString(36)}.tmp`);
}

function removeFile(fileName) {
  try {
    if (File.exists(fileName)) File.remove(fileName);
  } catch (e) {
    // nothing more to do: the file was ours and is gone or cannot be touched
  }
}

function writeBytes(fileName, bytes) {
  const file = new BinaryFile(fileName, BinaryFile.WriteOnly);
  file.write(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
  file.commit();
}

// The JSON of an opened map goes where the user's files are not touched: Tiled's own folder
// (the one that holds its extensions folder), else beside the map. A map in a folder the
// user cannot write opens all the same. The file is made empty at once, so that the folder
// is known to take it before the image paths in it are written from there.
function openingJsonFile(fileName) {
  let failure = null;
  for (const folder of [FileInfo.path(tiled.extensionsPath), FileInfo.path(fileName)]) {
    if (!isFolder(folder)) continue;
    const temporary = temporaryIn(folder, FileInfo.fileName(fileName), 'kesp-open');
    try {
      writeBytes(temporary, new Uint8Array(0));
      return temporary;
    } catch (e) {
      removeFile(temporary);
      failure = e;
    }
  }
  throw failure || new Error(`no folder takes the map of ${fileName}`);
}

// The value tileset sub-layers are painted with (named by the conversion, the last of that
// name) is read from a picture of the moment beside the map's JSON; it then names the picture
// it is meant to have, beside the Kesp file, which opening does not write. Cutting the tiles
// anew takes their properties, which are put back.
function nameValueTiles(map, name, picture, source) {
  const tileset = map.tilesets.filter((t) => t.name === name).pop();
  if (!tileset) return;
  const kept = tileset.tiles.map((tile) => [tile.id, tile.properties()]);
  tileset.loadFromImage(new Image(picture), source);
  for (const [id, properties] of kept) tileset.tile(id).setProperties(properties);
}

function readKesp(givenName) {
  const fileName = absoluteFile(givenName);
  const json = openingJsonFile(fileName);
  let picture = null;
  try {
    const opened = convert('kesp_open', fileName, json);
    if (!opened.done) throw new Error(opened.message);
    // Both files leave the compiled code's memory at once, whatever fails after.
    const values = /^values: (.+)\nsource: (.+)\ntileset: (.+)$/.exec(opened.message);
    const pictureBytes = values ? takeWritten(values[1]) : null;
    writeBytes(json, takeWritten(json));
    if (values) {
      picture = tiledName(values[1]);
      writeBytes(picture, pictureBytes);
    }
    const map = tiled.mapFormat('json').read(json);
    if (!map) throw new Error(`Tiled did not take the map of ${fileName}`);
    if (values) nameValueTiles(map, values[3], picture, tiledName(values[2]));
    return map;
  } finally {
    removeFile(json);
    if (picture) removeFile(picture);
  }
}

// What a save tells: in Tiled's console (and its issues), and, when Tiled runs without a
// window (an export from the command line), on its standard error too.
function tell(line) {
  tiled.warn(line);
  if (tiled.openAssets.length === 0) console.log(line);
}

// Tiled shows the error a save returns; from the command line it says only that the export
// failed, so the reason goes to standard error as well.
function refuse(error) {
  if (tiled.openAssets.length === 0) console.log(`error: ${error}`);
  return error;
}

// The JSON Tiled writes of a map, beside the Kesp file being written (whose folder takes
// files): its name.
function tiledJson(map, fileName) {
  const temporary = temporaryIn(FileInfo.path(fileName), FileInfo.fileName(fileName), 'kesp-save');
  try {
    const error = tiled.mapFormat('json').write(map, temporary);
    if (error) throw new Error(error);
  } catch (e) {
    removeFile(temporary);
    throw e;
  }
  return temporary;
}

function writeKesp(map, givenName) {
  const fileName = absoluteFile(givenName);
  if (map.orientation !== TileMap.Orthogonal) return refuse('Kesp maps are orthogonal: this map is not, and nothing was written');
  let saved;
  let json = null;
  try {
    json = tiledJson(map, fileName);
    saved = convert('kesp_save', json, fileName);
  } catch (e) {
    saved = { done: false, message: e.message };
  } finally {
    if (json) removeFile(json);
  }
  if (!saved.done) return refuse(`the map does not convert to Kesp, nothing was written: ${saved.message}`);
  const lines = saved.message.split('\n').filter((line) => line !== '');
  for (const line of lines) if (!line.startsWith('image: ')) tell(line);
  const images = lines.filter((line) => line.startsWith('image: ')).map((line) => {
    const made = line.slice('image: '.length);
    return { file: tiledName(made), bytes: takeWritten(made) };
  });
  const bytes = takeWritten(fileName);
  // The map names the images made for it: they are in place before it is.
  for (const image of images) {
    const temporary = temporaryIn(FileInfo.path(image.file), FileInfo.fileName(image.file), 'kesp-image');
    try {
      writeBytes(temporary, image.bytes);
      if (!File.move(temporary, image.file, true)) throw new Error(`cannot move ${temporary}`);
    } catch (e) {
      removeFile(temporary);
      return refuse(`cannot write ${image.file}; the map was not written`);
    }
  }
  writeBytes(fileName, bytes);
  return undefined;
}

tiled.registerMapFormat('kesp', {
  name: 'Kesp map files (*.kmap)',
  extension: 'kmap',
  read: readKesp,
  write: writeKesp,
});
