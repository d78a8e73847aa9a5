// The page's own pieces of the game: the right button belongs to the game, and the end of the
// program leaves a way back instead of a frozen canvas. Emscripten's Module starts here.
var Module = (function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  document.getElementById('restart').addEventListener('click', function () { location.reload(); });

  function showEnd() {
    document.getElementById('status').hidden = true;
    document.getElementById('end').hidden = false;
  }
  return {
    canvas: canvas,
    onExit: showEnd,
  };
})();
