// The page's own pieces of the game: the right button belongs to the game, the keys belong to
// the page's buttons when one has the focus, what the game says reaches a screen reader, and the
// end of the program leaves a way back instead of a frozen canvas. Emscripten's Module starts
// here.
var Module = (function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  document.getElementById('restart').addEventListener('click', function () { location.reload(); });

  // The game hears the keys on the whole window and keeps the browser from acting on them: Tab,
  // and every key while a button or link of the page has the focus, must not reach it, or the
  // keyboard could neither leave the game nor press those buttons.
  // WebKitGTK names Shift+Tab's key "Unidentified": its code still says Tab.
  function forThePage(event) {
    var focused = document.activeElement;
    return event.key === 'Tab' || event.code === 'Tab' ||
      (focused && focused !== document.body && focused !== canvas);
  }
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (forThePage(event)) event.stopImmediatePropagation();
    }, true);
  });

  var speech = document.getElementById('speech');
  function speak(text) {
    // A live region reads out changes only: the same words again need a difference.
    speech.textContent = text === speech.textContent ? text + '\u00a0' : text;
  }

  // Read on every turn of the title screen: the query follows the setting as the player changes it.
  var lessMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  // Still vignettes leave the title screen waiting for an event: a change of the setting is one.
  function wakeTheGame() {
    if (Module.giveWayEnd) Module.giveWayEnd();
  }
  if (lessMotion.addEventListener) lessMotion.addEventListener('change', wakeTheGame);
  else lessMotion.addListener(wakeTheGame);  // Safari before 14

  function showEnd() {
    document.getElementById('status').hidden = true;
    var end = document.getElementById('end');
    end.hidden = false;
    speak(end.querySelector('p').textContent);
    document.getElementById('restart').focus();
  }
  return {
    canvas: canvas,
    onExit: showEnd,
    speak: speak,
    motionReduced: function () { return lessMotion.matches; },
  };
})();
