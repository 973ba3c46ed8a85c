// The mapping both ways without Tiled: a Kesp map made a Tiled map and back gives the same
// file, and what Kesp cannot keep from a Tiled map is told in kesp-map's words.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { readKespFile } from '../src/map_reader.mjs';
import { writeKespFile, levelReproducing } from '../src/map_writer.mjs';
import { kespToTiled } from '../src/to_tiled.mjs';
import { tiledToKesp, countedLines } from '../src/from_tiled.mjs';
import { readTiledJson } from '../src/tiled_json.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const villageFile = path.resolve(here, '../../../examples/village.kmap');

function toTiledAndBack(bytes, kmapFile, imageSize) {
  const read = readKespFile(bytes);
  assert.deepEqual(read.findings, []);
  const level = levelReproducing(read.map, bytes);
  const json = JSON.parse(JSON.stringify(kespToTiled(read.map, { kmapFile, level, windows: false, imageSize })));
  const tiled = readTiledJson(json, path.dirname(kmapFile) + '/', () => assert.fail('no external tilesets'));
  const back = tiledToKesp(tiled, { windows: false, outputFile: kmapFile, loadImage: () => null });
  assert.deepEqual(back.losses, []);
  return writeKespFile(back.map, back.level);
}

test('a Kesp map made a Tiled map and back gives the same file, found image or not', () => {
  const bytes = new Uint8Array(fs.readFileSync(villageFile));
  for (const imageSize of [() => [64, 32], () => null])
    assert.deepEqual(toTiledAndBack(bytes, villageFile, imageSize), bytes);
});

test('the Tiled map names each tile by its tileset, row and column', () => {
  const read = readKespFile(new Uint8Array(fs.readFileSync(villageFile)));
  const json = kespToTiled(read.map, { kmapFile: villageFile, level: 6, windows: false, imageSize: () => [64, 32] });
  assert.equal(json.tilesets.length, 1);
  assert.equal(json.tilesets[0].columns, 4);
  assert.equal(json.tilesets[0].image, path.resolve(path.dirname(villageFile), 'village-tiles.png'));
  const layer = json.layers[0];
  const gids = readTiledJson(json, '/', () => null).layers[0].gids;
  const tiles = read.map.layers[0].tiles;
  for (let i = 0; i < layer.width * layer.height; ++i)
    assert.equal(gids[i], tiles[2 * i] === 255 ? 0 : 1 + tiles[2 * i + 1] * 4 + tiles[2 * i]);
});

test('what a Tiled map holds beyond Kesp is told once per kind, with counts', () => {
  const layer = (name, gids, extra = {}) => ({ type: 'tilelayer', name, width: 2, height: 1, data: gids, ...extra });
  const json = {
    type: 'map', orientation: 'orthogonal', width: 3, height: 1, tilewidth: 16, tileheight: 16,
    properties: [{ name: 'when', type: 'object', value: 3 }, { name: 'n', type: 'int', value: 5 }],
    tilesets: [{ firstgid: 1, name: 'a', tilewidth: 16, tileheight: 16, columns: 2, tilecount: 4, margin: 1, image: '/a.png' }],
    layers: [
      layer('Tile Layer 1', [1, 0x80000002]),
      { type: 'group', name: 'g', layers: [layer('named', [0x40000001, 0x20000001])] },
      { type: 'objectgroup', name: 'o1' }, { type: 'objectgroup', name: 'o2' },
    ],
  };
  const out = tiledToKesp(readTiledJson(json, '/', () => null), { windows: false, outputFile: '/m.kmap', loadImage: () => null });
  assert.deepEqual(countedLines(out.losses), [
    'the property "when" is of type object, which Kesp has no property for',
    'the tileset "a" has a margin or spacing; Kesp cuts tiles edge to edge',
    'the group "g" is undone: its layers are kept without it, and without its offset, opacity and visibility',
    '2 object layers ("o1", "o2") are not kept',
    'the layer "Tile Layer 1": 1 tile is flipped or rotated; Kesp keeps them unflipped',
    'the layer "named": 2 tiles are flipped or rotated; Kesp keeps them unflipped',
    'the map is 3 x 1 tiles; Kesp keeps no map size, and its tile layers cover only 2 x 1',
  ]);
  assert.deepEqual(out.notes, ['the layer "named" loses its name: Kesp numbers its layers, and they come back as "Tile Layer N"']);
  assert.equal(out.map.layers.length, 2);
  assert.deepEqual(Array.from(out.map.layers[1].tiles), [0, 0, 0, 0]);
  assert.throws(() => tiledToKesp(readTiledJson({ ...json, orientation: 'isometric' }, '/', () => null), { windows: false, outputFile: '/m.kmap', loadImage: () => null }), /orthogonal/);
});
