// The browser build answered by real touches (DevTools touch events, no
// mouse) in a stage of each mode, also after the window is resized, and the
// page's own message, never a blank page, when the browser lacks WebGL or
// WebAssembly or a download fails; the page's own texts in the browser's
// language.
// Exits non-zero when a check failed.
//   node touch-and-failures.mjs [SITE_DIR] [--shots DIR] [--only touch|resize|failures|languages]
import fs from 'node:fs';
import path from 'node:path';
import { answerByTouch, checker, decodePng, launchBrowser as launch, letterbox, litBox, parseOptions, serveSite, sleep,
  speakLanguages, stageProbe } from './support.mjs';

const { siteDir, shotsDir, only } = parseOptions();
const { check, run, finish } = checker('touch and failures test');
const server = await serveSite(siteDir);
const base = server.base;

async function openPage(browser, query, { before, viewport } = {}) {
  // A context of its own: no service worker or cache of an earlier page.
  const context = await browser.createIncognitoBrowserContext();
  const page = await context.newPage();
  page.on('close', () => context.close().catch(() => {}));
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push('uncaught: ' + error.message));
  await page.setViewport({ width: 1024, height: 576, deviceScaleFactor: 1, hasTouch: true, isMobile: true, ...viewport });
  if (before) await before(page);
  await page.goto(base + query, { waitUntil: 'load' });
  return { page, errors };
}

// Answers every request for a path matching `missing` with a 404.
async function refuse(page, missing) {
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (missing.test(new URL(request.url()).pathname)) {
      request.respond({ status: 404, contentType: 'text/plain', body: 'not found' });
    } else {
      request.continue();
    }
  });
}

// The text of the page's message once it failed, if it shows: the message,
// with nothing drawn over it; '' otherwise.
async function failureShown(page) {
  try {
    await page.waitForFunction(() => document.body.dataset.state === 'failed', { timeout: 30000, polling: 100 });
    return await page.$eval('#message', (m) => {
      const box = m.getBoundingClientRect();
      const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return !m.hidden && box.width > 0 && m.contains(top) ? m.textContent : '';
    });
  } catch {
    return '';
  }
}

