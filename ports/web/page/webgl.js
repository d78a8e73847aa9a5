// Watches the WebGL context the program asks the canvas for: without one the program can only
// end at once, and its end must say why; with one, the canvas shows from the program's first draw,
// and what comes after the title screen (the game's package, the offline copy) after that draw.
(function (boot) {
  'use strict';

  // Watching what the canvas gives the program costs nothing, where a WebGL context of our own
  // to ask beforehand would hold up every visit.
  boot.watchForWebGL = function () {
    var webgl = null;  // not asked yet, then whether the canvas gave one
    var getContext = Module.canvas.getContext;
    Module.canvas.getContext = function (kind) {
      var context = getContext.apply(this, arguments);
      if (/webgl/.test(kind) && webgl !== true) webgl = Boolean(context);
      if (context && /webgl/.test(kind) && !this.classList.contains('drawn')) {
        showOnFirstDraw(this, context);
      }
      return context;
    };
    var ended = Module.onExit;
    Module.onExit = function (status) {
      if (webgl !== false) {
        if (ended) ended(status);
        return;
      }
      boot.fail('Ce navigateur ne peut pas dessiner le jeu' + boot.NBSP + ': WebGL n’y est pas disponible. ' +
                'Activez l’accélération graphique dans ses réglages, ou essayez un autre navigateur, ' +
                'puis rechargez la page.', 'Recharger', boot.reload);
    };
  };

  // Without a GPU to composite the page, the browser reads every changed WebGL canvas back to
  // show it, a new context counting as changed: with the canvas in sight, the program's wait for
  // its first frame would hold up that frame behind a readback of an empty picture. The canvas
  // stays out of sight (index.html) until the program first draws on it.
  function showOnFirstDraw(canvas, context) {
    var drawing = ['clear', 'drawArrays', 'drawElements'];
    drawing.forEach(function (name) {
      context[name] = function () {
        drawing.forEach(function (each) { delete context[each]; });
        canvas.classList.add('drawn');
        // Fires once the program's loop first waits, its first frame shown.
        setTimeout(boot.firstFrameDrawn, 0);
        return context[name].apply(context, arguments);
      };
    });
  }
})(tavrinBoot);
