// The status line under the title: loading, progress and failures, each failure with its button.
// The loader's other pieces hang off `tavrinBoot`, which starts here.
var tavrinBoot = (function () {
  'use strict';
  var NNBSP = '\u202f';  // narrow no-break space, before ; ! ? and %
  var NBSP = '\u00a0';   // no-break space, before : and inside « »
  var status = document.getElementById('status');
  var failed = false;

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

  return {
    NNBSP: NNBSP,
    NBSP: NBSP,
    quote: function (name) { return '«' + NBSP + name + NBSP + '»'; },
    fail: fail,
    failed: function () { return failed; },
    reload: function () { location.reload(); },
  };
})();
