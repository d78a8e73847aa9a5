// Starts the page once its pieces are in: the browser build's files are downloaded, then
// tavrin.js runs on them (program.js), and once the game's loop runs a worker keeps the build.
(function (boot) {
  'use strict';
  // When the page's scripts have all run: for bench/web_repeat_visit.mjs and the profiler.
  performance.mark('tavrin-boot');
  if (boot.openedFromDisk()) return;
  boot.restartOnNewBuild();
  boot.watchForWebGL();
  boot.load();
})(tavrinBoot);
