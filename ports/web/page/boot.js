// Starts the browser build: checks what the browser must offer, downloads tavrin.data and
// tavrin.wasm itself (so that progress shows and a failed or cut-off download is named instead
// of leaving "Chargement…" for ever), then runs tavrin.js on them. Once the game's loop runs, a
// service worker keeps this build for offline play.
(function () {
  'use strict';
  performance.mark('tavrin-boot');

  var NNBSP = '\u202f';  // narrow no-break space, before ; ! ? and %
  var NBSP = '\u00a0';   // no-break space, before : and inside « »
  var FILES = ['tavrin.data', 'tavrin.wasm'];
  var status = document.getElementById('status');
  var booting = true;      // until the program runs: a file of another build must not get in
  var failed = false;
  var downloads = {};      // file name -> its bytes, or the compiled program: kept for a retry
  var wasmModule = null;
  var script = null;

  function quote(name) { return '«' + NBSP + name + NBSP + '»'; }

  // The one place that writes into the status line; a failure stays until its button is used.
  Module.setStatus = function (text) {
    if (failed) return;
    // Emscripten's own messages are English: only its progress and its start are worth showing.
    if (text === 'Running...') text = 'Démarrage…';
    else if (/^[A-Z][a-z]+\.\.\./.test(text)) text = 'Chargement…';
    // Every change repaints the page, and a repaint holds up the GPU the program is about to
    // ask for its context: the same text is not written twice.
    if (text === status.textContent && status.hidden === (text === '')) return;
    status.textContent = text;
    status.hidden = text === '';
  };

  // `text` is a string, or text and code in turn; no label, no button.
  function fail(text, label, action) {
    failed = true;
    status.textContent = '';
    status.hidden = false;
    status.setAttribute('role', 'alert');
    var message = document.createElement('span');
    message.className = 'failure';
    (Array.isArray(text) ? text : [text]).forEach(function (part, i) {
      var piece = document.createElement(i % 2 ? 'code' : 'span');
      piece.textContent = part;
      // A command stands on its own line, selected whole by one click.
      if (i % 2) piece.style.cssText = 'display: block; margin: 0.3em 0; user-select: all;';
      message.appendChild(piece);
    });
    status.appendChild(message);
    if (!label) return;
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.addEventListener('click', function () {
      status.setAttribute('role', 'status');
      failed = false;
      action();
    });
    status.appendChild(document.createTextNode(' '));
    status.appendChild(button);
  }

  function reload() { location.reload(); }

  // A download that went wrong, with the file's name and the reason, in the player's words.
  function DownloadError(file, why) {
    this.file = file;
    this.why = why;
  }

  // Before tavrin.js has run, a retry fetches again in place (the page may be offline: a reload
  // would lose it); after, only a reload starts the program afresh.
  function failDownload(error) {
    if (failed) return;  // already told, and more to the point
    var inPlace = script === null;
    fail('Le fichier ' + quote(error.file) + ' n’a pas pu être chargé (' + error.why + '). ' +
         'Vérifiez la connexion, puis réessayez' + NNBSP + '!', 'Réessayer', inPlace ? load : reload);
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1).replace('.', ',') + NBSP + 'Mo';
  }

  var progress = {};
  var progressShownAt = -Infinity;
  function showProgress(file, loaded, total) {
    progress[file] = { loaded: loaded, total: total };
    // Ten updates a second read as progress; from the offline copy, where the files come in a
    // few hundredths of a second, more would only repaint the page (see setStatus).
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
    // From the offline copy the files come in a few hundredths of a second, with no progress
    // worth showing: the response goes to the compiler alone. Read by the page as well, it would
    // cost such a visit a twentieth of a second. A copy the compiler refuses is read whole.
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
      wasmModule = compiled;
      return compiled;
    }, function (error) {
      if (error instanceof DownloadError) throw error;
      // A truncated or damaged program fails here, by name.
      throw new DownloadError(file, 'fichier abîmé ou incomplet');
    });
  }

  var attempts = 0;
  function load() {
    var retrying = attempts++ > 0;
    Module.setStatus('Chargement…');
    Promise.all(FILES.map(function (file) {
      if (downloads[file]) return downloads[file];
      var got = file === 'tavrin.wasm' ? downloadProgram(retrying) : download(file, retrying);
      return got.then(function (kept) {
        downloads[file] = kept;
        return kept;
      });
    })).then(function () {
      // Where the time goes, for bench/web_repeat_visit.mjs and the browser's profiler.
      performance.mark('tavrin-files');
      run();
    }, function (error) {
      if (error instanceof DownloadError) failDownload(error);
      else crash(error);
    });
  }

  function run() {
    Module.getPreloadedPackage = function (name, size) {
      var data = downloads['tavrin.data'];
      if (data.byteLength !== size) {
        // Another build's data: its offsets are not those written in tavrin.js.
        delete downloads['tavrin.data'];
        failDownload(new DownloadError('tavrin.data', 'il ne correspond pas à tavrin.js'));
        throw new Error('tavrin.data does not match tavrin.js');
      }
      return data;
    };
    Module.instantiateWasm = function (imports, receive) {
      WebAssembly.instantiate(wasmModule, imports).then(function (instance) {
        receive(instance, wasmModule);
      }, function () {
        failDownload(new DownloadError('tavrin.wasm', 'il ne correspond pas à tavrin.js'));
      });
      return {};
    };
    script = document.createElement('script');
    script.src = 'tavrin.js';
    script.onerror = function () {
      failDownload(new DownloadError('tavrin.js', 'le serveur ne l’a pas donné'));
    };
    document.body.appendChild(script);
  }

  function crash() {
    if (failed) return;
    fail('Le jeu s’est arrêté sur une erreur. Rechargez la page pour recommencer.', 'Recharger', reload);
  }

  Module.onAbort = crash;
  Module.onRuntimeInitialized = function () {
    performance.mark('tavrin-running');
    booting = false;
    Module.setStatus('');
    // The program runs on from here, in this task, until its loop first waits, about when it
    // shows its first frame: a timer set now fires only then, so that the worker's start and its
    // copy of the build do not compete with the program's own.
    setTimeout(keepForOffline, 0);
  };
  // A trap in the program, or an error in tavrin.js, ends the game: say so rather than freeze.
  window.addEventListener('error', function (event) {
    var error = event.error;
    var fromGame = /tavrin\.js$/.test(event.filename || '') ||
      (typeof WebAssembly.RuntimeError === 'function' && error instanceof WebAssembly.RuntimeError);
    if (!fromGame || failed) return;
    // How Emscripten unwinds at the program's normal end.
    if (error === 'unwind' || (error && error.name === 'ExitStatus')) return;
    crash();
  });

  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function () {
      // Offline play is a bonus: the game runs without it.
    });
  }

  // The program draws with WebGL; without it, it can only end at once, and its end must then say
  // why. Watching what the canvas gives it costs nothing, where a WebGL context of our own to
  // ask beforehand costs a visit a tenth of a second or more.
  function watchForWebGL() {
    var webgl = null;  // not asked yet, then whether the canvas gave one
    var getContext = Module.canvas.getContext;
    Module.canvas.getContext = function (kind) {
      var context = getContext.apply(this, arguments);
      if (/webgl/.test(kind) && webgl !== true) webgl = Boolean(context);
      if (context && /webgl/.test(kind)) showOnFirstDraw(this, context);
      return context;
    };
    var ended = Module.onExit;
    Module.onExit = function (status) {
      if (webgl !== false) {
        if (ended) ended(status);
        return;
      }
      fail('Ce navigateur ne peut pas dessiner le jeu' + NBSP + ': WebGL n’y est pas disponible. ' +
           'Activez l’accélération graphique dans ses réglages, ou essayez un autre navigateur, ' +
           'puis rechargez la page.', 'Recharger', reload);
    };
  }

  // Without a GPU to composite the page, the browser reads every changed WebGL canvas back to
  // show it, a new context counting as changed: with the canvas in sight, the program's wait for
  // its first frame would hold up that frame behind a readback of an empty picture, a tenth of a
  // second here. The canvas stays out of sight (index.html) until the program first draws on it.
  function showOnFirstDraw(canvas, context) {
    var drawing = ['clear', 'drawArrays', 'drawElements'];
    drawing.forEach(function (name) {
      context[name] = function () {
        drawing.forEach(function (each) { delete context[each]; });
        canvas.classList.add('drawn');
        return context[name].apply(context, arguments);
      };
    });
  }

  // A new build takes over as soon as it is kept whole (see sw.js): a page still loading must then
  // start again, wholly from it, or it would mix the two builds' files.
  function restartOnNewBuild() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (booting && navigator.serviceWorker.controller) location.reload();
    });
  }

  // The folder of this page as a path the player can type, on Windows as elsewhere.
  function pageFolder() {
    var path = decodeURIComponent(location.pathname.replace(/[^/]*$/, ''));
    if (/^\/[A-Za-z]:\//.test(path)) return path.slice(1).replace(/\//g, '\\').replace(/\\$/, '');
    return path.length > 1 ? path.replace(/\/$/, '') : path;
  }

  if (location.protocol === 'file:') {
    // The browser refuses a page's own files on file:, inside a handler that nothing reports.
    fail(['Le jeu doit être servi par un serveur web' + NBSP + ': ouvert depuis le disque, le ' +
          'navigateur refuse de charger ses fichiers. Dans un terminal, lancez' + NBSP + ': ',
          'python3 -m http.server --bind 127.0.0.1 --directory "' + pageFolder() + '"',
          ' puis ouvrez http://127.0.0.1:8000/ (LISEZMOI.txt, dans ce dossier, en dit plus).']);
  } else {
    restartOnNewBuild();
    watchForWebGL();
    load();
  }
})();
