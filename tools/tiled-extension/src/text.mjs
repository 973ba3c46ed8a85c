// Numbers and texts as the Tiled side of the mapping writes and reads them.

// Kesp texts are 8-bit, each byte the character of the same value; Tiled's are Unicode.
// Characters beyond U+00FF become "?"; returns [bytes, exact].
export function bytesFromText(text) {
  let bytes = '';
  let exact = true;
  for (const c of text) {
    const code = c.codePointAt(0);
    if (code > 0xff) {
      bytes += '?';
      exact = false;
    } else {
      bytes += c;
    }
  }
  return [bytes, exact];
}

// The shortest decimal text that reads back as the same 32-bit float.
export function floatText(value) {
  if (value === 0) return Object.is(value, -0) ? '-0' : '0';
  for (let digits = 1; digits <= 9; ++digits) {
    const text = value.toPrecision(digits);
    if (Math.fround(Number(text)) === value) return String(Number(text));
  }
  return String(value);
}

// Hexadecimal digits, zeros first to `width`.
export function hex(value, width) {
  let text = value.toString(16);
  while (text.length < width) text = '0' + text;
  return text;
}

// A float's bits as Tiled's text property holds them: "0x7fc00000".
export function bitsText(bits) {
  return '0x' + hex(bits >>> 0, 8);
}

// A whole number from a text (an optional "+" first), within 64 bits; null otherwise.
export function parseWhole(text) {
  const body = text.startsWith('+') ? text.slice(1) : text;
  if (!/^-?[0-9]+$/.test(body)) return null;
  // beyond 64 bits is no number; compared as digits, which a double cannot hold exactly
  const negative = body.startsWith('-');
  const digits = (negative ? body.slice(1) : body).replace(/^0+(?=.)/, '');
  const limit = negative ? '9223372036854775808' : '9223372036854775807';
  if (digits.length > limit.length || (digits.length === limit.length && digits > limit)) return null;
  return Number(body);
}

// A number from a text, the whole text; null otherwise.
export function parseNumber(text) {
  const body = text.startsWith('+') ? text.slice(1) : text;
  if (!/^-?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/.test(body)) return null;
  const value = Number(body);
  return Number.isFinite(value) ? value : null;
}

// The float Kesp keeps of a number given as text, and whether it keeps it exactly (unless
// the text held more digits than a float can).
export function floatKeeps(text) {
  const number = parseNumber(text);
  if (number === null) return [null, false];
  const value = Math.fround(number);
  if (value === number) return [value, true];
  if (Number(floatText(value)) === number) return [value, true];
  return [value, value.toPrecision(15) === number.toPrecision(15)];
}

// A float from bits given as text ("0x7fc00000"), or null.
export function bitsFromText(text) {
  if (!/^0x[0-9a-fA-F]{8}$/.test(text)) return null;
  return parseInt(text.slice(2), 16) >>> 0;
}

const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';

const ALPHABET_CODES = Array.from(ALPHABET, (c) => c.charCodeAt(0));
const PAD = '='.charCodeAt(0);

// Made as character codes and turned into text a slice at a time: large layers stay fast.
export function base64Encode(bytes) {
  const out = new Uint8Array(Math.ceil(bytes.length / 3) * 4);
  let at = 0;
  for (let i = 0; i < bytes.length; i += 3) {
    const group = bytes[i] << 16 | (i + 1 < bytes.length ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.length ? bytes[i + 2] : 0);
    out[at++] = ALPHABET_CODES[group >> 18 & 63];
    out[at++] = ALPHABET_CODES[group >> 12 & 63];
    out[at++] = i + 1 < bytes.length ? ALPHABET_CODES[group >> 6 & 63] : PAD;
    out[at++] = i + 2 < bytes.length ? ALPHABET_CODES[group & 63] : PAD;
  }
  const slices = [];
  // (a plain array: Tiled's engine does not spread typed arrays into arguments)
  for (let i = 0; i < out.length; i += 8192) slices.push(String.fromCharCode.apply(null, Array.prototype.slice.call(out.subarray(i, i + 8192))));
  return slices.join('');
}

// Spaces and line breaks are skipped; anything else out of place gives null.
export function base64Decode(text) {
  const out = new Uint8Array(Math.floor(text.length * 3 / 4) + 3);
  let size = 0, group = 0, bits = 0, padding = 0;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === ' ' || c === '\n' || c === '\r' || c === '\t') continue;
    if (c === '=') {
      ++padding;
      continue;
    }
    const value = ALPHABET.indexOf(c);
    if (value < 0 || padding > 0) return null;
    group = (group << 6 | value) & 0xffffff;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out[size++] = group >> bits & 0xff;
    }
  }
  if (padding > 2 || bits >= 6) return null;
  return out.subarray(0, size);
}
