// The page as an installed app: the offline copy (sw.js), the loading bar of
// a first visit, the page hidden or shown as the app's background and
// foreground, and the "turn the phone" picture in portrait. Loaded before
// vorlane-page.js, which calls the hooks in window.vorlaneApp.
'use strict';

(function () {
  const bar = document.getElementById('loading');
  const barFill = document.getElementById('loading-fill');
  const barText = document.getElementById('loading-text');
  const portraitQuery = window.matchMedia('(orientation: portrait)');

  const app = {
    running: false,
    background: false,  // what the game was last told
    frozen: false,  // between the browser's freeze and resume of the page
    gone: false,  // between pagehide and pageshow (kept in the back-forward cache)
    loaded: 0,  // bytes of the content pack known so far, of `total`
    total: 0,
    log: [],  // background/foreground as told to the game, for tests and tools

    // The game is landscape: launched in portrait, it takes the turned size.
    launchSize(width, height) {
      return width < height ? [height, width] : [width, height];
    },

    // The game's texts follow the browser's language, as the desktop's
    // follow the system's locale ("zh-CN" reads as the locale zh_CN), and
    // as the page's own do (vorlane-texts.js).
    setLanguage(ENV) {
      const locale = window.vorlaneTexts.locale;
      if (locale) ENV.LANGUAGE = locale.replace(/-/g, '_');
    },

    // The content package's progress ("Downloading data... (12/345)").
    status(text) {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (!m) return;
      app.loaded = Number(m[1]);
      app.total = Number(m[2]);
      const mb = (n) => (n / 1048576).toFixed(1);
      bar.hidden = false;
      barFill.style.width = (app.total > 0 ? (100 * app.loaded) / app.total : 0) + '%';
      barText.textContent = window.vorlaneTexts.get('loading', mb(app.loaded), mb(app.total));
    },

    started() {
      app.running = true;
      bar.hidden = true;
      app.update();
      offline.keep();
    },

    ended() {
      app.running = false;
    },

    // A share from the game: the picture (PNG bytes, or null for text
    // only) and the text to the system's share sheet where the browser can
    // share files; otherwise the picture is downloaded. A share the person
    // cancelled or the browser refused changes nothing.
    share(channel, picture, text) {
      const SAVED = 0, SENT = 1, NOT_AVAILABLE = 2, FAILED = 3;
      const report = (outcome) => Module._vl_web_share_outcome(channel, outcome);
      const file = picture && new File([picture], 'vorlane.png', { type: 'image/png' });
      const data = file ? { files: [file], text } : { text };
      const canShare = typeof navigator.share === 'function' &&
        (typeof navigator.canShare !== 'function' || navigator.canShare(data));
      if (canShare) {
        navigator.share(data).then(() => report(SENT), (error) => {
          if (error && (error.name === 'AbortError' || error.name === 'NotAllowedError')) {
            console.log('vorlane: share not made (' + error.name + ')');
          } else {
            console.log('vorlane: share failed (' + error + ')');
            report(FAILED);
          }
        });
      } else if (file) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(file);
        link.download = 'vorlane.png';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        console.log('vorlane: share downloaded as vorlane.png');
        report(SAVED);
      } else {
        report(NOT_AVAILABLE);
      }
    },

    // Hidden, frozen, left or held in portrait: the app is in the
    // background. A frozen page resumes still hidden, as a phone's does, and
    // comes back only when it is shown.
    update() {
      const portrait = portraitQuery.matches;
      document.body.classList.toggle('portrait', portrait);
      if (!app.running || !window.Module || !Module._vl_web_background) return;
      const away = document.visibilityState === 'hidden' || app.frozen || app.gone || portrait;
      if (away === app.background) return;
      app.background = away;
      app.log.push(away ? 'background' : 'foreground');
      Module._vl_web_background(away ? 1 : 0);
    },
  };

  const flag = (name, value) => () => {
    app[name] = value;
    app.update();
  };
  document.addEventListener('visibilitychange', app.update);
  document.addEventListener('freeze', flag('frozen', true));
  document.addEventListener('resume', flag('frozen', false));
  window.addEventListener('pagehide', flag('gone', true));
  window.addEventListener('pageshow', flag('gone', false));
  portraitQuery.addEventListener('change', app.update);
  app.update();

  // --- the offline copy ---------------------------------------------------------
  // Registered once the game runs, so that the page's own downloads come
  // first; a newer build waiting to take over does so only then, when this
  // page needs no more files.
  const offline = {
    keep() {
      if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
      navigator.serviceWorker.register('sw.js').then((registration) => {
        const takeOver = (worker) => {
          if (worker && worker.state === 'installed') worker.postMessage('take-over');
        };
        takeOver(registration.waiting);
        registration.addEventListener('updatefound', () => {
          const worker = registration.installing;
          if (worker) worker.addEventListener('statechange', () => takeOver(worker));
        });
      }, (error) => console.log('vorlane: the game is not kept for offline play (' + error + ')'));
    },
  };

  window.vorlaneApp = app;
})();
