// Tileset paths as the map file folder origin stores and resolves them: relative to the map
// file's folder, compared component by component after "." and ".." are folded away. On
// Windows both slashes separate and a drive letter makes a path absolute.
function separators(windows) { return windows ? /[\\/]/ : /\//; }

export function isAbsolute(path, windows) {
  return path.startsWith('/') || (windows && (/^[A-Za-z]:[\\/]/.test(path) || path.startsWith('\\')));
}

function components(path, windows) {
  const parts = [];
  for (const part of path.split(separators(windows))) {
    if (part === '..') {
      if (parts.length) parts.pop();
    } else if (part !== '' && part !== '.') {
      parts.push(part);
    }
  }
  return parts;
}

// The path with "." and ".." folded away; absolute stays absolute.
export function normalizePath(path, windows) {
  if (path === '') return path;
  const drive = windows && /^[A-Za-z]:/.test(path) ? path.slice(0, 2) : '';
  const rest = components(drive ? path.slice(2) : path, windows).join('/');
  return isAbsolute(path, windows) ? `${drive}/${rest}` : rest || '.';
}

// The folder of a map file: up to and including its last backslash, else its last slash.
export function mapFileFolder(fileName) {
  let cut = fileName.lastIndexOf('\\');
  if (cut < 0) cut = fileName.lastIndexOf('/');
  return cut < 0 ? '' : fileName.slice(0, cut + 1);
}

export function combinePaths(folder, tail, windows) {
  if (!isAbsolute(tail, windows) && folder === '') return tail;
  if (isAbsolute(tail, windows)) return normalizePath(tail, windows);
  return normalizePath(folder + '/' + tail, windows);
}

// The path from the folder of the file `from` to `to`, both absolute; null when there is
// none.
export function relativePath(from, to, windows) {
  if (!isAbsolute(from, windows) || !isAbsolute(to, windows)) return null;
  const driveOf = (p) => (windows && /^[A-Za-z]:/.test(p) ? p.slice(0, 2).toLowerCase() : '');
  if (driveOf(from) !== driveOf(to)) return null;
  const base = components(driveOf(from) ? from.slice(2) : from, windows);
  base.pop();
  const target = components(driveOf(to) ? to.slice(2) : to, windows);
  // Windows compares names without regard to case and writes backslashes, as its own path
  // functions do.
  const same = (a, b) => (windows ? a.toLowerCase() === b.toLowerCase() : a === b);
  const separator = windows ? '\\' : '/';
  let common = 0;
  while (common < base.length && common < target.length && same(base[common], target[common])) ++common;
  let text = common === base.length ? '.' : '..';
  for (let i = common + 1; i < base.length; ++i) text += separator + '..';
  for (let i = common; i < target.length; ++i) text += separator + target[i];
  return text;
}

// The file name without its last extension (".profile" stays whole).
export function stem(path, windows) {
  const parts = path.split(separators(windows));
  const name = parts[parts.length - 1];
  if (name === '.' || name === '..') return name;
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}
