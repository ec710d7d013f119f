// The browser build in a real browser: Debian's chromium, headless, WebGL
// through SwiftShader, driven over the DevTools protocol against the site
// served on 127.0.0.1. Exits non-zero when a check failed.
//   node browser-test.mjs [SITE_DIR] [--shots DIR] [--only NAME]
import fs from 'node:fs';
import path from 'node:path';
import { checker, decodePng, launchBrowser, parseOptions, pictureStats, serveSite } from './support.mjs';

const { siteDir, shotsDir, only } = parseOptions();
// Game frames per browser frame in the whole runs, so three runs fit in CI.
const FAST = 16;

// --- the browser --------------------------------------------------------------
const { check, run, finish } = checker('browser test');

// A page of the browser, or of one of its contexts.
async function openPage(owner, base, query, viewport = { width: 800, height: 450, deviceScaleFactor: 1 },
  { throttle = 1, before } = {}) {
  const page = await owner.newPage();
  const errors = [];
  const log = [];
  page.on('console', (message) => {
    const text = message.text();
    log.push(text);
    if (message.type() === 'error') errors.push(text);
  });
  page.on('pageerror', (error) => errors.push('uncaught: ' + error.message));
  await page.setViewport({ hasTouch: true, isMobile: false, ...viewport });
  if (throttle > 1) {
    const session = await page.target().createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  }
  if (before) await before(page);
  await page.goto(base + query, { waitUntil: 'load' });
  return { page, errors, log };
}

async function waitFor(page, fn, arg, timeout) {
  await page.waitForFunction(fn, { timeout, polling: 100 }, arg);
}
const sceneSeen = () => (wanted) =>
  window.vorlanePage && window.vorlanePage.scenes.some((s) => s.name.includes(wanted));
async function sceneAt(page, name, timeout) {
  await waitFor(page, sceneSeen(), name, timeout);
  return page.evaluate((wanted) => window.vorlanePage.scenes.find((s) => s.name.includes(wanted)).at, name);
}
// --- the tab's memory ------------------------------------------------------------
// The game's own figures (vl_web_memory: C++ heap, WebAssembly memory, what
// the renderer holds), the JS heap (Performance.getMetrics) and the page's
// renderer process as the system sees it (/proc: resident, proportional).
const MB = 1048576;
function procKb(pid, file, field) {
  try {
    const m = new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(fs.readFileSync(`/proc/${pid}/${file}`, 'utf8'));
    return m ? Number(m[1]) : 0;
  } catch {
    return 0;
  }
}
// The renderer that runs the game: of the browser's renderer processes, the
// one that used the most CPU since the last look (an idle spare uses none).
function rendererTracker(browserSession) {
  const cpu = new Map();
  return async () => {
    const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
    let busiest = null;
    for (const p of processInfo.filter((q) => q.type === 'renderer')) {
      const used = p.cpuTime - (cpu.get(p.id) ?? 0);
      cpu.set(p.id, p.cpuTime);
      if (!busiest || used > busiest.used) busiest = { pid: p.id, used };
    }
    return busiest && busiest.pid;
  };
}
async function memorySample(page, session, findRenderer) {
  const game = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._vl_web_memory())));
  const { metrics } = await session.send('Performance.getMetrics');
  const jsHeap = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
  const pid = await findRenderer();
  return { ...game, jsHeap, pid, rss: procKb(pid, 'status', 'VmRSS') * 1024,
    pss: procKb(pid, 'smaps_rollup', 'Pss') * 1024 };
}
// In the page: the game's figures at the end of each bot run, taken in the
// frame that prints the run's line, before the next run loads anything.
function recordRunEnds() {
  window.runEnds = [];
  const log = console.log;
  console.log = function (...args) {
    if (/^autoplay: .* finished after/.test(String(args[0]))) {
      window.runEnds.push(JSON.parse(Module.UTF8ToString(Module._vl_web_memory())));
    }
    return log.apply(this, args);
  };
}
const peakOf = (samples, key) => Math.max(...samples.map((s) => s[key]));

// Budgets for a page through three bot runs, from what they take (see
// docs/web.md): the WebAssembly memory (it starts at 64 MB and only grows),
// the C++ heap's footprint, the JS heap and the renderer's resident size.
const BUDGET_MB = { wasmMemory: 80, heapTaken: 64, jsHeap: 48, rss: 480 };
// How much the C++ heap in use at the mode choice may grow from the first
// run's end to the last's, and how much the smaller of the two steps between
// runs may be: a cache or a container's capacity may grow once, in either
// step, but what is kept every run shows in both (a few KB a run is what the
// stand-ins' call records take).
const RUN_TO_RUN_KB = { fromFirst: 256, smallerStep: 12 };
const RUNS_PER_PAGE = 3;

