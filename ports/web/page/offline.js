// Offline play: once the game's package is in, a service worker (sw.js) keeps this build; and a new
// build that takes over while the page still loads makes it start again from the new one.
(function (boot) {
  'use strict';

  boot.keepForOffline = function () {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function () {
      // Offline play is a bonus: the game runs without it.
    });
  };

  // A new build takes over as soon as it is kept whole (see sw.js): a page still loading must
  // then start again, wholly from it, or it would mix the two builds' files.
  boot.restartOnNewBuild = function () {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (boot.booting() && navigator.serviceWorker.controller) location.reload();
    });
  };
})(tavrinBoot);
