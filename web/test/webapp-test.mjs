// The browser build as an installed, offline app, in Debian's chromium over
// the DevTools protocol: installability, the loading bar, offline play after
// one visit, a new build replacing the cached one whole, the page hidden and
// shown (shape sorting's bodies with it), portrait and a launch in it, and no
// request to any other origin. Exits non-zero when a
// check failed.
//   node webapp-test.mjs [SITE_DIR] [--shots DIR] [--only NAME]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import crypto from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { answerByTouch, checker, launchBrowser, parseOptions, serveSite, sleep } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { siteDir, shotsDir, only } = parseOptions();
const { check, run, finish } = checker('web app test');

// --- the builds: the one made, and a second with one file changed -------------
function listing(dir) {
  // name -> sha256 of every file, as the service worker was stamped with.
  const files = {};
  const walk = (sub) => {
    for (const entry of fs.readdirSync(path.join(dir, sub), { withFileTypes: true })) {
      const name = sub ? sub + '/' + entry.name : entry.name;
      if (entry.isDirectory()) walk(name);
      else if (name !== 'sw.js') files[name] = crypto.createHash('sha256').update(fs.readFileSync(path.join(dir, name))).digest('hex');
    }
  };
  walk('');
  return files;
}
const buildOf = (dir) => /const BUILD = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
const siteB = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlane-site-b-'));
fs.cpSync(siteDir, siteB, { recursive: true });
fs.appendFileSync(path.join(siteB, 'vorlane-app.css'), '\n/* second build */\n');
execFileSync('python3', [path.join(here, '../app/stamp_site.py'), siteB]);
const builds = { A: { dir: siteDir, id: buildOf(siteDir), files: listing(siteDir) },
  B: { dir: siteB, id: buildOf(siteB), files: listing(siteB) } };

// --- a static server whose files can be swapped or cut off ---------------------
const served = await serveSite(siteDir);
const base = served.base;

const browser = await launchBrowser();
const foreign = [];  // every request of the whole run to another origin
const pageErrors = [];
async function open(query, viewport = { width: 1024, height: 600 }, { before, context } = {}) {
  const page = await (context || browser).newPage();
  const log = [];
  page.on('console', (m) => {
    log.push(m.text());
    if (m.type() === 'error') pageErrors.push(m.text());
  });
  page.on('pageerror', (e) => pageErrors.push('uncaught: ' + e.message));
  page.on('request', (r) => {
    const url = r.url();
    if (!url.startsWith(base + '/') && !/^(data|blob):/.test(url)) foreign.push(url);
  });
  await page.setViewport({ deviceScaleFactor: 1, hasTouch: true, ...viewport });
  const cdp = await page.target().createCDPSession();
  if (before) await before(page, cdp);
  await page.goto(base + query, { waitUntil: 'load' });
  return { page, cdp, log };
}
const wait = (page, fn, arg, timeout = 120000) => page.waitForFunction(fn, { timeout, polling: 100 }, arg);
const running = (page) => wait(page, () => window.vorlanePage && window.vorlanePage.state === 'running');
const sceneRuns = (page, name) => wait(page, (n) => window.vorlanePage.scenes.some((s) => s.name.includes(n)), name);
const frames = (page) => page.evaluate(() => Module._vl_web_frames());

// --- the page out of sight and back, as the browser itself does it ---------------
// Another tab of the window brought to front, or the window minimised; a
// page behind another tab can then be frozen (Page.setWebLifecycleState), as
// a phone freezes a page in the background, and it resumes still hidden.
const browserSession = await browser.target().createCDPSession();
function sightOf(page, cdp) {
  let cover = null;  // the tab in front meanwhile
  const ways = {
    async tab() {
      ({ targetId: cover } = await browserSession.send('Target.createTarget', { url: 'about:blank', newWindow: false }));
      await browserSession.send('Target.activateTarget', { targetId: cover });
      return async () => {
        await page.bringToFront();
        await browserSession.send('Target.closeTarget', { targetId: cover });
      };
    },
    async window() {
      const { windowId } = await cdp.send('Browser.getWindowForTarget');
      const state = (windowState) => browserSession.send('Browser.setWindowBounds', { windowId, bounds: { windowState } });
      await state('minimized');
      return () => state('normal');
    },
  };
  const visibility = () => page.evaluate(() => document.visibilityState);
  return {
    // Hides the page the given way; resolves to the function that shows it again.
    async hide(way) {
      const show = await ways[way]();
      await wait(page, () => document.visibilityState === 'hidden', undefined, 10000);
      return async () => {
        await show();
        await wait(page, () => document.visibilityState === 'visible', undefined, 10000);
      };
    },
    freeze: () => cdp.send('Page.setWebLifecycleState', { state: 'frozen' }),
    resume: () => cdp.send('Page.setWebLifecycleState', { state: 'active' }),
    visibility,
  };
}

