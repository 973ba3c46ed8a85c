// The extension's map file reader and writer, without Tiled: files written again byte for
// byte at the level learned, and damaged or hostile files refused within the load budget.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { newMap, newLayer } from '../src/map_model.mjs';
import { readKespFile } from '../src/map_reader.mjs';
import { writeKespFile, levelReproducing } from '../src/map_writer.mjs';
import { compress } from '../src/zlib.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const village = new Uint8Array(fs.readFileSync(path.join(here, '../../../examples/village.kmap')));

const LEAST_BUDGET = 16 * 1024 * 1024;

// Bytes of grids a map read holds: what the budget limits.
function gridBytes(map) {
  let bytes = 0;
  for (const layer of map.layers) {
    bytes += layer.tiles ? layer.tiles.length : 0;
    for (const sub of layer.subLayers) bytes += sub.cells ? sub.cells.length : 0;
  }
  return bytes;
}

// A map with a property of each type, two tilesets and a layer with sub-layers of several
// cell sizes, one of them read as a negative byte.
function richMap() {
  const map = newMap();
  map.properties.set('hp', { type: 0, value: -5 });
  map.properties.set('speed', { type: 1, value: 0x40200000 });
  map.properties.set('name', { type: 2, value: 'caf\xe9' });
  map.tilesets.push({ color: 0xff00ff, path: './grass.png' }, { color: 0xab123456, path: 'hero_tiles' });
  const layer = newLayer();
  layer.width = 5;
  layer.height = 3;
  layer.tiles = new Uint8Array(30).map((_, i) => (i % 7 === 0 ? 0xff : i % 4));
  for (const cellSize of [1, 2, 4, 200]) {
    const shift = cellSize >= 128 ? 3 : cellSize >> 1;
    layer.subLayers.push({ cellSize, slotShift: shift, defaultValue: 0x01020304, cells: new Uint8Array(15 << shift).map((_, i) => i * 37) });
  }
  map.layers.push(layer, newLayer());
  return map;
}

test('a save at the level a file was written at gives the file again', () => {
  const read = readKespFile(village);
  assert.equal(read.loaded, true);
  assert.deepEqual(read.findings, []);
  const level = levelReproducing(read.map, village);
  assert.equal(level, 6);
  assert.deepEqual(writeKespFile(read.map, level), village);
});

test('every level writes a file that reads back to the same map and tells its level', () => {
  const map = richMap();
  for (let level = 0; level <= 10; ++level) {
    const bytes = writeKespFile(map, level);
    const read = readKespFile(bytes);
    assert.deepEqual(read.findings, [], `level ${level}`);
    assert.deepEqual(writeKespFile(read.map, level), bytes, `level ${level}`);
    // levels can write the same bytes: the first of them is named
    const learned = levelReproducing(read.map, bytes);
    assert.ok(learned <= level, `level ${level}`);
    assert.deepEqual(writeKespFile(read.map, learned), bytes, `level ${level}`);
    for (let lower = 0; lower < learned; ++lower) assert.notDeepEqual(writeKespFile(read.map, lower), bytes);
    // looking at the first stream's level class first gives the same level
    assert.equal(levelReproducing(read.map, bytes, read.firstPayload), learned, `level ${level}`);
  }
});

test('each prefix of a file is refused unless it ends where a block ends', () => {
  const bytes = writeKespFile(richMap(), 6);
  // the header alone and the ends of the three blocks are whole files
  const blockEnds = [10];
  for (let at = 10; at < bytes.length;) {
    const size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | bytes[at + 7] << 24;
    at += 8 + size;
    blockEnds.push(at);
  }
  assert.equal(blockEnds[blockEnds.length - 1], bytes.length);
  const clean = [];
  for (let length = 0; length <= bytes.length; ++length) {
    const read = readKespFile(bytes.subarray(0, length));
    if (read.loaded && read.findings.length === 0) clean.push(length);
  }
  assert.deepEqual(clean, blockEnds);
});

