// A game in progress outlives the page: the program hands over each snapshot of it
// (src/shell/web/keep.cpp), which goes into the page's storage in one synchronous write, whole,
// and again as the page is hidden, frozen or left, so that the game the player left last is the
// one the next start brings back.
(function () {
  'use strict';
  // One game for each copy of the game: another folder of the same site keeps its own.
  var key = 'tavrin game ' + new URL('.', location.href).pathname;
  var storage = null;
  try {
    storage = window.localStorage;
  } catch (error) {
    // Storage switched off: the game plays on, without a way back.
  }
  var last = null;  // this page's game as last handed over, until it ends
  var refused = false;
  var persistenceAsked = false;

  function write() {
    if (last === null || storage === null) return;
    try {
      storage.setItem(key, last);
    } catch (error) {
      // Full, or refused in a private window: the game plays on, without a way back.
      if (!refused) console.warn('Tavrin: this browser does not keep the game in progress: ' + error.name);
      refused = true;
    }
  }

  function stored() {
    try {
      return storage === null ? null : storage.getItem(key);
    } catch (error) {
      return null;
    }
  }

  function remove() {
    try {
      if (storage !== null) storage.removeItem(key);
    } catch (error) {
      // Nothing could be kept either.
    }
  }

  // Where the browser grants it without a question to the player: Chromium decides alone (and
  // grants an installed app), Safari too; Firefox would ask, so it is not asked.
  function askToPersist() {
    persistenceAsked = true;
    var manager = navigator.storage;
    if (!manager || !manager.persist || /\bFirefox\//.test(navigator.userAgent)) return;
    manager.persisted().then(function (persisted) {
      return persisted || manager.persist();
    }).catch(function () {});
  }

  Module.keptGame = {
    keep: function (text) {
      last = text;
      write();
      if (!persistenceAsked) askToPersist();
    },
    read: stored,
    // Only this page's own game: another tab may have kept its game since.
    forget: function () {
      if (last !== null && stored() === last) remove();
      last = null;
    },
    refuse: function (why) {
      console.warn('Tavrin: the game kept in this browser is not restored: ' + why);
      remove();
    },
  };

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') write();
  });
  window.addEventListener('pagehide', write);
  // Chromium freezes a hidden page before it may discard it.
  document.addEventListener('freeze', write);
})();
