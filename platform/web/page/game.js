// The page around the game: loading (progress bar, pictures, module and sound in
// parallel, the first frame as soon as its own pictures are decoded, a message
// without WebAssembly), the sound (platform/web/worklet_audio.h), the canvas at a render resolution
// of its own (platform/web/page/resolution.js) while the game works in device
// pixels, the fingers, mouse and keys, the phone's ways (safe area, landscape,
// fullscreen on the first tap, the back gesture, hidden pages), the offline
// worker, and window.bossfallRunScript(text).
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('game');
  const bar = $('progress-bar');
  const loading = $('loading');
  const touchDevice = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  const androidLike = /Android/i.test(navigator.userAgent);
  if (touchDevice) document.documentElement.classList.add('touch');
  let module = null;
  let drawer = null;
  let firstTapDone = false;
  let quitting = false;

  function fail(message) {
    $('loading-text').textContent = message;
    loading.classList.add('failed');
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('Bossfall needs a browser with WebAssembly. Please open it in a current Chrome, Firefox, Safari or Edge.');
    return;
  }

  // Progress: pictures and the module's data, then the first menu frame.
  const progress = { art: 0, data: 0, sound: 0, ready: 0 };
  function showProgress() {
    const share = 0.4 * progress.art + 0.4 * progress.data + 0.1 * progress.sound + 0.1 * progress.ready;
    bar.style.width = Math.round(share * 100) + '%';
  }

  // The game's screen is the page in device pixels; the canvas's backing store is the page at
  // the render ratio (the canvas is scaled by CSS). The safe area is read from CSS.
  const safeProbe = $('safe-area');
  const resolution = new BossfallResolution({
    deviceRatio: window.devicePixelRatio || 1,
    param: new URLSearchParams(location.search).get('dpr'),
  });
  const screenSize = { width: 1, height: 1 }; // the game's, in device pixels
  function fitCanvas() {
    const ratio = resolution.ratio;
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    if (drawer) drawer.setScale(w / screenSize.width, resolution.cap / (window.devicePixelRatio || 1));
  }
  function screenChanged() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    screenSize.width = w;
    screenSize.height = h;
    fitCanvas();
    const style = getComputedStyle(safeProbe);
    const inset = (name) => (parseFloat(style[name]) || 0) * dpr;
    if (module) {
      module._bossfall_web_screen(w, h, inset('paddingLeft'), inset('paddingTop'), inset('paddingRight'), inset('paddingBottom'));
      module._bossfall_web_visible(isPlaying() ? 1 : 0);
    }
    soundFollowsPage();
  }
  const portrait = matchMedia('(orientation: portrait)');
  // The game runs while the page is seen, held sideways on a phone, has every clip made and
  // every picture of its frame decoded.
  let waitingPictures = false;
  function isPlaying() {
    return document.visibilityState === 'visible' && !(touchDevice && portrait.matches) &&
      (sound.made === sound.sent || sound.gaveUp) && !waitingPictures;
  }

  // Pointers: every finger its own, the mouse as pointer -1; positions in device pixels.
  function pixel(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    return [
      (clientX - r.left) * (screenSize.width / Math.max(1, r.width)),
      (clientY - r.top) * (screenSize.height / Math.max(1, r.height)),
    ];
  }
  function onTouch(phase) {
    return (event) => {
      event.preventDefault();
      if (!module) return;
      for (const t of event.changedTouches) {
        const [x, y] = pixel(t.clientX, t.clientY);
        module._bossfall_web_pointer(phase, t.identifier, x, y);
      }
      if (phase === 0) firstTap();
    };
  }
  canvas.addEventListener('touchstart', onTouch(0), { passive: false });
  canvas.addEventListener('touchmove', onTouch(1), { passive: false });
  canvas.addEventListener('touchend', onTouch(2), { passive: false });
  canvas.addEventListener('touchcancel', onTouch(2), { passive: false });
  let mouseDown = false;
  canvas.addEventListener('mousedown', (e) => {
    if (!module || e.button !== 0) return;
    mouseDown = true;
    const [x, y] = pixel(e.clientX, e.clientY);
    module._bossfall_web_pointer(0, -1, x, y);
    firstTap();
  });
  window.addEventListener('mousemove', (e) => {
    if (!module) return;
    const [x, y] = pixel(e.clientX, e.clientY);
    module._bossfall_web_pointer(1, -1, x, y);
  });
  window.addEventListener('mouseup', (e) => {
    if (!module || !mouseDown || e.button !== 0) return;
    mouseDown = false;
    const [x, y] = pixel(e.clientX, e.clientY);
    module._bossfall_web_pointer(2, -1, x, y);
  });
  window.addEventListener('blur', () => module && module._bossfall_web_pointer(3, 0, 0, 0));
  // The desktop's keys, by the game's names for them (engine::KeyName).
  const ARROWS = { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down' };
  function keyName(e) {
    if (e.key === 'Escape' || e.key === 'Home') return e.key;
    if (ARROWS[e.key]) return ARROWS[e.key];
    if (/^Key[A-Z]$/.test(e.code)) return e.code.slice(3);
    if (/^Digit[0-9]$/.test(e.code)) return e.code.slice(5);
    return null;
  }
  function onKey(down) {
    return (e) => {
      const name = keyName(e);
      if (!module || !name || e.ctrlKey || e.metaKey || e.altKey) return;
      e.preventDefault();
      key(name, down);
    };
  }
  const key = (name, down) => module.ccall('bossfall_web_key', null, ['string', 'number'], [name, down ? 1 : 0]);
  window.addEventListener('keydown', onKey(true));
  window.addEventListener('keyup', onKey(false));
  document.addEventListener('contextmenu', (e) => e.preventDefault());

  // The back gesture of Android-like phones is the game's back key: one page of history catches it.
  if (androidLike) {
    history.pushState({ bossfall: 'back' }, '');
    window.addEventListener('popstate', () => {
      if (quitting) return;
      if (module) {
        key('Escape', true);
        key('Escape', false);
      }
      history.pushState({ bossfall: 'back' }, '');
    });
  }

  // Sound: the game's mixer in an audio worklet, its clips made by a worker (both run the
  // sound module, sound.wasm); the module only sends the game's commands. Without
  // AudioWorklet, the module's own mixer fills the blocks of a script processor on this thread.
  let audio = null;
  const sound = { node: null, idle: [], queue: [], sent: 0, made: 0, gaveUp: false, commands: [] };
  function synthesizeNext(worker) {
    const clip = sound.queue.shift();
    if (clip) worker.postMessage(clip, [clip.recipe.buffer]);
    else sound.idle.push(worker);
  }
  async function startSound() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context({ latencyHint: 'interactive' });
    if (!audio.audioWorklet || typeof AudioWorkletNode !== 'function' || typeof Worker !== 'function') return;
    try {
      const module = await WebAssembly.compileStreaming(fetch('sound.wasm')).catch(() =>
        fetch('sound.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)));
      await audio.audioWorklet.addModule('sound_wasm.js');
      await audio.audioWorklet.addModule('sound_worklet.js');
      const node = new AudioWorkletNode(audio, 'bossfall-mixer', {
        numberOfInputs: 0,
        numberOfOutputs: 1,
        outputChannelCount: [2],
        processorOptions: { module },
      });
      node.connect(audio.destination);
      // A few workers make the clips side by side, each taking the next clip when it is done.
      const count = Math.max(1, Math.min(3, (navigator.hardwareConcurrency || 2) - 1));
      for (let i = 0; i < count; ++i) {
        const worker = new Worker('sound_worker.js');
        const channel = new MessageChannel();
        worker.postMessage({ module, rate: audio.sampleRate, worklet: channel.port1 }, [channel.port1]);
        node.port.postMessage({ clips: channel.port2 }, [channel.port2]);
        const made = () => {
          ++sound.made;
          progress.sound = sound.made / Math.max(1, sound.sent);
          showProgress();
          synthesizeNext(worker);
          if (sound.made === sound.sent) {
            performance.mark('bossfall-clips-made');
            screenChanged(); // the game may run now
          }
        };
        worker.onmessage = made;
        worker.onerror = (e) => {
          console.warn('a clip was not made:', e.message);
          made(); // the game does not wait for it (its plays wait in the worklet)
        };
        sound.idle.push(worker);
      }
      performance.mark('bossfall-sound-ready');
      sound.node = node;
    } catch (error) {
      console.warn('sound in a script processor:', error);
    }
  }
  function sendCommands() {
    if (sound.commands.length === 0) return;
    sound.node.port.postMessage({ commands: sound.commands });
    sound.commands = [];
  }
  // The fallback: the module's mixer pulled block by block on this thread.
  const AUDIO_BLOCK = 2048;
  function audioRate() {
    if (!audio) return 0;
    const node = audio.createScriptProcessor(AUDIO_BLOCK, 0, 2);
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer;
      const left = out.getChannelData(0), right = out.getChannelData(1);
      const at = module ? module._bossfall_web_audio_render(out.length) >> 2 : 0;
      if (!at) {
        left.fill(0);
        right.fill(0);
        return;
      }
      const f = module.HEAPF32;
      for (let i = 0; i < out.length; ++i) {
        left[i] = f[at + 2 * i];
        right[i] = f[at + 2 * i + 1];
      }
    };
    node.connect(audio.destination);
    return audio.sampleRate;
  }
  function soundFollowsPage() {
    if (!audio || !firstInputDone) return;
    if (isPlaying()) audio.resume().catch(() => {});
    else audio.suspend().catch(() => {});
  }
  // Browsers let sound start on a player's input: the first key, button, touch or click.
  let firstInputDone = false;
  function firstInput() {
    if (firstInputDone) return;
    firstInputDone = true;
    soundFollowsPage();
  }
  for (const type of ['keydown', 'pointerdown', 'touchstart', 'mousedown', 'click']) {
    window.addEventListener(type, firstInput, { capture: true, passive: true });
  }
  function gamepadPressed() {
    if (firstInputDone || !navigator.getGamepads) return;
    for (const pad of navigator.getGamepads()) {
      if (pad && pad.buttons.some((b) => b.pressed)) firstInput();
    }
  }

  // First tap: sound may start, and a phone goes fullscreen in landscape where the browser allows it.
  function firstTap() {
    firstInput();
    if (firstTapDone) return;
    firstTapDone = true;
    if (!touchDevice) return;
    const root = document.documentElement;
    if (root.requestFullscreen && !document.fullscreenElement) {
      root
        .requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
    }
  }

  // A replay's link opened in this page while it is open: the game watches it.
  window.addEventListener('hashchange', () => {
    if (module && location.hash.indexOf('#replay=') === 0) module._bossfall_web_link_changed();
  });

  document.addEventListener('visibilitychange', screenChanged);
  window.addEventListener('resize', screenChanged);
  portrait.addEventListener('change', screenChanged);
  window.addEventListener('pagehide', () => module && module._bossfall_web_visible(0));

  // A note about the save at the top of the page for a few seconds. With a cause, once per
  // browser session (a reload does not repeat what the player was told).
  let noteTimer = 0;
  function showNote(message, cause) {
    if (cause) {
      const told = 'bossfall.told.' + cause;
      try {
        if (sessionStorage.getItem(told)) return;
        sessionStorage.setItem(told, '1');
      } catch (e) {
        // no session storage: told every time
      }
    }
    const note = $('save-note');
    note.textContent = message;
    note.classList.add('shown');
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => note.classList.remove('shown'), 6000);
  }

  // Another tab saved the game: this one's state is older. It never writes it (the module
  // stops saving at once) and starts again from that save: after a note when the player is
  // looking at it, else when the tab is shown again. Nothing bought or earned in either tab
  // is lost.
  const SAVE_KEY = 'bossfall.prefs'; // platform::WebPrefsStore::kDefaultKey
  let newerSave = false;
  let reloading = false;
  function takeNewerSave() {
    if (!newerSave || reloading || quitting || document.visibilityState !== 'visible') return;
    reloading = true;
    showNote('Your game was saved in another tab. Loading it here...', '');
    setTimeout(() => location.reload(), 2000);
  }
  document.addEventListener('visibilitychange', takeNewerSave);
  window.addEventListener('storage', (event) => {
    if (event.key !== SAVE_KEY || event.storageArea !== window.localStorage || !module) return;
    module._bossfall_web_saved_elsewhere();
    newerSave = true;
    takeNewerSave();
  });

  // What the module calls (platform/web/page_library.js).
  const page = {
    sprite: (id, file, width, height) => drawer.sprite(id, file, width, height),
    present(f32, at, count, u32, textsAt, overlay) {
      gamepadPressed();
      const unready = drawer.unready(f32, at, count);
      if (unready) {
        // Not a blank sprite: the loading bar until the frame's pictures are decoded.
        waitingPictures = true;
        loading.classList.remove('done');
        screenChanged();
        unready.then(() => {
          waitingPictures = false;
          if (drawer.framesDrawn > 0) loading.classList.add('done');
          screenChanged();
        });
        return;
      }
      const started = performance.now();
      if (resolution.frame(started, lastDrawMs)) fitCanvas();
      const made = drawer.rastersMade;
      const drawn = drawer.present(f32, at, count, u32, textsAt, overlay, (ptr) => module.UTF8ToString(ptr));
      lastDrawMs = performance.now() - started;
      if (!drawn || drawer.rastersMade !== made) resolution.skip(); // a still frame tells nothing
      window.bossfallOverlay = overlay; // the simulated ad's notice while one is on the screen
      if (drawer.framesDrawn === 1) firstFrame();
    },
    note: showNote,
    quit() {
      quitting = true;
      $('ended').classList.add('shown');
      if (androidLike) history.go(-2);
    },
    scene(name) {
      window.bossfallScene = name;
    },
    // A replay's link handed on (also put on the clipboard by the module): the last one, for
    // tests and bug reports.
    shareReplay(link) {
      window.bossfallSharedLink = link;
    },
    audioRate,
    audioWorklet: () => (sound.node ? 1 : 0),
    audioSynthesize(id, recipe) {
      if (sound.sent++ === 0) {
        // A worker that never answers does not keep the game from starting.
        setTimeout(() => {
          sound.gaveUp = true;
          screenChanged();
        }, 8000);
      }
      sound.queue.push({ id, recipe });
      if (sound.idle.length > 0) synthesizeNext(sound.idle.shift());
    },
    audioCommand(op, handle, channel, clip, loop, volume, pan) {
      if (sound.commands.length === 0) queueMicrotask(sendCommands); // once the frame's done: in order
      sound.commands.push([op, handle, channel, clip, loop, volume, pan]);
    },
  };
  // The page's sound, for tests: the context and the node that feeds its destination.
  window.bossfallSound = () => ({ context: audio, output: sound.node, clipsSent: sound.sent, clipsMade: sound.made });

  // The running game's object of that name (see bossfall_web_inspect): null when there is
  // none; its widget's rectangle in CSS pixels of the page.
  window.bossfallInspect = (name) => {
    if (!module) return null;
    const at = module.ccall('bossfall_web_inspect', 'number', ['string'], [name]) >> 2;
    const f = module.HEAPF32.subarray(at, at + 10);
    if (!f[0]) return { found: false, timeScale: f[8] };
    const r = canvas.getBoundingClientRect();
    const k = r.width / screenSize.width;
    const rect = f[6] < 0 ? null : { x: r.left + f[4] * k, y: r.top + f[5] * k, width: f[6] * k, height: f[7] * k };
    const text = module.ccall('bossfall_web_inspect_text', 'string', ['string'], [name]);
    return { found: true, active: !!f[1], x: f[2], y: f[3], rect, timeScale: f[8], fill: f[9] < 0 ? null : f[9], text };
  };

  // The render resolution, for tests and bug reports: the ratio now, the steps, and the
  // test hooks hold(on) and inject(ms) (platform/web/page/resolution.js).
  window.bossfallResolution = {
    get ratio() {
      return resolution.ratio;
    },
    get cap() {
      return resolution.cap;
    },
    get dynamic() {
      return resolution.dynamic;
    },
    get steps() {
      return resolution.steps.slice();
    },
    get changes() {
      return resolution.changes;
    },
    get intervals() {
      return resolution.recent.slice();
    },
    // Frames presented, and of them the ones the canvas showed already (not drawn again).
    get frames() {
      return drawer ? { presented: drawer.framesDrawn, unchanged: drawer.framesUnchanged } : null;
    },
    hold: (on) => resolution.hold(on),
    inject: (ms) => resolution.inject(ms),
  };

  let backgroundPictures = () => {};
  let lastDrawMs = 0; // the last frame's drawing, for the render resolution's probes
  function firstFrame() {
    backgroundPictures();
    progress.ready = 1;
    showProgress();
    loading.classList.add('done');
    window.bossfallFirstFrameMs = performance.now();
    performance.mark('bossfall-first-frame');
    document.documentElement.dataset.bossfall = 'playing';
  }

  // The module's wasm and data, checked against the digests that the bossfall.js of this page
  // names (bossfallBuild, written when the site is assembled), so that a JavaScript and a wasm
  // of two versions never start together (an HTTP cache may hold yesterday's files). On a
  // mismatch both are fetched again past every cache; when they still do not match, the
  // script itself is the old one: it is fetched again and the page reloaded, once a session.
  const BUILD_RETRY = 'bossfall.build-retry';
  async function digestOf(buffer) {
    const hex = (bytes) => Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, '0')).join('');
    return hex(await crypto.subtle.digest('SHA-256', buffer));
  }
  async function fetchBytes(url, fresh, onProgress) {
    const response = await fetch(url, fresh ? { cache: 'reload' } : {});
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    const total = Number(response.headers.get('Content-Length')) || 0;
    if (!onProgress || !total || !response.body) return response.arrayBuffer();
    const reader = response.body.getReader();
    const bytes = new Uint8Array(total);
    let done = 0;
    for (;;) {
      const part = await reader.read();
      if (part.done) break;
      if (done + part.value.length > total) return null; // not the length it said: fetched again
      bytes.set(part.value, done);
      done += part.value.length;
      onProgress(done / total);
    }
    return done === total ? bytes.buffer : null;
  }
  class VersionMismatch extends Error {}
  async function buildFiles(onProgress) {
    const expected = typeof bossfallBuild === 'object' ? bossfallBuild : null;
    // Outside a secure context (a phone on the local network over http) there is no digest to take.
    const checkable = expected && window.crypto && crypto.subtle;
    const matches = async (files) =>
      !!files.wasm && !!files.data && (!checkable ||
        ((await digestOf(files.wasm)) === expected.wasm && (await digestOf(files.data)) === expected.data));
    const fetchBoth = async (fresh) => {
      const [wasm, data] = await Promise.all([fetchBytes('bossfall.wasm', fresh), fetchBytes('bossfall.data', fresh, onProgress)]);
      return { wasm, data };
    };
    let files = await fetchBoth(false);
    if (await matches(files)) return files;
    files = await fetchBoth(true);
    if (await matches(files)) return files;
    let retried = true;
    try {
      retried = !!sessionStorage.getItem(BUILD_RETRY);
      sessionStorage.setItem(BUILD_RETRY, '1');
    } catch (e) {
      // without session storage the page is not reloaded: no loop
    }
    if (!retried) {
      await Promise.all(['bossfall.js', 'game.js', './'].map((url) => fetch(url, { cache: 'reload' }).catch(() => {})));
      location.reload();
      return new Promise(() => {}); // the reload takes over
    }
    throw new VersionMismatch();
  }

  // The module, the font, the sound and the pictures load side by side; the game starts once
  // the first three are there, and draws once its frame's pictures are.
  let verified = null; // the checked wasm and data, for the page's runner too
  async function start() {
    const art = await fetch('art/index.json').then((r) => r.json());
    drawer = new BossfallCanvas(canvas, 'BossfallText');
    // The pictures download now, and are decoded when a frame first draws them; after the
    // first frame the rest decode in the background, a few at a time.
    let fetched = 0;
    for (const file of art) {
      fetch(file)
        .then((r) => r.blob())
        .catch(() => {})
        .then(() => {
          progress.art = ++fetched / art.length;
          showProgress();
        });
    }
    backgroundPictures = () => drawer.preload(art, undefined, 3);
    const font = new FontFace('BossfallText', 'url(font/bossfall-text.ttf)');
    const fontReady = font.load().then((f) => document.fonts.add(f)).catch(() => {});
    verified = await buildFiles((share) => {
      progress.data = share;
      showProgress();
    });
    window.bossfallBuildLoaded = typeof bossfallBuild === 'object' ? bossfallBuild.wasm : '';
    const moduleArgs = {
      page,
      noInitialRun: true,
      wasmBinary: verified.wasm,
      getPreloadedPackage: () => verified.data.slice(0),
      printErr: (text) => console.warn(text),
    };
    const ready = createBossfall(moduleArgs).then((m) => {
      performance.mark('bossfall-module-ready');
      return m;
    });
    const [instance] = await Promise.all([ready, fontReady, startSound()]);
    try {
      sessionStorage.removeItem(BUILD_RETRY);
    } catch (e) {
      // nothing to clear
    }
    module = instance;
    progress.data = 1;
    screenChanged();
    module._bossfall_web_platform(touchDevice ? 1 : 0);
    // ?seed=N plays a game with the seed another one logged (a bug report's); without it each load is new.
    const seed = new URLSearchParams(location.search).get('seed');
    module.callMain(seed && /^[0-9]{1,20}$/.test(seed) ? ['--play-seed', seed] : []);
    screenChanged(); // the clips sent for synthesis hold the game until they are made
  }
  start().catch((error) => {
    console.error(error);
    if (error instanceof VersionMismatch) {
      fail('Bossfall could not start: its files on the site are of two different versions (an update is on ' +
        'its way). Please reload the page in a few minutes.');
    } else if (error instanceof TypeError && !navigator.onLine) {
      fail('Bossfall could not start: it needs the network once to load. Please reload when you are online.');
    } else {
      fail('Bossfall could not start: ' + error);
    }
  });

  // A scenario script run in a fresh module of its own (fixed step, scripted clock, its own
  // empty save, never the player's); resolves with the trace: standard output, then
  // "--- stderr", standard error and "--- exit N", like the recorded traces.
  window.bossfallRunScript = (text) =>
    new Promise((resolve, reject) => {
      const out = [];
      const err = [];
      let status = null;
      const args = {
        arguments: ['--headless', '--script', '/run.script', '--save-dir', '/save'],
        // The checked files of this page's version: never a wasm of another (a newer one cached since).
        wasmBinary: verified ? verified.wasm : undefined,
        getPreloadedPackage: verified ? () => verified.data.slice(0) : undefined,
        print: (line) => out.push(line),
        printErr: (line) => err.push(line),
        preRun: [
          () => {
            args.FS.writeFile('/run.script', text);
          },
        ],
        onExit: (code) => finish(code),
        quit: (code) => finish(code),
      };
      const lines = (list) => list.map((l) => l + '\n').join('');
      function finish(code) {
        if (status !== null) return;
        status = code;
        resolve(lines(out) + '--- stderr\n' + lines(err) + '--- exit ' + code + '\n');
      }
      createBossfall(args).catch(reject);
    });

  // Offline: the worker keeps every file of this version.
  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === 'localhost' || location.hostname === '127.0.0.1')) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline play:', e));
  }
})();