// What shows of an element: its text where a finger at its middle reaches
// it, '' where it is hidden, off screen or under something else.
const reachable = (page, selector) => page.$eval(selector, (e) => {
  const box = e.getBoundingClientRect();
  const x = box.left + box.width / 2;
  const y = box.top + box.height / 2;
  const inside = box.width > 0 && x < window.innerWidth && y < window.innerHeight;
  return inside && e.contains(document.elementFromPoint(x, y)) ? e.textContent : '';
});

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

  // The window resized or turned after the launch, to landscape shapes from
  // 4:3 to 21:9 at several pixel ratios: the canvas fills the window at the
  // pixel ratio, the game keeps its shape in bars as on the desktop, and a
  // touch lands where the picture shows it.
  async resize(browser) {
    const cases = [
      // name, launched at, then at (CSS pixels, pixel ratio)
      ['4x3@2', [1280, 720, 1], [1024, 768, 2]],
      ['21x9@1', [1280, 720, 1], [2560, 1080, 1]],
      ['16x9@1.5-from-4x3', [1024, 768, 1], [1280, 720, 1.5]],
      ['16x10@2-from-a-phone', [844, 390, 3], [1280, 800, 2]],
      ['20x9@2.625', [1920, 1080, 1], [915, 412, 2.625]],
    ];
    for (const [name, [w0, h0, r0], [width, height, ratio]] of cases) {
      const { page, errors } = await openPage(browser, '/?stage=0:0',
        { viewport: { width: w0, height: h0, deviceScaleFactor: r0 } });
      await page.bringToFront();
      const session = await page.target().createCDPSession();
      let running = null;
      for (const deadline = Date.now() + 90000; !running && Date.now() < deadline; await sleep(200)) {
        running = await stageProbe(page);
      }
      if (!check(running, `${name}: the stage runs at ${w0}x${h0}@${r0}`)) {
        await page.close();
        continue;
      }
      await session.send('Emulation.setDeviceMetricsOverride',
        { width, height, deviceScaleFactor: ratio, mobile: true, screenOrientation: { type: 'landscapePrimary', angle: 90 } });
      // The canvas takes the new size in the game's next frames.
      const fills = () => page.evaluate(([w, h, r]) => {
        const canvas = document.getElementById('canvas');
        const box = canvas.getBoundingClientRect();
        return innerWidth === w && innerHeight === h && box.left === 0 && box.top === 0 && box.width === w &&
          box.height === h && Math.abs(canvas.width - w * r) <= 1 && Math.abs(canvas.height - h * r) <= 1;
      }, [width, height, ratio]);
      for (const deadline = Date.now() + 10000; !(await fills()) && Date.now() < deadline;) await sleep(100);
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const box = c.getBoundingClientRect();
        return `${c.width}x${c.height} pixels in ${box.width}x${box.height} at ${box.left},${box.top}`;
      });
      check(await fills(), `${name}: the canvas fills the ${width}x${height} window at ${ratio} pixels a pixel (${canvas})`);
      const frames = await page.evaluate(() => Module._vl_web_frames());
      await page.waitForFunction((f) => Module._vl_web_frames() > f + 10, { timeout: 30000, polling: 100 }, frames);

      // The picture: the frame's shape, as large as fits, centred, bars around.
      const state = await stageProbe(page);
      const file = path.join(shotsDir, `resize-${name}.png`);
      // Through the protocol: puppeteer's own screenshot clips to the viewport it set.
      const shot = Buffer.from((await session.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
      fs.writeFileSync(file, shot);
      const png = decodePng(shot);
      const want = letterbox(state.frame, { left: 0, top: 0, width: png.width, height: png.height });
      const drawn = litBox(png);
      const near = (a, b) => Math.abs(a - b) <= Math.max(2, 0.004 * Math.max(png.width, png.height));
      check(drawn && near(drawn.left, want.left) && near(drawn.top, want.top) && near(drawn.width, want.width) &&
        near(drawn.height, want.height), `${name}: the ${state.frame.join('x')} frame shows in ${JSON.stringify(drawn)
      } of the ${png.width}x${png.height} screen, as it fits: ${JSON.stringify(
        { left: Math.round(want.left), top: Math.round(want.top), width: Math.round(want.width),
          height: Math.round(want.height) })} -> ${file}`);

      // A touch where the round's answer shows answers it.
      const { before, now, right } = await answerByTouch(page, session, { waitMs: 30000 });
      const progressOf = (s) => s && { round: s.round, errors: s.errors, progress: s.progress };
      check(right, `${name}: a touch on the answer where it shows answers it (before ${
        JSON.stringify(progressOf(before))}, after ${JSON.stringify(progressOf(now))})`);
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
          if (missing) await refuse(p, missing);
        },
      });
      const text = await failureShown(page);
      const file = path.join(shotsDir, `failure-${name}.png`);
      await page.bringToFront();
      await page.screenshot({ path: file });
      check(wanted.test(text), `${name}: the page says what went wrong: "${text}" -> ${file}`);
      await page.close();
      if (own) await own.close();
    }
  },

  // The page's texts follow the first of the browser's languages, as the
  // game's do, and are English where the page has none in it: the document's
  // lang, the loading bar and the turn-the-phone picture of a first visit on
  // an upright phone (the privacy link still in reach), the privacy link
  // once the game runs, a failed download's message and the privacy note.
  async languages(browser) {
    const english = { lang: /^en$/, loading: /^Loading [0-9.]+ of [0-9.]+ MB$/, turn: /^Turn me sideways/,
      label: /^Turn the phone/, privacy: /^Privacy: /, failure: /could not be downloaded/, note: /keeps everything on this device/ };
    const chinese = { lang: /^zh-Hans$/, loading: /^正在加载 [0-9.]+ \/ [0-9.]+ MB$/, turn: /^把我横过来/,
      label: /^把手机横过来/, privacy: /^隐私：/, failure: /无法下载/, note: /都留在这台设备上/ };
    const cases = [['en-US', english], ['zh-CN', chinese], ['fr-FR', english], ['fr-FR,zh-CN', english]];
    const upright = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const turned = { ...upright, width: 844, height: 390 };
    for (const [locales, want] of cases) {
      const other = want === english ? chinese : english;
      const matches = (key, text) => want[key].test(text) && !other[key].test(text);
      const shot = (what) => path.join(shotsDir, `language-${locales.replace(',', '+')}-${what}.png`);
      const { page } = await openPage(browser, '/', {
        viewport: upright,
        before: async (p) => {
          await speakLanguages(p, locales);
          const session = await p.target().createCDPSession();
          await session.send('Network.emulateNetworkConditions',
            { offline: false, latency: 20, downloadThroughput: 1 << 20, uploadThroughput: 1 << 20 });
          p.unthrottle = () => session.send('Network.emulateNetworkConditions',
            { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
        },
      });
      const said = await page.evaluate(() => navigator.languages.join());
      if (!check(said === locales, `${locales}: the browser gives its languages as ${said}`)) {
        await page.close();
        continue;
      }
      await page.waitForFunction(() => window.vorlaneApp.loaded > 0, { timeout: 60000, polling: 50 });
      await page.screenshot({ path: shot('portrait') });
      const first = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        loading: document.getElementById('loading-text').textContent,
        turn: document.querySelector('#turn div').textContent,
        label: document.getElementById('turn').getAttribute('aria-label'),
      }));
      const link = await reachable(page, '#privacy-link');
      check(matches('lang', first.lang) && matches('loading', first.loading) && matches('turn', first.turn) &&
        matches('label', first.label) && matches('privacy', link),
      `${locales}: upright while loading: ${JSON.stringify({ ...first, link })} -> ${shot('portrait')}`);
      await page.setViewport(turned);
      await sleep(300);
      await page.screenshot({ path: shot('loading') });
      await page.unthrottle();
      await page.waitForFunction(() => window.vorlanePage.state === 'running', { timeout: 120000, polling: 100 });
      await page.setViewport(upright);
      await sleep(300);
      const running = await reachable(page, '#privacy-link');
      check(matches('privacy', running), `${locales}: upright with the game running, the privacy link is in reach: "${running}"`);
      await page.goto(base + '/privacy.html', { waitUntil: 'load' });
      const note = await page.evaluate(() => ({ lang: document.documentElement.lang, text: document.body.innerText }));
      check(matches('lang', note.lang) && matches('note', note.text),
        `${locales}: the privacy note (${note.lang}) reads "${note.text.slice(0, 60).replace(/\n/g, ' ')}..."`);
      await page.close();

      const failing = await openPage(browser, '/', {
        before: async (p) => {
          await speakLanguages(p, locales);
          await refuse(p, /\/content\.data$/);
        },
      });
      const text = await failureShown(failing.page);
      const lang = await failing.page.evaluate(() => document.documentElement.lang);
      await failing.page.screenshot({ path: shot('failure') });
      check(matches('failure', text) && matches('lang', lang), `${locales}: a failed download says so: "${text}" ` +
        `(${lang}) -> ${shot('failure')}`);
      await failing.page.close();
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