test('flipped bytes never take more memory than the budget', () => {
  const bytes = writeKespFile(richMap(), 6);
  for (let at = 0; at < bytes.length; ++at)
    for (const mask of [0x01, 0x80, 0xff]) {
      const damaged = bytes.slice();
      damaged[at] ^= mask;
      const read = readKespFile(damaged);
      assert.ok(gridBytes(read.map) <= Math.max(damaged.length * 1032, LEAST_BUDGET), `byte ${at} ^ ${mask}`);
    }
});

// Bytes of a little file built by hand: header, then the given blocks.
function file(...blocks) {
  const parts = [[...'ACHTUNG!'].map((c) => c.charCodeAt(0)), [5, 1]];
  for (const [id, payload] of blocks) {
    parts.push([...id].map((c) => c.charCodeAt(0)));
    parts.push(le(payload.length, 4), payload);
  }
  return new Uint8Array(parts.flat());
}
function le(value, size) {
  const out = [];
  for (let i = 0; i < size; ++i) out.push(Math.floor(value / 2 ** (8 * i)) & 0xff);
  return out;
}
// One layer entry of version 261 with the given size and data blocks.
function layerEntry(width, height, dataBlocks) {
  return [
    ...le(width, 4), ...le(height, 4), ...le(16, 2), ...le(16, 2), 0, 255, ...le(0, 4), ...le(0, 4),
    ...le(0x3f800000, 4), ...le(0x3f800000, 4), 0, 0, 1, ...le(0x3f800000, 4), 255, 255, 255,
    dataBlocks.length, ...dataBlocks.flat(),
  ];
}
const MAIN = [...'MAIN'].map((c) => c.charCodeAt(0));
const DATA = [...'DATA'].map((c) => c.charCodeAt(0));

test('hostile counts and sizes are refused before anything is allocated for them', () => {
  const bomb = Array.from(compress(new Uint8Array(16 << 20), 9));
  const cases = [
    ['a layer larger than the budget', file(['LAYR', [1, 0, ...layerEntry(65535, 65535, [[...MAIN, ...le(0, 4)]])]])],
    ['a payload size past the end', file(['LAYR', [1, 0, ...layerEntry(4, 4, [[...MAIN, ...le(0xffffffff, 4), 1, 2, 3]])]])],
    ['more layers than the file holds', file(['LAYR', [0xff, 0xff, ...layerEntry(1, 1, [])]])],
    ['a text property of 4 GiB', file(['MAP ', [1, 0, 1, 0x61, 2, ...le(0xffffffff, 4), 0x62]])],
    ['a property of no type', file(['MAP ', [1, 0, 1, 0x61, 7, 0, 0, 0, 0]])],
    ['a sub-layer of 8-byte cells over the budget', file(['LAYR', [1, 0, ...layerEntry(2048, 2048, [[...MAIN, ...le(0, 4)], [...DATA, 200, 0, 0, 0, 0, ...le(0, 4)]])]])],
    ['an unknown block', file(['WHAT', [1, 2, 3]])],
    ['a block whose size is not its entries', file(['TILE', [0, 9, 9]])],
    ['a version from the future', new Uint8Array([...'ACHTUNG!'].map((c) => c.charCodeAt(0)).concat([6, 1]))],
  ];
  for (const [what, bytes] of cases) {
    const read = readKespFile(bytes);
    assert.ok(!read.loaded || read.findings.length > 0, what);
    assert.ok(gridBytes(read.map) <= Math.max(bytes.length * 1032, LEAST_BUDGET), what);
  }
  // A payload that inflates past its grid fills the grid and no more, as the product's
  // reader does: the file loads.
  const read = readKespFile(file(['LAYR', [1, 0, ...layerEntry(2, 2, [[...MAIN, ...le(bomb.length, 4), ...bomb]])]]));
  assert.deepEqual(read.findings, []);
  assert.deepEqual(Array.from(read.map.layers[0].tiles), [0, 0, 0, 0, 0, 0, 0, 0]);
});
