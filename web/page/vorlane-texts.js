// The page's own texts (loading bar, turn-the-phone picture, messages, the
// privacy note) in the browser's language, chosen as the game chooses its
// own: the language part of navigator.languages[0] ("zh" of "zh-CN"), and
// English where there is no row for it. Loaded first by the page and by the
// privacy note; apply() fills the elements that name a text (data-text, or
// data-text-label for an aria-label) and shows only the [data-language]
// parts in the chosen language.
'use strict';

(function () {
  // English first: the fallback, also for a text another row lacks.
  const ROWS = {
    en: {
      lang: 'en',
      loading: 'Loading {0} of {1} MB',
      turn: 'Turn me sideways to play!',
      turnLabel: 'Turn the phone on its side to play',
      privacyLink: 'Privacy: nothing leaves this device',
      privacyTitle: 'Vorlane: privacy',
      noWebAssembly: 'This browser cannot run Vorlane: it has no WebAssembly. Please open the page in a current browser.',
      noWebGl: 'This browser cannot draw Vorlane: WebGL is switched off or not available.',
      contentNotDownloaded: 'The game\'s pictures and sounds could not be downloaded. Check the connection and reload the page.',
      fileNotDownloaded: 'The game could not be downloaded ({0}). Check the connection and reload the page.',
      gameNotDownloaded: 'The game could not be downloaded. Check the connection and reload the page.',
      stopped: 'Vorlane stopped with an error: {0}',
      notStartedReload: 'Vorlane could not start: {0}. Reload the page to try again.',
      notStarted: 'Vorlane could not start: {0}.',
      goodbye: 'Goodbye! Reload the page to play again.',
    },
    zh: {
      lang: 'zh-Hans',
      loading: '正在加载 {0} / {1} MB',
      turn: '把我横过来玩吧！',
      turnLabel: '把手机横过来就可以玩了',
      privacyLink: '隐私：所有数据都留在这台设备上',
      privacyTitle: 'Vorlane：隐私',
      noWebAssembly: '这个浏览器无法运行 Vorlane：它不支持 WebAssembly。请用较新的浏览器打开此页面。',
      noWebGl: '这个浏览器无法显示 Vorlane：WebGL 已关闭或不可用。',
      contentNotDownloaded: '游戏的图片和声音无法下载。请检查网络连接，然后重新加载页面。',
      fileNotDownloaded: '游戏无法下载（{0}）。请检查网络连接，然后重新加载页面。',
      gameNotDownloaded: '游戏无法下载。请检查网络连接，然后重新加载页面。',
      stopped: 'Vorlane 因出错而停止：{0}',
      notStartedReload: 'Vorlane 无法启动：{0}。请重新加载页面再试一次。',
      notStarted: 'Vorlane 无法启动：{0}。',
      goodbye: '再见！重新加载页面就可以再玩。',
    },
  };

  const wanted = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  // A language tag ("zh-CN", "fr"), or '' for anything else.
  const locale = /^[A-Za-z]{2,3}([-_][A-Za-z0-9]+)*$/.test(wanted) ? wanted : '';
  const asked = locale.split(/[-_]/)[0].toLowerCase();
  const language = Object.prototype.hasOwnProperty.call(ROWS, asked) ? asked : 'en';
  const row = ROWS[language];

  const texts = {
    locale,  // what the game is given as its locale ('' for the system's)
    language,  // the row: 'en' or 'zh'
    // The text `id` with {0}, {1}, ... replaced by the arguments.
    get(id, ...args) {
      const text = row[id] !== undefined ? row[id] : ROWS.en[id];
      return text.replace(/\{(\d)\}/g, (_, i) => String(args[Number(i)]));
    },
    apply(doc) {
      doc.documentElement.lang = row.lang;
      for (const element of doc.querySelectorAll('[data-text]')) element.textContent = texts.get(element.dataset.text);
      for (const element of doc.querySelectorAll('[data-text-label]')) {
        element.setAttribute('aria-label', texts.get(element.dataset.textLabel));
      }
      for (const element of doc.querySelectorAll('[data-language]')) {
        element.hidden = element.dataset.language !== language;
      }
    },
  };

  texts.apply(document);
  window.vorlaneTexts = texts;
})();
