// Fullscreen where the browser offers it. The button gives the keyboard back at once, or the
// space bar meant for the cards would press it again.
(function () {
  'use strict';
  var fullscreen = document.getElementById('fullscreen');
  var root = document.documentElement;
  // Safari before 16.4 has only the prefixed calls, which return nothing; an iPhone has neither,
  // or says it is not enabled.
  var enter = root.requestFullscreen || root.webkitRequestFullscreen;
  var leave = document.exitFullscreen || document.webkitExitFullscreen;
  function fullscreenElement() { return document.fullscreenElement || document.webkitFullscreenElement; }
  if (!enter || !(document.fullscreenEnabled || document.webkitFullscreenEnabled)) return;
  // An app installed to open full screen is full screen already: the button would do nothing
  // there. A page put full screen by this button matches too, and keeps its button to leave.
  var shownFull = matchMedia('(display-mode: fullscreen)');
  function update() {
    var inside = Boolean(fullscreenElement());
    var label = inside ? 'Quitter le plein écran' : 'Plein écran';
    fullscreen.hidden = shownFull.matches && !inside;
    if (fullscreen.textContent !== label) fullscreen.textContent = label;
  }
  update();
  // Safari before 14 has only the older call.
  if (shownFull.addEventListener) shownFull.addEventListener('change', update);
  else shownFull.addListener(update);
  document.addEventListener('fullscreenchange', update);
  document.addEventListener('webkitfullscreenchange', update);
  fullscreen.addEventListener('click', function () {
    fullscreen.blur();
    if (fullscreenElement()) {
      var left = leave.call(document);
      if (left && left.catch) left.catch(function () {});
      return;
    }
    var asked = enter.call(root);
    // Phones turn the game sideways in fullscreen where they can; elsewhere this just fails.
    if (asked && asked.then) {
      asked.then(function () {
        var orientation = screen.orientation;
        if (orientation && orientation.lock) return orientation.lock('landscape');
      }).catch(function () {});
    }
  });
})();
