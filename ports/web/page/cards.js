// The game's package, tavrin-game.data (the cards' faces, the replay button): downloaded once the
// title screen's first frame is drawn, after every file the title screen needs, and put in the
// program's file system while the title screen is up. A game chosen before then waits for it
// (src/shell/web/gameFiles.cpp), the status line saying so; a failed download is told as the
// others are, and its retry fetches it again in place.
(function (boot) {
  'use strict';
  var WAITING = 'Chargement des cartes…';
  var arrived = false;
  var waiting = [];      // the program's wait, ended once the files are in
  var arrive;            // resolves `arrival`
  var arrival = new Promise(function (resolve) { arrive = resolve; });
  var attempts = 0;

  function fetchGameFiles() {
    var retrying = attempts++ > 0;
    // A retry is the player's own: it shows, as a wait does.
    if (retrying || waiting.length) Module.setStatus(WAITING);
    boot.downloadGameFiles(retrying).then(function () {
      // Emscripten's file packager's loader, in tavrin.js: it takes the bytes from
      // Module.getPreloadedPackage (program.js), and makes every file in this task.
      Module.loadGameFiles();
      arrived = true;
      performance.mark('tavrin-game-files');
      if (retrying || waiting.length) Module.setStatus('');
      waiting.splice(0).forEach(function (resume) { resume(); });
      arrive();
    }).catch(function (error) {
      if (error instanceof boot.DownloadError) boot.failDownload(error, fetchGameFiles);
      else boot.crash(error);
    });
  }

  // Resolves once the files are in, however many tries it takes.
  boot.fetchGameFiles = function () {
    if (attempts === 0) fetchGameFiles();
    return arrival;
  };

  Module.gameFiles = {
    arrived: function () { return arrived; },
    // A kept board waits for the package before its first frame, which would otherwise ask for it.
    arriving: function () {
      Module.setStatus(WAITING);
      var resumed = new Promise(function (resume) { waiting.push(resume); });
      boot.fetchGameFiles();
      return resumed;
    },
  };
})(tavrinBoot);
