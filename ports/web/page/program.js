// Runs tavrin.js on the downloaded files through Emscripten's hooks (Module), and turns what
// goes wrong from there on (a file of another build, an error, a trap) into a message.
(function (boot) {
  'use strict';
  var DownloadError = boot.DownloadError;
  var booting = true;      // until the program runs: a file of another build must not get in
  var script = null;

  // Before tavrin.js has run, a retry fetches again in place (the page may be offline: a reload
  // would lose it); after, only a reload starts the program afresh.
  function failDownload(error) {
    if (boot.failed()) return;  // already told, and more to the point
    var inPlace = script === null;
    boot.fail('Le fichier ' + boot.quote(error.file) + ' n’a pas pu être chargé (' + error.why + '). ' +
              'Vérifiez la connexion, puis réessayez' + boot.NNBSP + '!', 'Réessayer', inPlace ? load : boot.reload);
  }

  var attempts = 0;
  function load() {
    var retrying = attempts++ > 0;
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
    Module.getPreloadedPackage = function (name, size) {
      var data = downloads['tavrin.data'];
      if (data.byteLength !== size) {
        // Another build's data: its offsets are not those written in tavrin.js.
        boot.forget('tavrin.data');
        failDownload(new DownloadError('tavrin.data', 'il ne correspond pas à tavrin.js'));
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
    // The worker that keeps the build starts once the first frame is drawn (webgl.js), so that
    // its start and its copy of the build do not compete with the program's own.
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

  boot.load = load;
  boot.booting = function () { return booting; };
})(tavrinBoot);
