// What the browser tests share: their command line, a static server for the
// site, Debian's chromium, and the checks and their summary.
//   node TEST.mjs [SITE_DIR] [--shots DIR] [--only NAME]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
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
