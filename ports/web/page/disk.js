// Opened from the disk (file:), the browser refuses the page its own files, inside a handler that
// nothing reports: the page says so instead, with the command that serves this folder.
(function (boot) {
  'use strict';

  // The folder of this page as a path the player can type, on Windows as elsewhere.
  function pageFolder() {
    var path = decodeURIComponent(location.pathname.replace(/[^/]*$/, ''));
    if (/^\/[A-Za-z]:\//.test(path)) return path.slice(1).replace(/\//g, '\\').replace(/\\$/, '');
    return path.length > 1 ? path.replace(/\/$/, '') : path;
  }

  // True, with the message shown, when the page comes from the disk.
  boot.openedFromDisk = function () {
    if (location.protocol === 'file:') {
      boot.fail(['Le jeu doit être servi par un serveur web' + boot.NBSP + ': ouvert depuis le disque, le ' +
                 'navigateur refuse de charger ses fichiers. Dans un terminal, lancez' + boot.NBSP + ': ',
                 'python3 -m http.server --bind 127.0.0.1 --directory "' + pageFolder() + '"',
                 ' puis ouvrez http://127.0.0.1:8000/ (LISEZMOI.txt, dans ce dossier, en dit plus).']);
      return true;
    }
    return false;
  };
})(tavrinBoot);
