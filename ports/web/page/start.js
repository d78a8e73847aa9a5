// Starts the page once its pieces are in and its texts painted: the browser build's files are
// downloaded, then tavrin.js runs on them (program.js), the game's package comes (cards.js), and
// then a worker keeps the build.
(function (boot) {
  'use strict';
  // When the page's scripts have all run: for bench/web_repeat_visit.mjs and the profiler.
  performance.mark('tavrin-boot');
  if (boot.openedFromDisk()) return;
  boot.restartOnNewBuild();
  boot.watchForWebGL();
  // The page's texts are painted before anything is downloaded: a download that ends before that
  // paint is one a slow phone is taken to wait for before it shows them (so Lighthouse's
  // simulation counts it), and on the loopback they all would. The paint is on the screen once
  // the browser says so (its first-contentful-paint entry), which may be frames after the first
  // animation frame; a browser that says nothing of paints has a task set from an animation
  // frame, which runs once that frame is painted, and one that says nothing within a second has
  // the downloads start anyway. A hidden page paints nothing, and would wait for no frame until
  // shown.
  var loading = false;
  function load() {
    if (loading) return;
    loading = true;
    boot.load();
  }
  var types = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes;
  if (document.visibilityState === 'hidden') {
    load();
  } else if (types && types.indexOf('paint') >= 0) {
    new PerformanceObserver(function (list) {
      if (list.getEntriesByName('first-contentful-paint').length) load();
    }).observe({ type: 'paint', buffered: true });
    setTimeout(load, 1000);
  } else {
    requestAnimationFrame(function () { setTimeout(load, 0); });
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') load();
  });
})(tavrinBoot);
