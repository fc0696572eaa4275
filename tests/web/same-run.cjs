// same-run DESKTOP_DIR WEB_DIR: the tour's log, line for line, and its shots, pixel for
// pixel, are the same in the browser as on the desktop.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

// RGBA or RGB pixels of an 8-bit PNG, filters undone.
function pixels(file) {
  const data = fs.readFileSync(file);
  let width = 0, height = 0, channels = 0;
  const idat = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at), type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + x] = (line[x] + predicted) & 255;
    }
  }
  return { width, height, channels, out };
}

const [desktop, web] = process.argv.slice(2);
let failures = 0;
const fail = (text) => { console.log(`FAIL ${text}`); ++failures; };

const desktopLog = fs.readFileSync(path.join(desktop, 'tour.log'), 'utf8').split('\n');
const webLog = fs.readFileSync(path.join(web, 'tour.log'), 'utf8').split('\n');
for (let i = 0; i < Math.max(desktopLog.length, webLog.length); ++i) {
  if (desktopLog[i] !== webLog[i]) {
    fail(`log line ${i + 1}: desktop ${JSON.stringify(desktopLog[i])}, web ${JSON.stringify(webLog[i])}`);
    break;
  }
}
const shots = fs.readdirSync(path.join(desktop, 'out')).filter((f) => f.endsWith('.png')).sort();
if (shots.length === 0) fail('the desktop tour wrote no shots');
for (const shot of shots) {
  const webShot = path.join(web, 'out', shot);
  if (!fs.existsSync(webShot)) { fail(`${shot}: not written in the browser`); continue; }
  const a = pixels(path.join(desktop, 'out', shot)), b = pixels(webShot);
  if (a.width !== b.width || a.height !== b.height || a.channels !== b.channels) {
    fail(`${shot}: ${a.width}x${a.height} on the desktop, ${b.width}x${b.height} in the browser`);
    continue;
  }
  let differing = 0;
  for (let i = 0; i < a.out.length; ++i) if (a.out[i] !== b.out[i]) ++differing;
  if (differing) fail(`${shot}: ${differing} channel values differ`);
}
console.log(`${desktopLog.length - 1} log lines and ${shots.length} shots compared`);
process.exit(failures ? 1 : 0);
