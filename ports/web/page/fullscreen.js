// Fullscreen where the browser offers it. The button gives the keyboard back at once, or the
// space bar meant for the cards would press it again.
(function () {
  'use strict';
  var fullscreen = document.getElementById('fullscreen');
  var root = document.documentElement;
  var enter = root.requestFullscreen || root.webkitRequestFullscreen;
  var leave = document.exitFullscreen || document.webkitExitFullscreen;
  function fullscreenElement() { return document.fullscreenElement || document.webkitFullscreenElement; }
  if (!enter || !(document.fullscreenEnabled || document.webkitFullscreenEnabled)) return;
  fullscreen.hidden = false;
  fullscreen.addEventListener('click', function () {
    fullscreen.blur();
    if (fullscreenElement()) {
      leave.call(document);
      return;
    }
    var asked = enter.call(root);
    // Phones turn the game sideways in fullscreen where they can; elsewhere this just fails.
    if (asked && asked.then && screen.orientation && screen.orientation.lock) {
      asked.then(function () { return screen.orientation.lock('landscape'); }).catch(function () {});
    }
  });
  var relabel = function () {
    fullscreen.textContent = fullscreenElement() ? 'Quitter le plein écran' : 'Plein écran';
  };
  document.addEventListener('fullscreenchange', relabel);
  document.addEventListener('webkitfullscreenchange', relabel);
})();