// Records the running stage's bodies ([id, x, y]) and the director's frame
// count at each of the browser's next `count` frames; the returned promise is
// kept in the page as window.bodyFrames until awaited.
const recordBodies = (page, count) => page.evaluate((n) => {
  window.bodyFrames = new Promise((resolve) => {
    const out = [];
    const step = () => {
      const state = JSON.parse(Module.UTF8ToString(Module._vl_web_stage_probe()));
      out.push({ frames: Module._vl_web_frames(), bodies: state ? state.bodies : [] });
      if (out.length < n) requestAnimationFrame(step);
      else resolve(out);
    };
    requestAnimationFrame(step);
  });
}, count);
const recordedBodies = (page) => page.evaluate(() => window.bodyFrames);
const bodiesNow = (page) => page.evaluate(() => {
  const state = JSON.parse(Module.UTF8ToString(Module._vl_web_stage_probe()));
  return { frames: Module._vl_web_frames(), bodies: state ? state.bodies : [] };
});
// The farthest any body of `a` that is still in `b` went between the two.
function farthest(a, b) {
  const at = new Map(a.bodies.map(([id, x, y]) => [id, [x, y]]));
  let most = 0;
  for (const [id, x, y] of b.bodies) {
    const p = at.get(id);
    if (p) most = Math.max(most, Math.hypot(x - p[0], y - p[1]));
  }
  return most;
}
// The most a body moved in one game frame over a recording.
function fastestPerFrame(recording) {
  let most = 0;
  for (let i = 1; i < recording.length; ++i) {
    const gone = recording[i].frames - recording[i - 1].frames;
    if (gone > 0) most = Math.max(most, farthest(recording[i - 1], recording[i]) / gone);
  }
  return most;
}

// The caches as the page sees them: name -> {file: sha256}.
async function cachedBuilds(page) {
  return page.evaluate(async () => {
    const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, '0')).join('');
    const out = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      out[name] = {};
      for (const request of await cache.keys()) {
        const body = await (await cache.match(request)).arrayBuffer();
        out[name][new URL(request.url).pathname.slice(1)] = hex(await crypto.subtle.digest('SHA-256', body));
      }
    }
    return out;
  });
}
// True when every cache holds exactly one whole build's files.
function cachesWhole(caches) {
  return Object.entries(caches).every(([name, files]) => {
    const build = Object.values(builds).find((b) => 'vorlane-' + b.id === name);
    return build && JSON.stringify(files, Object.keys(files).sort()) ===
      JSON.stringify(build.files, Object.keys(build.files).sort());
  });
}
const offlineReady = (page, id) => wait(page, async (want) => {
  const names = await caches.keys();
  return navigator.serviceWorker.controller !== null || names.includes('vorlane-' + want);
}, id);

