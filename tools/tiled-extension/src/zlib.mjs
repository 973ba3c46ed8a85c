// The map file's payloads are zlib streams. Saves compress them as the product does (one
// call with room for the whole stream, zlib's level 9 for Kesp's 10), so that the same map
// gives the same bytes; loads inflate into a grid of the size the layer already has and say
// how much of it the stream filled, as the product's reader does.
import pako from 'pako';
import zlibInflate from 'pako/lib/zlib/inflate.js';
import ZStream from 'pako/lib/zlib/zstream.js';

const Z_FINISH = 4;

// What zlib reserves for a stream of `size` bytes.
export function compressBound(size) {
  return size + Math.floor(size / 4096) + Math.floor(size / 16384) + Math.floor(size / 33554432) + 13;
}

// The zlib level a Kesp level stands for.
export function compressorLevel(level) {
  return level < 0 ? 0 : level > 9 ? 9 : level;
}

// One payload at a Kesp level (0 to 10).
export function compress(data, level) {
  return pako.deflate(data, { level: compressorLevel(level), chunkSize: compressBound(data.length) });
}

// Inflates a zlib (windowBits 15) or gzip (31) stream into `output`, as far as it has room;
// the stream's last status and how many bytes from the output's start were written.
function inflateStream(input, output, windowBits) {
  const strm = new ZStream();
  if (zlibInflate.inflateInit2(strm, windowBits) !== 0) return { status: -2, written: 0 };
  strm.input = input;
  strm.next_in = 0;
  strm.avail_in = input.length;
  strm.output = output;
  strm.next_out = 0;
  strm.avail_out = output.length;
  let status;
  try {
    status = zlibInflate.inflate(strm, Z_FINISH);
  } catch (e) {
    status = -3;  // a stream the port cannot follow is as damaged as one it refuses
  }
  const written = strm.next_out;
  zlibInflate.inflateEnd(strm);
  return { status, written };
}

// Inflates `input` into `output` (its whole length at most); returns how many bytes from its
// start were written, also when the stream is damaged or ends early.
export function inflateInto(input, output) {
  if (output.length === 0 || input.length === 0) return 0;
  return inflateStream(input, output, 15).written;
}

// A whole stream (zlib, or gzip) that must give exactly `size` bytes (Tiled's layer data,
// Kesp's sub-layer cells in a Tiled map); null when it gives fewer or more, or is damaged.
// One byte of room more than `size` shows a longer stream without inflating it all.
export function inflateExactly(input, size, gzip = false) {
  const output = new Uint8Array(size + 1);
  const { status, written } = inflateStream(input, output, gzip ? 16 + 15 : 15);
  if (status !== 1 || written !== size) return null;
  return output.subarray(0, size);
}

export { pako };
