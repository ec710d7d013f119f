// The browser build answered by real touches (DevTools touch events, no
// mouse) in a stage of each mode, and the page's own message, never a blank
// page, when the browser lacks WebGL or WebAssembly or a download fails.
// Exits non-zero when a check failed.
//   node touch-and-failures.mjs [SITE_DIR] [--shots DIR] [--only touch|failures]
import path from 'node:path';
import { answerByTouch, checker, launchBrowser as launch, parseOptions, serveSite, sleep } from './support.mjs';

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

const tests = {
  async touch(browser) {
    for (const [mode, name] of [[0, 'spot the difference'], [1, 'connect the dots'], [2, 'shape sorting']]) {
      const { page, errors } = await openPage(browser, `/?stage=${mode}:0`);
      await page.bringToFront();
      const session = await page.target().createCDPSession();
      const { before, now, right } = await answerByTouch(page, session);
      check(before && before.mode === mode, `${name}: the stage's round takes answers (${JSON.stringify(before)})`);
      if (!before) {
        await page.close();
        continue;
      }
      check(right, `${name}: touches answer the round right (before ${JSON.stringify(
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