const tests = {
  // The manifest and icons as Chromium's install check sees them.
  async install() {
    const { page, cdp } = await open('/');
    await running(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'installable: ' + JSON.stringify(installabilityErrors));
    const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
    for (const icon of manifest.icons) {
      const png = fs.readFileSync(path.join(siteDir, icon.src));
      const size = `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
      check(size === icon.sizes, `${icon.src} (${icon.purpose}) is ${size}, as the manifest says`);
    }
    check(manifest.orientation === 'landscape' && /fullscreen|standalone/.test(manifest.display),
      'landscape, full screen');
    const touch = await page.$eval('link[rel="apple-touch-icon"]', (l) => l.href);
    check((await (await fetch(touch)).arrayBuffer()).byteLength > 1000, 'the touch icon is served: ' + touch);
    await page.close();
  },

  // The first visit shows its progress in bytes; after it, the game starts
  // and plays with no network at all.
  async offline() {
    const { page, cdp } = await open('/?stage=0:0', undefined, { before: (p, c) =>
      c.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 4 << 20,
        uploadThroughput: 1 << 20 }) });
    await wait(page, () => window.vorlaneApp.loaded > 0 && window.vorlaneApp.loaded < window.vorlaneApp.total);
    const file = path.join(shotsDir, 'webapp-loading.png');
    await page.screenshot({ path: file });
    const bar = await page.$eval('#loading-text', (e) => e.textContent);
    check(/Loading [0-9.]+ of [0-9.]+ MB/.test(bar), `the loading bar counts the bytes: "${bar}" -> ${file}`);
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1,
      uploadThroughput: -1 });
    await running(page);
    await offlineReady(page, builds.A.id);
    await wait(page, async (want) => (await (await caches.open('vorlane-' + want.id)).keys()).length === want.length,
      { length: Object.keys(builds.A.files).length, id: builds.A.id }).catch(() => {});
    const kept = await cachedBuilds(page);
    check(cachesWhole(kept) && Object.keys(kept).join() === 'vorlane-' + builds.A.id,
      'after one visit the whole build is kept: ' + Object.keys(kept).join());

    served.offline = true;
    served.requests = [];
    await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1,
      uploadThroughput: -1 });
    await page.goto(base + '/?stage=0:0', { waitUntil: 'load' });
    await sceneRuns(page, 'Stage');
    const before = await frames(page);
    await sleep(1500);
    check((await frames(page)) > before && served.requests.length === 0,
      `offline, a reload starts the game and a stage plays (${served.requests.length} requests reached the site)`);
    served.offline = false;
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1,
      uploadThroughput: -1 });
    await page.close();
  },

  // A second build served in place replaces the kept one whole, on a later
  // visit; a half-deployed one is refused and the kept one plays on.
  async update() {
    // Half deployed: the new worker, the old files.
    served.override = { 'sw.js': path.join(siteB, 'sw.js') };
    let { page } = await open('/');
    await running(page);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update().catch(() => {})));
    await sleep(3000);
    let kept = await cachedBuilds(page);
    check(cachesWhole(kept) && Object.keys(kept).join() === 'vorlane-' + builds.A.id,
      'a half-deployed build is not kept; the old one stays whole: ' + Object.keys(kept).join());
    await page.close();

    served.override = {};
    served.root = siteB;
    ({ page } = await open('/'));
    await running(page);
    const firstCss = await page.evaluate(() => fetch('vorlane-app.css').then((r) => r.text()));
    check(!firstCss.includes('second build'), 'the visit that finds the new build still runs the old one whole');
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update().catch(() => {})));
    await wait(page, async (id) => (await caches.keys()).join() === 'vorlane-' + id, builds.B.id, 60000).catch(() => {});
    await page.close();

    ({ page } = await open('/'));
    await running(page);
    const css = await page.evaluate(() => fetch('vorlane-app.css').then((r) => r.text()));
    kept = await cachedBuilds(page);
    check(css.includes('second build') && cachesWhole(kept) && Object.keys(kept).join() === 'vorlane-' + builds.B.id,
      'a later visit runs the new build, kept whole, the old cache gone: ' + Object.keys(kept).join());
    served.root = siteDir;
    await page.close();
  },

  // Hidden and shown through the browser's own switches: no frames while
  // hidden, the sound paused and back, a muted game stays silent; a frozen
  // page that resumes still hidden stays in the background until shown.
  async lifecycle() {
    // The home scene plays the music.
    const { page, cdp, log } = await open('/?scene=home');
    await running(page);
    await sceneRuns(page, 'MainScene');
    await wait(page, () => (Module._vl_web_sound(-1) & 1) === 1, undefined, 30000).catch(() => {});
    const sight = sightOf(page, cdp);
    const analyticsEvents = (p) => p.evaluate(() => {
      try {
        return new TextDecoder().decode(Module.FS.readFile('/data/analytics_events.txt'));
      } catch {
        return '';
      }
    });
    const sound = () => page.evaluate(() => Module._vl_web_sound(-1));
    const told = () => page.evaluate(() => window.vorlaneApp.log.slice(-1)[0]);
    const eventsBefore = await analyticsEvents(page);
    const cases = [
      { way: 'tab', frozen: false, muted: false },
      { way: 'tab', frozen: false, muted: true },
      { way: 'tab', frozen: true, muted: false },
      { way: 'tab', frozen: true, muted: true },
      { way: 'window', frozen: false, muted: false },
    ];
    for (const c of cases) {
      const what = `${c.way === 'tab' ? 'another tab in front' : 'window minimised'}${c.frozen ? ', frozen' : ''}, ` +
        (c.muted ? 'muted' : 'with sound');
      await page.evaluate((m) => Module._vl_web_sound(m ? 1 : 0), c.muted);
      const soundBefore = await sound();
      const show = await sight.hide(c.way);
      const hiddenAt = await frames(page);
      const soundHidden = await sound();
      if (c.frozen) await sight.freeze();
      await sleep(1000);
      if (c.frozen) {
        await sight.resume();
        check((await sight.visibility()) === 'hidden' && (await told()) === 'background' && (await sound() & 1) === 0,
          `${what}: resumed but still hidden, the game stays in the background`);
      }
      const hiddenLater = await frames(page);
      await show();
      await sleep(1000);
      const shownLater = await frames(page);
      const soundShown = await sound();
      check(hiddenLater === hiddenAt && shownLater > hiddenLater,
        `${what}: no frames while hidden (${hiddenAt} -> ${hiddenLater}), frames again when shown (${shownLater})`);
      check((soundHidden & 1) === 0, `${what}: nothing plays while hidden (${soundBefore} -> ${soundHidden})`);
      check(c.muted ? soundBefore === 2 && soundShown === 2 : soundBefore === 1 && soundShown === 1,
        `${what}: shown again, the sound is as it was (${soundBefore} -> ${soundShown})`);
    }
    // Once each way out and back: the canvas's own focus and visibility
    // events, which come with the page's, tell the game nothing more.
    const toldGame = log.filter((l) => /shell: (background|foreground)/.test(l));
    check(toldGame.join() === cases.map(() => 'shell: background,shell: foreground').join(),
      'the game was told each time, once: ' + toldGame.map((l) => l.replace('shell: ', '')).join());
    // The analytics stand-in keeps its events in the page's own storage
    // (which earlier pages of this browser wrote to as well).
    const events = (await analyticsEvents(page)).slice(eventsBefore.length);
    const count = (name) => (events.match(new RegExp(name, 'g')) || []).length;
    check(count('applicationDidEnterBackground') === cases.length &&
      count('applicationWillEnterForeground') === cases.length,
      `analytics heard of each, kept in the local storage only (${count('applicationDidEnterBackground')} away, ` +
      `${count('applicationWillEnterForeground')} back)`);
    await page.close();
  },

  // Shape sorting's bodies across a hide, a freeze and a show: where they
  // were while away, no jump on coming back (the time away is no game time),
  // then moving on.
  async bodies() {
    const { page, cdp } = await open('/?stage=2:0');
    await running(page);
    const sight = sightOf(page, cdp);
    // Until the round's elements float and move.
    let before = [];
    for (const deadline = Date.now() + 60000; Date.now() < deadline;) {
      await recordBodies(page, 20);
      before = await recordedBodies(page);
      if (before[0].bodies.length > 0 && fastestPerFrame(before) > 0) break;
    }
    const step = fastestPerFrame(before);
    check(step > 0, `the round's bodies move (${before[0].bodies.length} bodies, up to ${step.toFixed(3)} a frame)`);
    const show = await sight.hide('tab');
    const away = await bodiesNow(page);
    await sight.freeze();
    await sleep(2000);
    await sight.resume();
    const resumed = await bodiesNow(page);
    check(resumed.frames === away.frames && resumed.bodies.length === away.bodies.length &&
      farthest(away, resumed) === 0, `hidden and frozen, the ${away.bodies.length} bodies stay where they were`);
    await recordBodies(page, 30);
    await show();
    const after = await recordedBodies(page);
    const first = after.find((r) => r.frames > away.frames);
    const kept = first && away.bodies.every(([id]) => first.bodies.some(([other]) => other === id));
    const jump = first ? farthest(away, first) / (first.frames - away.frames) : Infinity;
    check(kept && jump <= step * 1.5 + 1e-3, `shown again, the bodies go on from where they were: ${jump.toFixed(3)} ` +
      `a frame in the first frames back, up to ${step.toFixed(3)} before hiding`);
    const last = after[after.length - 1];
    check(farthest(away, last) > 0, `and then move on (${farthest(away, last).toFixed(2)} in ${last.frames - away.frames} frames)`);
    await page.close();
  },

  // Portrait shows the picture and holds the game; turned back, it goes on.
  async portrait() {
    const landscape = { width: 844, height: 390, isMobile: true, deviceScaleFactor: 2, hasTouch: true };
    const portrait = { ...landscape, width: 390, height: 844 };
    const { page } = await open('/?stage=1:0', landscape);
    await running(page);
    await sceneRuns(page, 'Stage');
    await page.setViewport(portrait);
    await sleep(500);
    const file = path.join(shotsDir, 'webapp-portrait.png');
    await page.screenshot({ path: file });
    const shown = await page.$eval('#turn', (e) => getComputedStyle(e).display !== 'none');
    const f1 = await frames(page);
    await sleep(1000);
    check(shown && (await frames(page)) === f1, `in portrait the turn-the-phone picture shows, the game holds -> ${file}`);
    const scenes = await page.evaluate(() => window.vorlanePage.scenes.length);
    await page.setViewport(landscape);
    await sleep(1500);
    const file2 = path.join(shotsDir, 'webapp-turned.png');
    await page.screenshot({ path: file2 });
    const hidden = await page.$eval('#turn', (e) => getComputedStyle(e).display === 'none');
    check(hidden && (await frames(page)) > f1 && (await page.evaluate(() => window.vorlanePage.scenes.length)) === scenes,
      `turned back, the same scene goes on -> ${file2}`);
    await page.close();
  },

  // Launched in portrait, on a first visit and on one from the offline copy:
  // the turn-the-phone picture and a game held, laid out for landscape; turned,
  // the game starts and a round answers a touch.
  async portraitLaunch() {
    const context = await browser.createIncognitoBrowserContext();
    const cases = [
      { visit: 'first visit', phone: { width: 390, height: 844 } },
      { visit: 'cached visit', phone: { width: 360, height: 740 } },
    ];
    for (const c of cases) {
      const phone = { ...c.phone, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
      const name = `${c.visit} in portrait (${c.phone.width}x${c.phone.height})`;
      served.requests = [];
      const { page, cdp } = await open('/?stage=0:0', { ...phone, isLandscape: false }, { context });
      await running(page);
      await sleep(500);
      const file = path.join(shotsDir, `webapp-launch-portrait-${c.phone.width}x${c.phone.height}.png`);
      await page.screenshot({ path: file });
      const held = await page.evaluate(() => ({
        turn: getComputedStyle(document.getElementById('turn')).display !== 'none',
        canvas: getComputedStyle(document.getElementById('canvas')).visibility,
        told: window.vorlaneApp.log.join(),
        cached: navigator.serviceWorker.controller !== null,
      }));
      const f1 = await frames(page);
      await sleep(1000);
      const f2 = await frames(page);
      check(held.turn && held.canvas === 'hidden' && held.told === 'background' && f2 === f1,
        `${name}: the turn-the-phone picture shows, the game is held (${f1} -> ${f2} frames) -> ${file}`);
      if (c.visit === 'cached visit') {
        check(held.cached && !served.requests.some((r) => /vorlane\.wasm|content\.data/.test(r)),
          `${name}: the game and its content came from the offline copy`);
      }
      await page.setViewport({ ...phone, width: c.phone.height, height: c.phone.width, isLandscape: true });
      const { before, now, right } = await answerByTouch(page, cdp, { waitMs: 60000 });
      const file2 = path.join(shotsDir, `webapp-launch-turned-${c.phone.height}x${c.phone.width}.png`);
      await page.screenshot({ path: file2 });
      const turnGone = await page.$eval('#turn', (e) => getComputedStyle(e).display === 'none');
      // Laid out at the launch for the turned screen, not squeezed into the upright one.
      check(before && before.frame[0] > before.frame[1],
        `${name}: the game's frame is landscape (${before && before.frame.map(Math.round).join('x')})`);
      check(turnGone && right, `${name}, turned: the game plays, a touch answers its round (${JSON.stringify(
        before && { round: before.round, progress: before.progress })} -> ${JSON.stringify(
        now && { round: now.round, progress: now.progress })}) -> ${file2}`);
      if (c.visit === 'first visit') {
        await wait(page, async (want) => (await (await caches.open('vorlane-' + want.id)).keys()).length === want.length,
          { length: Object.keys(builds.A.files).length, id: builds.A.id }, 60000).catch(() => {});
      }
      await page.close();
    }
    await context.close();
  },

  // The result's share on a WeChat channel: the picture as a PNG file to the
  // share sheet where there is one (stubbed here, recording the call), a
  // download where there is none, nothing at all when cancelled.
  async share() {
    const browserSession = await browser.target().createCDPSession();
    const cases = [
      { name: 'share sheet', sheet: 'resolve', outcome: 'sent' },
      { name: 'share sheet cancelled', sheet: 'abort', outcome: null },
      { name: 'no share sheet', sheet: null, outcome: 'saved' },
      // The panel's text in the browser's language.
      { name: 'no share sheet, in Chinese', sheet: null, outcome: 'saved', locale: 'zh-CN' },
    ];
    for (const c of cases) {
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlane-downloads-'));
      await browserSession.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      const { page, log } = await open('/?scene=end:3:share:1&frames-per-tick=8', undefined, { before: (p) =>
        Promise.all([
          c.locale ? p.evaluateOnNewDocument((locale) => {
            Object.defineProperty(Navigator.prototype, 'languages', { get: () => [locale] });
            Object.defineProperty(Navigator.prototype, 'language', { get: () => locale });
          }, c.locale) : null,
          p.evaluateOnNewDocument((sheet) => {
            window.shared = [];
            if (!sheet) {
              delete Navigator.prototype.share;
              delete Navigator.prototype.canShare;
              return;
            }
            navigator.canShare = (data) => Boolean(data);
            navigator.share = async (data) => {
              const file = data.files && data.files[0];
              const head = file ? Array.from(new Uint8Array(await file.slice(0, 8).arrayBuffer())) : [];
              window.shared.push({ type: file && file.type, name: file && file.name, size: file ? file.size : 0,
                head, text: data.text });
              if (sheet === 'abort') throw new DOMException('cancelled', 'AbortError');
            };
          }, c.sheet)]) });
      await running(page);
      const ended = () => log.some((l) => /share outcome:|share not made/.test(l));
      for (const deadline = Date.now() + 60000; !ended() && Date.now() < deadline;) await sleep(200);
      await sleep(600);  // the panel shows the outcome
      const file = path.join(shotsDir, `webapp-share-${c.name.replace(/ /g, '-')}.png`);
      await page.screenshot({ path: file });
      const shared = await page.evaluate(() => window.shared);
      const outcome = (log.find((l) => /share outcome:/.test(l)) || '').replace(/.*channel 1 /, '') || null;
      check(outcome === c.outcome, `${c.name}: the outcome is ${c.outcome} (${outcome}) -> ${file}`);
      if (c.sheet) {
        const png = shared[0] && shared[0].head.join() === '137,80,78,71,13,10,26,10';
        check(shared.length === 1 && shared[0].type === 'image/png' && png && shared[0].size > 1000,
          `${c.name}: navigator.share got one PNG file: ` + JSON.stringify(shared.map((s) => ({ ...s, head: undefined }))));
      } else {
        for (const deadline = Date.now() + 10000; !fs.existsSync(path.join(downloads, 'vorlane.png')) &&
          Date.now() < deadline;) await sleep(200);
        const got = fs.existsSync(path.join(downloads, 'vorlane.png')) ? fs.readFileSync(path.join(downloads, 'vorlane.png')) : Buffer.alloc(0);
        check(got.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10])),
          `${c.name}: the picture is downloaded as a PNG (${got.length} bytes)`);
      }
      if (c.sheet === 'abort') check(log.some((l) => /share not made \(AbortError\)/.test(l)), `${c.name}: logged`);
      await page.close();
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  },
};

try {
  await run(tests, only, (test) => test());
  check(foreign.length === 0, 'no request to any other origin in the whole run: ' + foreign.join(' '));
  check(pageErrors.length === 0, 'no console errors: ' + pageErrors.join(' | '));
} finally {
  await browser.close();
  await served.close();
  fs.rmSync(siteB, { recursive: true, force: true });
}
finish();
