// The browser build answered by real touches (DevTools touch events, no
// mouse) in a stage of each mode, and the page's own message, never a blank
// page, when the browser lacks WebGL or WebAssembly or a download fails.
// Exits non-zero when a check failed.
//   node touch-and-failures.mjs [SITE_DIR] [--shots DIR] [--only touch|failures]
import path from 'node:path';
import { checker, launchBrowser as launch, parseOptions, serveSite, sleep } from './support.mjs';

const { siteDir, shotsDir, only } = parseOptions();
const { check, run, finish } = checker('touch and failures test');
const server = await serveSite(siteDir);
const base = server.base;

async function openPage(browser, query, { before } = {}) {
  // A context of its own: no service worker or cache of an earlier page.
  const context = await browser.createIncognitoBrowserContext();
  const page = await context.newPage();
  page.on('close', () => context.close().catch(() => {}));
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push('uncaught: ' + error.message));
  await page.setViewport({ width: 1024, height: 576, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  if (before) await before(page);
  await page.goto(base + query, { waitUntil: 'load' });
  return { page, errors };
}

// --- touches ----------------------------------------------------------------------
const probe = (page) => page.evaluate(() => {
  const text = Module.UTF8ToString(Module._vl_web_stage_probe());
  const state = JSON.parse(text);
  if (state) {
    // Frame pixels to the page's CSS pixels.
    const box = document.getElementById('canvas').getBoundingClientRect();
    state.gesture = state.gesture.map(([x, y]) =>
      [box.left + (x * box.width) / state.frame[0], box.top + (y * box.height) / state.frame[1]]);
  }
  return state;
});

// One finger down at the first point, through the others, up at the last.
async function touchGesture(session, points) {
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
function answeredRight(before, now) {
  if (!now || now.errors !== before.errors) return false;
  if (now.round !== before.round) return true;
  return [now.progress === 1, now.progress < before.progress, now.progress > before.progress][before.mode];
}

const tests = {
  async touch(browser) {
    for (const [mode, name] of [[0, 'spot the difference'], [1, 'connect the dots'], [2, 'shape sorting']]) {
      const { page, errors } = await openPage(browser, `/?stage=${mode}:0`);
      await page.bringToFront();
      const session = await page.target().createCDPSession();
      let before = null;
      for (const deadline = Date.now() + 90000; Date.now() < deadline; await sleep(200)) {
        const state = await page.evaluate(() => window.vorlanePage && window.vorlanePage.state === 'running')
          ? await probe(page) : null;
        if (state && state.gesture.length > 0) {
          before = state;
          break;
        }
      }
      check(before && before.mode === mode, `${name}: the stage's round takes answers (${JSON.stringify(before)})`);
      if (!before) {
        await page.close();
        continue;
      }
      await touchGesture(session, before.gesture);
      let now = null;
      for (const deadline = Date.now() + 15000; Date.now() < deadline && !answeredRight(before, now); await sleep(200)) {
        now = await probe(page);
      }
      check(answeredRight(before, now), `${name}: touches answer the round right (before ${JSON.stringify(
        { round: before.round, errors: before.errors, progress: before.progress })}, after ${JSON.stringify(
        now && { round: now.round, errors: now.errors, progress: now.progress })})`);
      check(errors.length === 0, `${name}: no console errors: ` + errors.join(' | '));
      await page.close();
    }
  },

  async failures(browser) {
    const cases = [
      ['no-webgl', ['--disable-webgl', '--disable-3d-apis'], null, /WebGL/],
      // V8's --noexpose_wasm does not reach this chromium's pages: the page
      // sees no WebAssembly object, as in a browser built without it.
      ['no-wasm', null, null, /WebAssembly/,
        (p) => p.evaluateOnNewDocument(() => { delete window.WebAssembly; })],
      ['no-game', null, /\/vorlane\.wasm$/, /download/i],
      ['no-content', null, /\/content\.data$/, /download/i],
    ];
    for (const [name, flags, missing, wanted, prepare] of cases) {
      const own = flags ? await launch(flags) : null;
      const { page } = await openPage(own || browser, '/', {
        before: async (p) => {
          if (prepare) await prepare(p);
          if (!missing) return;
          await p.setRequestInterception(true);
          p.on('request', (request) => {
            if (missing.test(new URL(request.url()).pathname)) {
              request.respond({ status: 404, contentType: 'text/plain', body: 'not found' });
            } else {
              request.continue();
            }
          });
        },
      });
      let text = '';
      try {
        await page.waitForFunction(() => document.body.dataset.state === 'failed', { timeout: 30000, polling: 100 });
        // Only what shows counts: the message, with nothing drawn over it.
        text = await page.$eval('#message', (m) => {
          const box = m.getBoundingClientRect();
          const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
          return !m.hidden && box.width > 0 && m.contains(top) ? m.textContent : '';
        });
      } catch {}
      const file = path.join(shotsDir, `failure-${name}.png`);
      await page.bringToFront();
      await page.screenshot({ path: file });
      check(wanted.test(text), `${name}: the page says what went wrong: "${text}" -> ${file}`);
      await page.close();
      if (own) await own.close();
    }
  },
};

const browser = await launch();
try {
  await run(tests, only, (test) => test(browser));
} finally {
  await browser.close();
  await server.close();
}
finish();
