// Downloads tavrin.data and tavrin.wasm itself, so that progress shows and a failed or cut-off
// download is named instead of leaving "Chargement…" for ever, and compiles the program; later,
// the game's package, tavrin-game.data, the same way.
(function (boot) {
  'use strict';
  var FILES = ['tavrin.data', 'tavrin.wasm'];  // what the title screen waits for
  var GAME_FILES = 'tavrin-game.data';
  var NBSP = boot.NBSP;
  var NNBSP = boot.NNBSP;
  var downloads = {};      // file name -> its bytes, or the compiled program: kept for a retry

  // A download that went wrong, with the file's name and the reason, in the player's words.
  function DownloadError(file, why) {
    this.file = file;
    this.why = why;
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1).replace('.', ',') + NBSP + 'Mo';
  }

  var progress = {};
  var progressShownAt = -Infinity;
  function showProgress(file, loaded, total) {
    // The game's package comes while the title screen is up: the page is not loading any more.
    if (FILES.indexOf(file) < 0) return;
    progress[file] = { loaded: loaded, total: total };
    // Ten updates a second read as progress; from the offline copy, where the files come at
    // once, more would only repaint the page (see Module.setStatus in status.js).
    var now = performance.now();
    if (now - progressShownAt < 100) return;
    progressShownAt = now;
    var sumLoaded = 0;
    var sumTotal = 0;
    var known = true;
    FILES.forEach(function (name) {
      var p = progress[name];
      if (!p || !p.total) { known = false; return; }
      sumLoaded += p.loaded;
      sumTotal += p.total;
    });
    if (!known) {
      sumLoaded = 0;
      FILES.forEach(function (name) { sumLoaded += progress[name] ? progress[name].loaded : 0; });
      Module.setStatus('Chargement… ' + megabytes(sumLoaded));
    } else {
      var percent = Math.min(100, Math.floor(100 * sumLoaded / sumTotal));
      Module.setStatus('Chargement… ' + percent + NNBSP + '% (' + megabytes(sumLoaded) + ' sur ' +
                       megabytes(sumTotal) + ')');
    }
  }

  // Fetches one file whole, or rejects with a DownloadError that says what went wrong.
  // `answered` sees the response first; what it returns, if anything, stands for the file, and
  // the body is left to it.
  function download(file, retrying, answered) {
    return fetch(file, { cache: retrying ? 'no-cache' : 'default' }).then(function (response) {
      if (!response.ok) {
        throw new DownloadError(file, 'le serveur répond ' + response.status +
                                (response.status === 404 ? ', fichier introuvable' : ''));
      }
      var taken = answered && answered(response);
      if (taken) return taken;
      // A compressed answer counts its compressed bytes: its length says nothing of the file's.
      var total = response.headers.get('Content-Encoding') ? 0
        : Number(response.headers.get('Content-Length')) || 0;
      if (!response.body) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [];
      var loaded = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) {
            if (total && loaded !== total) throw new DownloadError(file, 'téléchargement interrompu');
            var whole = new Uint8Array(loaded);
            var at = 0;
            chunks.forEach(function (chunk) { whole.set(chunk, at); at += chunk.length; });
            return whole.buffer;
          }
          chunks.push(part.value);
          loaded += part.value.length;
          showProgress(file, loaded, total);
          return next();
        }, function () {
          throw new DownloadError(file, 'téléchargement interrompu');
        });
      }
      return next();
    }, function (error) {
      if (error instanceof DownloadError) throw error;
      throw new DownloadError(file, 'pas de réponse du serveur, la connexion est peut-être coupée');
    });
  }

  // The program compiles as it arrives, and the browser keeps the compiled code for the next
  // visit; a server that does not call it application/wasm gets it compiled once whole.
  // Resolves with the compiled program.
  function downloadProgram(retrying) {
    var file = 'tavrin.wasm';
    var streaming = typeof WebAssembly.compileStreaming === 'function';
    // From the offline copy the files come at once, with no progress worth showing: the
    // response goes to the compiler alone, as reading it in the page as well would only slow
    // such a visit. A copy the compiler refuses is read whole.
    var alone = streaming && 'serviceWorker' in navigator &&
      Boolean(navigator.serviceWorker.controller);
    var compiling = null;
    return download(file, retrying, function (response) {
      if (!streaming) return null;
      compiling = WebAssembly.compileStreaming(alone ? response : response.clone());
      compiling.catch(function () {});
      return alone && compiling.catch(function () {
        compiling = null;
        return download(file, retrying);
      });
    }).then(function (got) {
      if (got instanceof WebAssembly.Module) return got;
      return (compiling || Promise.reject()).catch(function () {
        return WebAssembly.compile(got);
      });
    }).then(function (compiled) {
      performance.mark('tavrin-wasm-compiled');
      return compiled;
    }, function (error) {
      if (error instanceof DownloadError) throw error;
      // A truncated or damaged program fails here, by name.
      throw new DownloadError(file, 'fichier abîmé ou incomplet');
    });
  }

  boot.DownloadError = DownloadError;

  // Resolves with { 'tavrin.data': its bytes, 'tavrin.wasm': the compiled program }, or rejects
  // with a DownloadError. A retry fetches again only what is missing, past the HTTP cache.
  boot.downloadAll = function (retrying) {
    return Promise.all(FILES.map(function (file) {
      if (downloads[file]) return downloads[file];
      var got = file === 'tavrin.wasm' ? downloadProgram(retrying) : download(file, retrying);
      return got.then(function (kept) {
        downloads[file] = kept;
        return kept;
      });
    })).then(function () {
      return downloads;
    });
  };

  // Resolves once the game's package is downloaded, or rejects with a DownloadError. It is kept
  // with the others: Module.getPreloadedPackage finds it there by name.
  boot.downloadGameFiles = function (retrying) {
    if (downloads[GAME_FILES]) return Promise.resolve(downloads[GAME_FILES]);
    return download(GAME_FILES, retrying).then(function (kept) {
      downloads[GAME_FILES] = kept;
      return kept;
    });
  };

  // A file found wrong after its download: the next try fetches it again.
  boot.forget = function (file) { delete downloads[file]; };
})(tavrinBoot);
