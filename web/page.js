// The page around the game: the command line from the address's query, the save folder in the
// browser's storage, the loading bar, and what a phone needs (full screen and landscape on the
// first tap, a notice while held upright, the back gesture as the game's back key).
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');

  // index.html?level=1&autoplay&seed=3 runs as --level 1 --autoplay --seed 3. Only the flags
  // that choose what to play are taken: the folders (assets, data, screenshot) stay the page's.
  const kFlags = ['level', 'rifle', 'autoplay', 'campaign', 'outpost', 'show-fps', 'seed',
                  'scene', 'frames', 'seconds', 'ads', 'fps-cap'];
  const args = ['--assets', '/data', '--data-dir', '/save'];
  for (const [name, value] of new URLSearchParams(location.search)) {
    if (!kFlags.includes(name)) {
      console.warn(`page: ignored the query parameter "${name}" (not a game flag here)`);
      continue;
    }
    args.push('--' + name);
    if (value !== '') args.push(value);
  }

  let notices = 0;
  function notice(text, seconds) {
    const n = $('notice');
    n.textContent = text;
    n.classList.add('shown');
    const mine = ++notices;
    setTimeout(() => { if (mine === notices) n.classList.remove('shown'); }, seconds * 1000);
  }

  // Saves are copied to IndexedDB one at a time; a save made meanwhile is copied after.
  let syncing = false, again = false;
  function syncSave() {
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn('save: cannot copy the save to the browser storage:', err);
      else console.log('save: stored in the browser');
      if (again) { again = false; syncSave(); }
    });
  }

  function mountSave() {
    const FS = Module.FS;
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    Module.addRunDependency('save');
    FS.syncfs(true, (err) => {
      if (err) console.warn('save: cannot read the browser storage; starting afresh:', err);
      Module.removeRunDependency('save');
    });
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then((granted) => {
        if (granted) return;
        console.warn('save: the browser did not grant persistent storage');
        notice('This browser may clear your progress when it runs short of space.', 8);
      }, () => {});
    }
  }

  // The video element of the first-run movie, over the canvas; touches go through to the game.
  let movie = null;
  function playMovie(path) {
    stopMovie();
    const data = Module.FS.readFile(path);
    const v = document.createElement('video');
    v.src = URL.createObjectURL(new Blob([data], { type: 'video/webm' }));
    v.muted = true;
    v.playsInline = true;
    v.setAttribute('playsinline', '');
    v.style.cssText = 'position:fixed;inset:0;width:100vw;height:100vh;object-fit:contain;' +
                      'background:#000;pointer-events:none;z-index:5';
    Module.movieEnded = false;
    v.onended = () => { Module.movieEnded = true; };
    v.onerror = () => { console.warn('movie: the browser cannot play', path); Module.movieEnded = true; };
    document.body.appendChild(v);
    v.play().catch(() => { Module.movieEnded = true; });
    movie = v;
    return 1;
  }
  function stopMovie() {
    if (!movie) return;
    URL.revokeObjectURL(movie.src);
    movie.remove();
    movie = null;
  }

  // Portrait on a phone: the notice covers the game and its frames stop until turned back.
  const portrait = matchMedia('(orientation: portrait) and (pointer: coarse)');
  let started = false;
  function applyOrientation() {
    const upright = portrait.matches || document.body.classList.contains('portrait-test');
    if (started) Module.ccall('tallgrass_pause', null, ['number'], [upright ? 1 : 0]);
  }
  portrait.addEventListener('change', applyOrientation);
  // Tests (and a desktop browser) can ask for the notice: tallgrassPortrait(true).
  window.tallgrassPortrait = (on) => {
    document.body.classList.toggle('portrait-test', on);
    applyOrientation();
  };

  // The first touch asks for full screen and, in it, for landscape (where the browser allows).
  function firstTouch(e) {
    if (e.pointerType !== 'touch') return;
    document.removeEventListener('pointerdown', firstTouch, true);
    const root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock &&
                    screen.orientation.lock('landscape'))
        .catch(() => {});
    }
  }
  document.addEventListener('pointerdown', firstTouch, true);

  // The back gesture stays on the page: it is the game's back key (as Escape is). A history
  // entry of our own is kept on top so that going back never leaves the game by accident.
  history.replaceState({ tallgrass: 'base' }, '');
  history.pushState({ tallgrass: 'game' }, '');
  window.addEventListener('popstate', () => {
    history.pushState({ tallgrass: 'game' }, '');
    if (started) Module.ccall('tallgrass_back', null, [], []);
  });

  window.Module = {
    canvas,
    arguments: args,
    preRun: [mountSave],
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
    setStatus: (text) => {
      // "Downloading data... (12345/67890)" while the data loads.
      const m = text.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
      if (m) $('progress').value = Number(m[1]) / Number(m[3]);
      if (text) $('status').textContent = text.replace(/\s*\(.*\)$/, '…');
    },
    onRuntimeInitialized: () => {
      $('loading').style.display = 'none';
      started = true;
      console.log('page: running ' + args.join(' '));
      setTimeout(applyOrientation, 0);
    },
    onAbort: (what) => {
      $('loading').style.display = 'flex';
      $('status').textContent = 'Tallgrass stopped: ' + what;
    },
    onGameExit: (code) => {
      console.log('page: the game ended with exit code ' + code);
      $('ended').style.display = 'flex';
      $('ended').onclick = () => location.reload();
    },
    syncSave, playMovie, stopMovie,
  };
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    notice('The graphics were lost; reload the page to go on.', 30);
  });
})();