const tests = {
  // The title comes up, then home; the times to them, also on a 4x slower CPU.
  async title(browser, base, figures) {
    for (const throttle of [1, 4]) {
      const { page, errors } = await openPage(browser, base, '/', { width: 1280, height: 720, deviceScaleFactor: 1 },
        { throttle });
      const title = await sceneAt(page, 'TitlesScene', 120000);
      check(title > 0, `the title scene runs (CPU x${throttle}: after ${Math.round(title)} ms)`);
      figures[`title, CPU x${throttle} (ms)`] = Math.round(title);
      const { page: stagePage, errors: stageErrors } = await openPage(browser, base, '/?stage=0:0',
        { width: 1280, height: 720, deviceScaleFactor: 1 }, { throttle });
      const stage = await sceneAt(stagePage, 'Stage', 120000);
      figures[`first round, CPU x${throttle} (ms)`] = Math.round(stage);
      check(stage > 0, `a stage opened from the address runs (CPU x${throttle}: after ${Math.round(stage)} ms)`);
      check(errors.length + stageErrors.length === 0, 'no console errors: ' + errors.concat(stageErrors).join(' | '));
      await page.close();
      await stagePage.close();
    }
  },

  // Whole runs of each mode by the player bot, to the result and back, one
  // after another in one page: the tab's memory keeps to its budget and does
  // not grow from run to run.
  async runs(browser, base, figures) {
    const browserSession = await browser.target().createCDPSession();
    for (const mode of ['diff', 'line', 'sort']) {
      const started = Date.now();
      // A small window: the software rasteriser's time goes into the game's frames.
      const { page, errors, log } = await openPage(browser, base,
        `/?autoplay=${Array(RUNS_PER_PAGE).fill(mode).join(',')}&frames-per-tick=${FAST}`,
        { width: 640, height: 360, deviceScaleFactor: 1 }, { before: (p) => p.evaluateOnNewDocument(recordRunEnds) });
      const session = await page.target().createCDPSession();
      await session.send('Performance.enable');
      const findRenderer = rendererTracker(browserSession);
      const samples = [];
      const finished = () => log.filter((line) => /^autoplay: .* finished after/.test(line)).length;
      const ended = () => finished() === RUNS_PER_PAGE || log.some((line) => /^autoplay: .* gave up after/.test(line)) ||
        errors.length > 0;
      await waitFor(page, () => window.vorlanePage.state === 'running', null, 120000);
      for (const deadline = Date.now() + 900000 * RUNS_PER_PAGE; !ended() && Date.now() < deadline;) {
        samples.push(await memorySample(page, session, findRenderer));
        await new Promise((r) => setTimeout(r, 1000));
      }
      const atEnds = await page.evaluate(() => window.runEnds);
      const runsDone = log.filter((line) => /^autoplay: .* finished after/.test(line));
      const gaveUp = log.find((line) => /^autoplay: .* gave up after/.test(line));
      check(runsDone.length === RUNS_PER_PAGE && !gaveUp,
        `the bot plays ${RUNS_PER_PAGE} whole runs of ${mode} (${Math.round((Date.now() - started) / 1000)} s): ` +
        (runsDone.concat(gaveUp || []).join(' / ') || 'no end line'));
      const scenes = await page.evaluate(() => window.vorlanePage.scenes.map((s) => s.name));
      check(scenes.some((s) => /End/.test(s)) && scenes.lastIndexOf('ChooseScene') > scenes.findIndex((s) => /End/.test(s)),
        `${mode}: the run reaches the result and comes back to the mode choice (${scenes.join(' > ')})`);
      check(errors.length === 0, `${mode}: no console errors: ` + errors.join(' | '));

      const mb = (bytes) => (bytes / MB).toFixed(1);
      for (const [key, budget] of Object.entries(BUDGET_MB)) {
        const peak = samples.length > 0 ? peakOf(samples, key) : NaN;
        check(peak > 0 && peak <= budget * MB, `${mode}: peak ${key} ${mb(peak)} MB within ${budget} MB`);
        figures[`${mode}: peak ${key} over ${RUNS_PER_PAGE} runs (MB)`] = mb(peak);
      }
      figures[`${mode}: peak C++ heap in use, sampled (MB)`] = samples.length > 0 ? mb(peakOf(samples, 'heapInUse')) : '-';
      figures[`${mode}: peak renderer PSS (MB)`] = samples.length > 0 ? mb(peakOf(samples, 'pss')) : '-';
      figures[`${mode}: peak GPU textures (MB)`] = samples.length > 0 ? mb(peakOf(samples, 'textureBytes')) : '-';
      figures[`${mode}: at the mode choice after each run: heap in use / wasm memory / textures (MB)`] =
        atEnds.map((s) => `${mb(s.heapInUse)} / ${mb(s.wasmMemory)} / ${mb(s.textureBytes)}`).join(', ');
      if (atEnds.length === RUNS_PER_PAGE) {
        const first = atEnds[0];
        const last = atEnds[atEnds.length - 1];
        const kb = (bytes) => Math.round(bytes / 1024);
        const smallerStep = Math.min(atEnds[1].heapInUse - first.heapInUse, last.heapInUse - atEnds[1].heapInUse);
        check(last.heapInUse - first.heapInUse <= RUN_TO_RUN_KB.fromFirst * 1024 &&
          smallerStep <= RUN_TO_RUN_KB.smallerStep * 1024,
          `${mode}: the C++ heap in use does not grow from run to run (${atEnds.map((s) => kb(s.heapInUse)).join(
            ' -> ')} KB)`);
        check(last.wasmMemory === atEnds[1].wasmMemory,
          `${mode}: the WebAssembly memory stops growing after the first runs (${atEnds.map((s) => mb(s.wasmMemory)).join(
            ' -> ')} MB)`);
        check(last.textures === first.textures && last.textureBytes === first.textureBytes,
          `${mode}: the renderer holds the same textures after each run (${atEnds.map((s) =>
            `${s.textures}: ${mb(s.textureBytes)} MB`).join(' -> ')})`);
      }
      await page.close();
    }
  },

  // The theme chosen is stored in IndexedDB and read again after a reload.
  async theme(browser, base) {
    const { page, errors } = await openPage(browser, base, '/?theme=corn', { width: 1024, height: 768,
      deviceScaleFactor: 1 });
    await sceneAt(page, 'MainScene', 120000);
    await waitFor(page, () => !window.vorlanePage.isSaving(), null, 30000);
    await page.goto(base + '/', { waitUntil: 'load' });
    await sceneAt(page, 'TitlesScene', 120000);
    const stored = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/data/UserDefault.txt')));
    check(/GAME_THEME=corn/.test(stored) || /GAME_THEME=2/.test(stored),
      'the theme survives a reload: ' + JSON.stringify(stored.slice(0, 200)));
    check(errors.length === 0, 'no console errors: ' + errors.join(' | '));
    await page.close();
  },

  // A setting changed just before the tab goes is there when the page is
  // opened again: the tab closed by the browser at once, closing itself in
  // the same task, or navigated away in it.
  async closing(browser, base) {
    const storedTheme = () => {
      try {
        return /GAME_THEME=(\w+)/.exec(new TextDecoder().decode(Module.FS.readFile('/data/UserDefault.txt')))?.[1];
      } catch {
        return undefined;  // never saved
      }
    };
    const cases = [
      ['the browser closes the tab', 'corn', async (page) => {
        await page.evaluate(() => Module.ccall('vl_web_store_theme', 'number', ['string'], ['corn']));
        await (await browser.target().createCDPSession()).send('Target.closeTarget', { targetId: page.target()._targetId });
      }],
      ['the tab closes itself', 'biscuit', (page) => page.evaluate(() => {
        Module.ccall('vl_web_store_theme', 'number', ['string'], ['biscuit']);
        window.close();
      })],
      ['the tab goes to another page', 'corn', (page) => page.evaluate(() => {
        Module.ccall('vl_web_store_theme', 'number', ['string'], ['corn']);
        location.href = '/privacy.html';
      })],
    ];
    for (const [name, theme, leave] of cases) {
      // A context of its own: its storage starts empty.
      const context = await browser.createIncognitoBrowserContext();
      const opener = await context.newPage();
      await opener.goto(base + '/privacy.html');
      // Opened by a script, so that it may close itself.
      const [target] = await Promise.all([
        browser.waitForTarget((t) => t.opener() === opener.target()),
        opener.evaluate((url) => { window.open(url); }, base + '/?scene=home'),
      ]);
      const page = await target.page();
      const errors = [];
      page.on('pageerror', (error) => errors.push('uncaught: ' + error.message));
      await waitFor(page, () => window.vorlanePage && window.vorlanePage.state === 'running' &&
        !window.vorlanePage.isSaving(), null, 120000);
      const before = await page.evaluate(storedTheme);
      await leave(page);
      const { page: again, errors: againErrors } = await openPage(context, base, '/');
      await waitFor(again, () => window.vorlanePage && window.vorlanePage.state === 'running', null, 120000);
      const after = await again.evaluate(storedTheme);
      check(after === theme, `${name}: the theme set just before (${before || 'none'} -> ${theme}) is kept: ${after}`);
      check(errors.length + againErrors.length === 0, `${name}: no console errors: ` +
        errors.concat(againErrors).join(' | '));
      await context.close();
    }
  },

  // Storage refused (as in some private windows): the game plays on.
  async storage(browser, base) {
    const { page, errors, log } = await openPage(browser, base, '/', { width: 800, height: 600, deviceScaleFactor: 1 },
      { before: (p) => p.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { get() { throw new Error('refused'); } });
      }) });
    await sceneAt(page, 'TitlesScene', 120000);
    check(log.some((line) => /browser storage/.test(line)), 'refused storage is a logged line, the title still runs');
    check(errors.length === 0, 'no console errors: ' + errors.join(' | '));
    await page.close();
  },

  // Main-thread time of the game's frames at the normal pace: the home screen
  // and a stage of each mode.
  async frames(browser, base, figures) {
    for (const query of ['/', '/?stage=0:0', '/?stage=1:0', '/?stage=2:0']) {
      const { page, errors } = await openPage(browser, base, query, { width: 1280, height: 720, deviceScaleFactor: 1 });
      await sceneAt(page, query === '/' ? 'MainScene' : 'StageScene', 120000);
      // A stage's figures include its loading, the home screen's start at home.
      if (query === '/') await page.evaluate(() => { window.vorlanePage.frameCosts.length = 0; });
      await new Promise((r) => setTimeout(r, 10000));
      const costs = (await page.evaluate(() => window.vorlanePage.frameCosts.slice())).sort((a, b) => a - b);
      const at = (q) => costs[Math.min(costs.length - 1, Math.floor(q * costs.length))];
      const mean = costs.reduce((a, b) => a + b, 0) / costs.length;
      figures[`frame ms ${query}: mean / p99 / max over ${costs.length}`] =
        `${mean.toFixed(2)} / ${at(0.99).toFixed(2)} / ${costs[costs.length - 1].toFixed(2)}`;
      check(costs.length > 100 && at(0.99) < 50, `${query}: frames under 50 ms (p99 ${at(0.99).toFixed(1)} ms)`);
      check(errors.length === 0, `${query}: no console errors: ` + errors.join(' | '));
      await page.close();
    }
  },

  // Screens of three shapes: phone, tablet, desktop.
  // In a browser of its own: after the many pages of the tests before it, the
  // shared browser's software GPU process can lose its contexts and paint black.
  async screens(_shared, base) {
    const browser = await launchBrowser();
    try {
    for (const [name, viewport] of [
      ['phone-844x390@3', { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true }],
      ['tablet-1024x768@2', { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true }],
      ['desktop-1920x1080', { width: 1920, height: 1080, deviceScaleFactor: 1 }]]) {
      const { page, errors } = await openPage(browser, base, '/', viewport);
      await sceneAt(page, 'MainScene', 120000);
      await page.bringToFront();  // a tab in the background is not painted
      await new Promise((r) => setTimeout(r, 4000));  // the characters walk in
      const file = path.join(shotsDir, name + '.png');
      const png = await page.screenshot({ path: file });
      const stats = pictureStats(decodePng(png));
      check(stats.lit > 0.3 && stats.colours > 40,
        `${name}: the picture is drawn (${Math.round(stats.lit * 100)}% lit, ${stats.colours} colours) -> ${file}`);
      check(errors.length === 0, `${name}: no console errors: ` + errors.join(' | '));
      await page.close();
    }
    } finally {
      await browser.close();
    }
  },
};

const server = await serveSite(siteDir);
const browser = await launchBrowser();
const figures = {};
try {
  await run(tests, only, (test) => test(browser, server.base, figures));
} finally {
  await browser.close();
  await server.close();
}
for (const [what, value] of Object.entries(figures)) console.log(`  figure: ${what}: ${value}`);
finish();
