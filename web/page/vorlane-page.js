// The page around the game: checks what the browser can do, turns the
// address's parameters into the game's options, keeps the settings folder in
// IndexedDB, sends the system back gesture to the game as its back key, and
// says in the page what went wrong when something does. The game itself is
// vorlane.js/.wasm; its content pack is content.js/.data.
'use strict';

(function () {
  const SETTINGS_FOLDER = '/data';
  const canvas = document.getElementById('canvas');
  const text = window.vorlaneTexts.get;
  const messageBox = document.getElementById('message');

  // --- messages -------------------------------------------------------------
  const page = {
    state: 'loading',  // loading, running, failed, ended (for tests and tools)
    scenes: [],  // {name, at}: each scene the game ran, at milliseconds since navigation
    frameCosts: [],  // main-thread milliseconds of the game's last browser frames
    setState(state) {
      page.state = state;
      document.body.dataset.state = state;
    },
    show(message) {
      messageBox.textContent = message;
      messageBox.hidden = false;
    },
    fail(message) {
      if (page.state === 'failed') return;  // the first reason is the one to read
      page.setState('failed');
      page.show(message);
    },
  };
  page.setState('loading');

  // --- what the browser lacks -----------------------------------------------
  function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return text('noWebAssembly');
    }
    const probe = document.createElement('canvas');
    if (!(probe.getContext('webgl') || probe.getContext('experimental-webgl'))) {
      return text('noWebGl');
    }
    return null;
  }

  // --- the address's parameters as the game's options -------------------------
  // ?stage=0:1&theme=corn&hints ... mirror the desktop program's --options.
  const FLAG_OPTIONS = ['hints', 'parental-gate', 'gentle', 'stats', 'demo'];
  const VALUE_OPTIONS = ['stage', 'scene', 'theme', 'autoplay', 'adjust', 'frames-per-tick'];
  function optionsFromAddress(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
      if (FLAG_OPTIONS.includes(name)) {
        if (!['0', 'false', 'off', 'no'].includes(value)) args.push('--' + name);
      } else if (VALUE_OPTIONS.includes(name)) {
        args.push('--' + name, value);
      } else {
        console.log('vorlane: the address parameter "' + name + '" means nothing to the game');
      }
    }
    // The layout is the window's at the launch, in CSS pixels; the game
    // draws at the device's pixel ratio.
    const [width, height] = window.vorlaneApp.launchSize(Math.max(1, Math.round(window.innerWidth)),
      Math.max(1, Math.round(window.innerHeight)));
    return ['--size', width + 'x' + height].concat(args);
  }

  // --- the settings folder in IndexedDB -----------------------------------
  // Every write closes its file; the folder is saved right after the task
  // that wrote it (so a write and its rename go together), and at once when
  // the page is hidden or goes away. A save is made whole within one task:
  // the folder read and one IndexedDB transaction given every change and
  // committed. A page closed right after still hands the browser the whole
  // change, and no file can go between being listed and being read (as it
  // could between the steps of IDBFS's own save, which waits for IndexedDB
  // in the middle).
  const storage = {
    ready: false,
    queued: false,  // a save asked for, to run after the current task
    pending: 0,  // transactions given to IndexedDB and not yet complete
    saved: new Map(),  // path -> modification time (ms) of what IndexedDB holds
    mount(FS, IDBFS, done) {
      FS.mkdir(SETTINGS_FOLDER);
      try {
        FS.mount(IDBFS, {}, SETTINGS_FOLDER);
      } catch (e) {
        console.log('vorlane: browser storage cannot be used (' + e + '); settings last until the page closes');
        done();
        return;
      }
      FS.syncfs(true, (error) => {
        storage.FS = FS;
        storage.IDBFS = IDBFS;
        storage.db = IDBFS.dbs[SETTINGS_FOLDER];
        const listed = error ? null : storage.listing();
        if (error || !listed || !storage.db) {
          console.log('vorlane: browser storage refused (' + (error || 'no database') +
            '); settings last until the page closes');
        } else {
          // As read, so as IndexedDB holds it.
          storage.saved = listed;
          storage.ready = true;
          storage.watch(FS);
        }
        done();
      });
    },
    // path -> modification time of everything in the folder now, or null.
    listing() {
      let listed = null;
      storage.IDBFS.getLocalSet({ mountpoint: SETTINGS_FOLDER }, (error, local) => {
        if (error) {
          console.log('vorlane: the settings folder cannot be read (' + error + ')');
          return;
        }
        listed = new Map(Object.entries(local.entries).map(([path, entry]) => [path, entry.timestamp.getTime()]));
      });
      return listed;
    },
    watch(FS) {
      const inFolder = (path) => typeof path === 'string' && path.startsWith(SETTINGS_FOLDER + '/');
      const close = FS.close;
      FS.close = function (stream) {
        const result = close.apply(this, arguments);
        if (stream && inFolder(stream.path) && (stream.flags & 3) !== 0) storage.save();
        return result;
      };
      for (const name of ['rename', 'unlink']) {
        const original = FS[name];
        FS[name] = function (path, to) {
          const result = original.apply(this, arguments);
          if (inFolder(path) || inFolder(to)) storage.save();
          return result;
        };
      }
    },
    save() {
      if (!storage.ready || storage.queued) return;
      storage.queued = true;
      Promise.resolve().then(() => {
        storage.queued = false;
        storage.write();
      });
    },
    // Gives IndexedDB what changed since the last save, in one transaction.
    write() {
      if (!storage.ready) return;
      const now = storage.listing();
      if (!now) return;
      const puts = [...now.keys()].filter((path) => storage.saved.get(path) !== now.get(path)).sort();
      const removes = [...storage.saved.keys()].filter((path) => !now.has(path)).sort().reverse();
      if (puts.length + removes.length === 0) return;
      let transaction = null;
      try {
        transaction = storage.db.transaction([storage.IDBFS.DB_STORE_NAME], 'readwrite');
        const store = transaction.objectStore(storage.IDBFS.DB_STORE_NAME);
        // Folders before their files, files removed before their folders.
        for (const path of puts) {
          storage.IDBFS.loadLocalEntry(path, (error, entry) => {
            if (error) throw error;
            store.put(entry, path);
          });
        }
        for (const path of removes) store.delete(path);
      } catch (e) {
        console.log('vorlane: the settings could not be saved (' + e + ')');
        try {
          if (transaction) transaction.abort();
        } catch {}
        return;  // what changed stays to save next time
      }
      storage.saved = now;
      ++storage.pending;
      transaction.oncomplete = () => --storage.pending;
      transaction.onabort = () => {
        --storage.pending;
        console.log('vorlane: the settings could not be saved (' + transaction.error + ')');
        // The next save gives these again.
        for (const path of puts) storage.saved.delete(path);
        for (const path of removes) storage.saved.set(path, -1);
      };
      // Handed over now rather than when this task ends: the page may not
      // see another.
      if (transaction.commit) transaction.commit();
    },
  };
  window.addEventListener('pagehide', () => storage.write());
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') storage.write();
  });

  // --- the system back gesture as the game's back key ------------------------
  // One extra history entry holds the page; going back from it reaches the
  // game instead of leaving. Made on the first gesture: browsers pass over
  // entries made without one.
  const backKey = {
    armed: false,
    arm() {
      if (backKey.armed || page.state !== 'running') return;
      backKey.armed = true;
      history.pushState({ vorlane: 'game' }, '');
    },
    onPopState() {
      if (!backKey.armed || page.state !== 'running') return;
      history.pushState({ vorlane: 'game' }, '');
      Module._vl_web_back();
    },
    release() {
      backKey.armed = false;
    },
  };
  window.addEventListener('popstate', backKey.onPopState);
  for (const type of ['pointerdown', 'touchstart', 'keydown']) {
    window.addEventListener(type, backKey.arm, { capture: true, passive: true });
  }

  // --- failures ----------------------------------------------------------------
  window.addEventListener('error', (event) => {
    const what = event.message || String(event.error || 'unknown error');
    if (/NetworkError|content\.data|: [0-9]{3}|Not Found/i.test(what)) {
      page.fail(text('contentNotDownloaded'));
    } else {
      page.fail(text('stopped', what));
    }
  });

  function loadScript(src) {
    const script = document.createElement('script');
    script.src = src;
    script.async = false;  // in order: the content package, then the game
    script.onerror = () => page.fail(text('fileNotDownloaded', src));
    document.body.appendChild(script);
  }

  // --- start --------------------------------------------------------------------
  const missing = missingFeature();
  if (missing) {
    page.fail(missing);
    return;
  }

  const Module = {
    canvas,
    arguments: [],
    setStatus: (text) => window.vorlaneApp.status(text),
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),  // the game's log, not failures
    preRun: [
      () => window.vorlaneApp.setLanguage(Module.ENV),
      () => {
        Module.addRunDependency('settings folder');
        storage.mount(Module.FS, Module.IDBFS, () => Module.removeRunDependency('settings folder'));
      },
    ],
    onRuntimeInitialized() {
      page.setState('starting');
      Module.callMain(optionsFromAddress(location.search));
    },
    onAbort(what) {
      if (/fetch|NetworkError|: [0-9]{3}/i.test(String(what))) {
        page.fail(text('gameNotDownloaded'));
        return;
      }
      page.fail(text('notStartedReload', what));
    },
    vlFrameCost(ms) {
      if (page.frameCosts.length >= 36000) page.frameCosts.splice(0, 6000);
      page.frameCosts.push(ms);
    },
    // Messages from the game (WebMain.cpp).
    vlPage(event, detail) {
      if (event === 'scene') {
        // C++ type names, e.g. "11TitlesScene".
        page.scenes.push({ name: detail.replace(/^[0-9]+/, ''), at: performance.now() });
      } else if (event === 'started') {
        page.setState('running');
        window.vorlaneApp.started();
      } else if (event === 'failed') {
        page.fail(text('notStarted', detail));
      } else if (event === 'ended') {
        page.setState('ended');
        window.vorlaneApp.ended();
        backKey.release();
        storage.save();
        page.show(text('goodbye'));
      }
    },
  };
  window.Module = Module;
  window.vorlanePage = page;
  // Whether a save of the settings folder is under way (for tests and tools).
  page.isSaving = () => storage.queued || storage.pending > 0;
  loadScript('content.js');
  loadScript('vorlane.js');
})();
