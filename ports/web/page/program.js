// Runs tavrin.js on the downloaded files through Emscripten's hooks (Module), and turns what
// goes wrong from there on (a file of another build, an error, a trap) into a message.
(function (boot) {
  'use strict';
  var DownloadError = boot.DownloadError;
  var booting = true;      // until the program runs: a file of another build must not get in
  var script = null;

  // Before tavrin.js has run, a retry fetches again in place (the page may be offline: a reload
  // would lose it); after, only a reload starts the program afresh, unless `retry` does better.
  function failDownload(error, retry) {
    if (boot.failed()) return;  // already told, and more to the point
    var inPlace = script === null;
    boot.fail('Le fichier ' + boot.quote(error.file) + ' n’a pas pu être chargé (' + error.why + '). ' +
              'Vérifiez la connexion, puis réessayez' + boot.NNBSP + '!', 'Réessayer',
              retry || (inPlace ? load : boot.reload));
  }

  var attempts = 0;
  function load() {
    var retrying = attempts++ > 0;
    if (!retrying) {
      // tavrin.js runs once the others are in; asked for now, it comes with them.
      var preload = document.createElement('link');
      preload.rel = 'preload';
      preload.as = 'script';
      preload.href = 'tavrin.js';
      document.head.appendChild(preload);
    }
    Module.setStatus('Chargement…');
    boot.downloadAll(retrying).then(function (downloads) {
      // Where the time goes, for bench/web_repeat_visit.mjs and the browser's profiler.
      performance.mark('tavrin-files');
      run(downloads);
    }, function (error) {
      if (error instanceof DownloadError) failDownload(error);
      else crash(error);
    });
  }

  function run(downloads) {
    // Asked by tavrin.js as it starts, for tavrin.data, and by Module.loadGameFiles later, for
    // tavrin-game.data (cards.js), which tells that failure itself.
    Module.getPreloadedPackage = function (name, size) {
      var data = downloads[name];
      if (data.byteLength !== size) {
        // Another build's data: its offsets are not those written in tavrin.js.
        boot.forget(name);
        var error = new DownloadError(name, 'il ne correspond pas à tavrin.js');
        if (name !== 'tavrin.data') throw error;
        failDownload(error);
        throw new Error('tavrin.data does not match tavrin.js');
      }
      return data;
    };
    Module.instantiateWasm = function (imports, receive) {
      var program = downloads['tavrin.wasm'];
      WebAssembly.instantiate(program, imports).then(function (instance) {
        receive(instance, program);
      }, function () {
        failDownload(new DownloadError('tavrin.wasm', 'il ne correspond pas à tavrin.js'));
      });
      return {};
    };
    script = document.createElement('script');
    // WebKit keeps a script that failed and gives it again for the same address, even after a
    // reload: a retry asks for another (the server and the offline copy ignore the query).
    script.src = attempts > 1 ? 'tavrin.js?retry=' + attempts : 'tavrin.js';
    script.onerror = function () {
      // It never ran: the retry can load it in place.
      script.remove();
      script = null;
      failDownload(new DownloadError('tavrin.js', 'le serveur ne l’a pas donné'));
    };
    document.body.appendChild(script);
  }

  function crash() {
    if (boot.failed()) return;
    boot.fail('Le jeu s’est arrêté sur une erreur. Rechargez la page pour recommencer.', 'Recharger', boot.reload);
  }

  Module.onAbort = crash;
  Module.onRuntimeInitialized = function () {
    performance.mark('tavrin-running');
    booting = false;
    Module.setStatus('');
    // The game's package, and after it the worker that keeps the build, come once the first frame
    // is drawn (webgl.js), so that they do not compete with the program's start: its loads hand
    // the thread back as they go. A game that waits for the package before that asks for it
    // itself (cards.js).
  };
  // A trap in the program, or an error in tavrin.js, ends the game: say so rather than freeze.
  window.addEventListener('error', function (event) {
    var error = event.error;
    var fromGame = /tavrin\.js$/.test(event.filename || '') ||
      (typeof WebAssembly.RuntimeError === 'function' && error instanceof WebAssembly.RuntimeError);
    if (!fromGame || boot.failed()) return;
    // How Emscripten unwinds at the program's normal end.
    if (error === 'unwind' || (error && error.name === 'ExitStatus')) return;
    crash();
  });

  boot.firstFrameDrawn = function () {
    boot.fetchGameFiles().then(boot.keepForOffline);
  };
  boot.load = load;
  boot.failDownload = failDownload;
  boot.crash = crash;
  boot.booting = function () { return booting; };
})(tavrinBoot);
