// What the browser tests share: their command line, a static server for the
// site, Debian's chromium, and the checks and their summary.
//   node TEST.mjs [SITE_DIR] [--shots DIR] [--only NAME]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));

// The command line, minus what was taken: { siteDir, shotsDir, only }.
export function parseOptions(args = process.argv.slice(2)) {
  const argv = args.slice();
  const option = (name) => {
    const i = argv.indexOf(name);
    return i >= 0 ? argv.splice(i, 2)[1] : undefined;
  };
  const shotsDir = option('--shots') || path.join(here, '../../build/web/shots');
  const only = option('--only');
  const siteDir = path.resolve(argv[0] || path.join(here, '../../build/web/site'));
  fs.mkdirSync(shotsDir, { recursive: true });
  return { siteDir, shotsDir, only };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- a static server: files as they are, no special headers --------------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json' };

// The file a request names inside root, or null for one that leaves it.
export function fileFor(root, pathname) {
  let name = pathname.replace(/^\/+/, '');
  if (name === '' || name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, name);
  return file.startsWith(path.resolve(root) + path.sep) ? file : null;
}

// Serves root on 127.0.0.1. What it does can change while it runs, through
// the fields of `served`: root, override (name -> file served instead),
// offline (connections cut), requests (every name asked for).
export async function serveSite(root) {
  const served = { root, override: {}, offline: false, requests: [] };
  const server = http.createServer((req, res) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400);
      res.end('bad address');
      return;
    }
    const name = pathname.replace(/^\/+/, '') || 'index.html';
    served.requests.push(name);
    if (served.offline) {
      req.socket.destroy();
      return;
    }
    const file = served.override[name] || fileFor(served.root, pathname);
    if (!file) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        res.writeHead(404);
        res.end('not found');
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  served.base = `http://127.0.0.1:${server.address().port}`;
  served.close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections?.();
  });
  return served;
}

// --- PNG pixels, enough for the browser's screenshots ------------------------
export function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const data = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unexpected PNG layout');
      channels = { 2: 3, 6: 4 }[data[9]];
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (line[x] + predictor) & 255;
    }
  }
  return { width, height, channels, pixels };
}

// Share of pixels that are neither black bars nor one flat colour, and the
// number of distinct colours (coarsely): a drawn scene has many.
export function pictureStats(png) {
  const { width, height, channels, pixels } = png;
  const colours = new Set();
  let lit = 0;
  for (let i = 0; i < width * height; i += 7) {
    const r = pixels[i * channels], g = pixels[i * channels + 1], b = pixels[i * channels + 2];
    if (r + g + b > 30) ++lit;
    colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
  }
  return { lit: lit / Math.ceil((width * height) / 7), colours: colours.size };
}

// The box of what is drawn in a screenshot: the rows and columns with a
// pixel that is not black (the bars around the picture are).
export function litBox(png) {
  const { width, height, channels, pixels } = png;
  let left = width, right = -1, top = height, bottom = -1;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * channels;
      if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 30) {
        left = Math.min(left, x);
        right = Math.max(right, x);
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
      }
    }
  }
  return right < 0 ? null : { left, top, width: right - left + 1, height: bottom - top + 1 };
}

// --- the browser ---------------------------------------------------------------
export const chromium = process.env.VL_CHROMIUM || '/usr/bin/chromium';
export const BROWSER_ARGS = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
export function launchBrowser(extraArgs = []) {
  return puppeteer.launch({ executablePath: chromium, headless: 'new', args: BROWSER_ARGS.concat(extraArgs) });
}

// --- checks --------------------------------------------------------------------
// One test script's checks: each prints ok or FAIL; run() calls the tests
// (one with --only), a test that throws is a failure, and the process exits
// non-zero when any check failed.
export function checker(label) {
  const failures = [];
  const check = (condition, what) => {
    console.log((condition ? '  ok   ' : '  FAIL ') + what);
    if (!condition) failures.push(what);
    return Boolean(condition);
  };
  async function run(tests, only, call) {
    if (only && !(only in tests)) check(false, `no test named ${only} (${Object.keys(tests).join(', ')})`);
    for (const [name, test] of Object.entries(tests)) {
      if (only && only !== name) continue;
      console.log(`${label}: ${name}`);
      try {
        await call(test);
      } catch (error) {
        check(false, `${name}: ${error.message}`);
      }
    }
  }
  function finish() {
    if (failures.length > 0) {
      console.log(`${label}: ${failures.length} failed`);
      process.exit(1);
    }
    console.log(`${label}: passed`);
  }
  return { check, run, finish, failures };
}
