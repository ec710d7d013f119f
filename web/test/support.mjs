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

// The browser's language list for one page, as a browser set to it gives
// it (navigator.languages, the Accept-Language header, Intl's default
// locale), from its next document on; `locales` is "fr-FR,zh-CN" or one.
// Holds while the returned session stays open.
export async function speakLanguages(page, locales) {
  const session = await page.target().createCDPSession();
  const userAgent = await page.browser().userAgent();
  await session.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage: locales });
  await session.send('Emulation.setLocaleOverride', { locale: locales.split(',')[0].replace('-', '_') });
  return session;
}

// --- the running round, as a finger meets it -----------------------------------
// Where the game's frame should show in a box of the page: as large as fits,
// its shape kept, centred (bars on the other sides), as on the desktop.
export function letterbox([frameWidth, frameHeight], box) {
  const scale = Math.min(box.width / frameWidth, box.height / frameHeight);
  const width = frameWidth * scale, height = frameHeight * scale;
  return { left: box.left + (box.width - width) / 2, top: box.top + (box.height - height) / 2, width, height, scale };
}

// The stage probe of the game (WebMain.cpp), its gesture in the page's CSS
// pixels through the letterbox of the canvas (the window may have changed
// shape since the launch); null outside a stage or before the game runs.
export async function stageProbe(page) {
  const { state, box } = await page.evaluate(() => {
    if (!window.vorlanePage || window.vorlanePage.state !== 'running') return { state: null };
    const { left, top, width, height } = document.getElementById('canvas').getBoundingClientRect();
    return { state: JSON.parse(Module.UTF8ToString(Module._vl_web_stage_probe())), box: { left, top, width, height } };
  });
  if (state) {
    const picture = letterbox(state.frame, box);
    state.gesture = state.gesture.map(([x, y]) => [picture.left + x * picture.scale, picture.top + y * picture.scale]);
  }
  return state;
}

// One finger down at the first point, through the others, up at the last.
export async function touchGesture(session, points) {
  const at = ([x, y]) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
  await sleep(120);
  for (let i = 1; i < points.length; ++i) {
    const [x0, y0] = points[i - 1];
    const [x1, y1] = points[i];
    for (let step = 1; step <= 12; ++step) {
      const t = step / 12;
      await session.send('Input.dispatchTouchEvent',
        { type: 'touchMove', touchPoints: at([x0 + (x1 - x0) * t, y0 + (y1 - y0) * t]) });
      await sleep(30);
    }
    await sleep(120);
  }
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Answered right: no new wrong answer, and the round moved on or recorded it.
export function answeredRight(before, now) {
  if (!now || now.errors !== before.errors) return false;
  if (now.round !== before.round) return true;
  return [now.progress === 1, now.progress < before.progress, now.progress > before.progress][before.mode];
}

// Waits for the round to take an answer, gives the right one by touch and
// waits for the round to take it: { before, now, right } (before is null
// when the round never took answers).
export async function answerByTouch(page, session, { waitMs = 90000 } = {}) {
  let before = null;
  for (const deadline = Date.now() + waitMs; Date.now() < deadline; await sleep(200)) {
    const state = await stageProbe(page);
    if (state && state.gesture.length > 0) {
      before = state;
      break;
    }
  }
  if (!before) return { before, now: null, right: false };
  await touchGesture(session, before.gesture);
  let now = null;
  for (const deadline = Date.now() + 15000; Date.now() < deadline && !answeredRight(before, now); await sleep(200)) {
    now = await stageProbe(page);
  }
  return { before, now, right: answeredRight(before, now) };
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
