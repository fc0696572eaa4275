// The web host's page side, loaded by check.js once the browser has what the game needs:
// loads the resources (the first screens' pack first, with a progress bar), starts the
// module, and gives it a canvas, pointer events, the back key, Web Audio, storage that
// survives a reload, and the host app's features shown plainly.
// With ?play the page instead waits for tools/web play, which runs a script at fixed steps.
'use strict';

(() => {
  const RESOURCE_DIR = '/resources';
  const FRAME_MS = 1000 / 60;
  const query = new URLSearchParams(location.search);
  const playMode = query.has('play');
  const benchMode = query.has('bench');
  const $ = (id) => document.getElementById(id);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // Log lines: the module's and the page's own, "[tag] text".
  const log = {
    pending: '',
    sink: (line) => console.log(line),
    text(text) {
      this.pending += text;
      let end;
      while ((end = this.pending.indexOf('\n')) >= 0) {
        this.sink(this.pending.slice(0, end));
        this.pending = this.pending.slice(end + 1);
      }
    },
    host(line) { this.text(`[host] ${line}\n`); },
  };

  // ---- Loading ----------------------------------------------------------------------

  const progress = {
    total: 0,
    done: 0,
    show(label) {
      $('loading').hidden = false;
      $('loading-label').textContent = label;
    },
    hide() { $('loading').hidden = true; },
    start(total) {
      this.total = total;
      this.done = 0;
      this.add(0);
    },
    add(bytes) {
      this.done += bytes;
      $('loading-bar').style.width = `${Math.min(100, (100 * this.done) / Math.max(1, this.total))}%`;
    },
  };

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${src} did not load`));
      document.head.append(script);
    });
  }

  // Offline play: the service worker keeps what the page fetches, so on a first visit the
  // page waits (a little) until the worker answers its requests before fetching the game.
  async function offlineCopy() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    const worker = navigator.serviceWorker;
    const controlled = new Promise((resolve) => worker.addEventListener('controllerchange', resolve));
    try {
      await worker.register('sw.js');
    } catch (error) {
      log.host(`no offline copy: ${error.message}`);
      return;
    }
    if (!worker.controller) await Promise.race([controlled, sleep(3000)]);
  }

  async function resourceIndex() {
    const response = await fetch('resources.json');
    if (!response.ok) throw new Error(`resources.json: HTTP ${response.status}`);
    return response.json();
  }

  async function responseBytes(response, onBytes) {
    if (!response.body) {
      const bytes = new Uint8Array(await response.arrayBuffer());
      onBytes(bytes.length);
      return bytes;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      onBytes(value.length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // A pack is one file of the site holding many resources back to back; the index gives
  // each one's name, offset and size. What the index does not list, or a pack that does
  // not arrive, is missing as a file is on a desktop: the game logs it when it asks.
  async function download(pack, onBytes = () => {}) {
    try {
      const response = await fetch(pack.file);
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      return await responseBytes(response, onBytes);
    } catch (error) {
      log.host(`resources ${pack.file} not fetched: ${error.message}`);
      return null;
    }
  }

  function unpack(FS, pack, bytes) {
    if (!bytes) return;
    for (const [name, offset, size] of pack.files) {
      if (offset + size > bytes.length) {
        log.host(`resources ${pack.file} end early, at ${name}`);
        return;
      }
      const path = `${RESOURCE_DIR}/${name}`;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes.subarray(offset, offset + size), { canOwn: true });
    }
  }

  // The module and every pack, fetched side by side.
  async function loadAll(page, index) {
    const [Module, ...packs] = await Promise.all([loadModule(page), ...index.packs.map((p) => download(p))]);
    index.packs.forEach((pack, i) => unpack(Module.FS, pack, packs[i]));
    return Module;
  }

  // ---- Storage ----------------------------------------------------------------------

  // The writable directory's files kept in the browser's IndexedDB: put back before the
  // game starts, and each stored whole as the game writes it (its writes are atomic, so
  // a stored file is always a complete one). A failed store logs one line, until a store
  // works again; what was stored before stays.
  function savedFiles(Module, dir) {
    const FS = Module.FS;
    const STORE = 'files';
    let db = null, pending = 0, failing = false;
    const failed = (error) => {
      if (failing) return;
      failing = true;
      const why = error && error.name === 'QuotaExceededError' ? 'the storage quota is full'
                                                              : String((error && error.message) || error);
      Module.ccall('webStorageFailed', null, ['string'], [why]);
    };
    const request = (r) => new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    return {
      async open() {
        FS.mkdirTree(dir);
        try {
          const opening = indexedDB.open('moonbloom', 1);
          opening.onupgradeneeded = () => opening.result.createObjectStore(STORE);
          db = await request(opening);
          const store = db.transaction(STORE).objectStore(STORE);
          const [names, files] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
          names.forEach((name, i) => {
            const path = `${dir}/${name}`;
            FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
            FS.writeFile(path, files[i]);
          });
        } catch (error) {
          log.host(`saved data not read from the browser: ${(error && error.message) || error}`);
        }
      },
      written(path) {
        if (!path.startsWith(dir + '/')) return;
        if (!db) { failed(new Error('the browser keeps no data for this page')); return; }
        ++pending;
        const done = (error) => {
          --pending;
          if (error) failed(error);
          else failing = false;
        };
        try {
          const transaction = db.transaction(STORE, 'readwrite');
          transaction.objectStore(STORE).put(FS.readFile(path), path.slice(dir.length + 1));
          transaction.oncomplete = () => done(null);
          transaction.onabort = () => done(transaction.error || new Error('the browser refused it'));
        } catch (error) {
          done(error);
        }
      },
      async idle() {
        while (pending) await sleep(10);
      },
    };
  }

  // ---- Sound ------------------------------------------------------------------------

  // Music and effects by resource name; decoded once, played through two volume controls.
  // Browsers let sound start only after a touch or a key: the context resumes on the first
  // one (a touch counts when the finger lifts). Effects asked for before then are not kept
  // to burst out together at that touch; the music and looping sounds start there.
  function webAudio(FS) {
    const Context = window.AudioContext || window.webkitAudioContext;
    const context = new Context();
    const musicGain = context.createGain(), effectsGain = context.createGain();
    musicGain.connect(context.destination);
    effectsGain.connect(context.destination);
    let allowed = false;  // the page has had its touch; sound may run when it is shown
    const decoded = new Map();
    function buffer(name) {
      if (!decoded.has(name)) {
        let bytes;
        try { bytes = FS.readFile(`${RESOURCE_DIR}/${name}`); } catch { bytes = null; }
        decoded.set(name, bytes ? context.decodeAudioData(bytes.slice().buffer).catch(() => null)
                                : Promise.resolve(null));
      }
      return decoded.get(name);
    }
    // A playing sound that can pause and go on from where it was.
    function voice(name, loop, gain) {
      const v = { name, loop, source: null, startedAt: 0, offset: 0, paused: false, stopped: false };
      v.start = () => buffer(name).then((b) => {
        if (!b || v.stopped || v.paused) return;
        v.source = context.createBufferSource();
        v.source.buffer = b;
        v.source.loop = loop;
        v.source.connect(gain);
        v.source.onended = () => { if (!loop && !v.paused) { v.stopped = true; v.source = null; } };
        v.startedAt = context.currentTime - v.offset;
        v.source.start(0, v.offset % b.duration);
      });
      v.pause = () => {
        if (v.paused || v.stopped) return;
        v.paused = true;
        if (v.source) { v.offset = context.currentTime - v.startedAt; v.source.stop(); v.source = null; }
      };
      v.resume = () => { if (v.paused && !v.stopped) { v.paused = false; v.start(); } };
      v.stop = () => { v.stopped = true; if (v.source) { v.source.stop(); v.source = null; } };
      return v;
    }
    let music = null;
    const effects = new Map();
    const sounding = () => [...effects.values()].filter((e) => e.source).length;
    return {
      unlock() {
        allowed = true;
        if (context.state === 'suspended' && !document.hidden) context.resume();
      },
      hidden(isHidden) {
        if (isHidden) context.suspend();
        else if (allowed) context.resume();
      },
      playMusic(name, loop) { if (music) music.stop(); music = voice(name, loop, musicGain); music.start(); },
      stopMusic() { if (music) music.stop(); music = null; },
      pauseMusic(paused) { if (music) (paused ? music.pause() : music.resume()); },
      musicVolume(v) { musicGain.gain.value = v; },
      playEffect(name, loop, id) {
        for (const [key, e] of effects) if (e.stopped) effects.delete(key);
        if (!loop && context.state !== 'running') return;
        const e = voice(name, loop, effectsGain);
        effects.set(id, e);
        e.start();
      },
      stopEffect(id) {
        if (id === 0) { effects.forEach((e) => e.stop()); effects.clear(); return; }
        const e = effects.get(id);
        if (e) { e.stop(); effects.delete(id); }
      },
      pauseEffects(paused) { effects.forEach((e) => (paused ? e.pause() : e.resume())); },
      effectsVolume(v) { effectsGain.gain.value = v; },
      // What is playing, for a look from outside (the web tests).
      state() {
        return {
          context: context.state,
          musicVolume: musicGain.gain.value,
          effectsVolume: effectsGain.gain.value,
          music: music && { name: music.name, sounding: !!music.source, paused: music.paused },
          effectsSounding: sounding(),
        };
      },
    };
  }

  // ---- The host app's features ------------------------------------------------------

  // Shown as the desktop shows them: badges, an ad card for a second, a parental gate
  // before sharing and notices one after another; the ad and the gate keep the game from
  // touches while they are up.
  function features(Module, writableDir) {
    const show = (id, shown) => {
      $(id).hidden = !shown;
      $('shade').hidden = $('ad').hidden && $('gate').hidden;
    };
    let adTimer = 0;
    $('ad-close').onclick = () => { clearTimeout(adTimer); show('ad', false); };
    const notices = [];
    const nextNotice = () => {
      if (!notices.length) { show('message', false); return; }
      const [title, text] = notices[0];
      $('message-title').textContent = title;
      $('message-text').textContent = text;
      $('message-ok').textContent = notices.length > 1 ? `OK (${notices.length - 1} more)` : 'OK';
      show('message', true);
    };
    $('message-ok').onclick = () => { notices.shift(); nextNotice(); };
    $('gate-cancel').onclick = () => show('gate', false);
    async function share(path) {
      let bytes;
      try { bytes = Module.FS.readFile(path); } catch { log.host(`no picture to share at ${path}`); return; }
      const name = 'Image_Save.png';
      const file = new File([bytes], name, { type: 'image/png' });
      if (navigator.canShare && navigator.canShare({ files: [file] })) {
        try { await navigator.share({ files: [file], title: 'Moonbloom' }); } catch { /* closed */ }
        return;
      }
      const link = document.createElement('a');
      link.href = URL.createObjectURL(file);
      link.download = name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }
    // A product of two numbers from 6 to 9: easy for a grown-up, not for a small child.
    const factor = () => 6 + Math.floor(Math.random() * 4);
    return {
      moreGames: (shown) => show('more-games', shown),
      homePopup: (shown) => show('home-popup', shown),
      fullScreenAd() {
        show('ad', true);
        clearTimeout(adTimer);
        adTimer = setTimeout(() => show('ad', false), 1000);
      },
      share(path) {
        const a = factor(), b = factor(), right = a * b;
        $('gate-question').textContent = `To share the picture, answer: what is ${a} × ${b}?`;
        const wrong = [right + a, right - b];
        const at = Math.floor(Math.random() * 3);
        const choices = [0, 1, 2].map((i) => (i === at ? right : wrong.shift()));
        $('gate-answers').replaceChildren(...choices.map((n) => {
          const button = document.createElement('button');
          button.textContent = n;
          button.onclick = () => {
            show('gate', false);
            if (n === right) share(path);
          };
          return button;
        }));
        show('gate', true);
      },
      message(title, text) {
        notices.push([title, text]);
        if (notices.length === 1) nextNotice();
        else $('message-ok').textContent = `OK (${notices.length - 1} more)`;
      },
      writableDir,
    };
  }

  // ---- The frame on the canvas ------------------------------------------------------

  // Draws the module's frame (RGBA rows bottom first, alpha not shown, as a screen shows
  // it) into the canvas, which takes the frame's size; the page stretches it over the
  // screen. WebGL where the browser runs it on a graphics chip: the upload and the flip cost
  // next to nothing there. Without one, WebGL runs in software and cannot keep up at 60
  // frames a second; a 2-D canvas can.
  const GL_OPTIONS = { alpha: false, antialias: false, depth: false };
  function hasGraphicsChip() {
    const gl = document.createElement('canvas').getContext('webgl', GL_OPTIONS);
    if (!gl) return false;
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    const renderer = gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
    gl.getExtension('WEBGL_lose_context')?.loseContext();
    return !/SwiftShader|llvmpipe|softpipe|software/i.test(renderer);
  }

  function screen(canvas, Module) {
    const gl = hasGraphicsChip() && canvas.getContext('webgl', GL_OPTIONS);
    const draw = gl ? glScreen(gl, Module) : canvasScreen(canvas, Module);
    // Only the rows that changed since the last draw go to the canvas.
    const sized = () => {
      const width = Module._webFrameWidth(), height = Module._webFrameHeight();
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        Module._webFrameForget();
      }
      draw(width, height);
    };
    sized.kind = gl ? 'webgl' : '2d';
    return sized;
  }

  function glScreen(gl, Module) {
    const program = gl.createProgram();
    const shader = (type, text) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, text);
      gl.compileShader(s);
      gl.attachShader(program, s);
    };
    shader(gl.VERTEX_SHADER, `attribute vec2 p; varying vec2 uv;
      void main() { uv = vec2(p.x * 0.5 + 0.5, p.y * 0.5 + 0.5); gl_Position = vec4(p, 0.0, 1.0); }`);
    shader(gl.FRAGMENT_SHADER, `precision mediump float; varying vec2 uv; uniform sampler2D frame;
      void main() { gl_FragColor = vec4(texture2D(frame, uv).rgb, 1.0); }`);
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    let w = 0, h = 0;
    return (width, height) => {
      // Whole rows: WebGL 1 takes no row length, so a part of a row would be a copy of its own.
      const [, first, , end] = changedArea(Module, Module._webFrameChanges());
      if (first >= end) return;
      const rowBytes = width * 4, at = Module._webFramePixels();
      if (width !== w || height !== h) {
        w = width; h = height;
        gl.viewport(0, 0, w, h);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      }
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, first, w, end - first, gl.RGBA, gl.UNSIGNED_BYTE,
                       Module.HEAPU8.subarray(at + first * rowBytes, at + end * rowBytes));
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    };
  }

  // The module hands over its frame already upright and opaque, as the canvas takes it.
  function canvasScreen(canvas, Module) {
    const context = canvas.getContext('2d', { alpha: false });
    return (width, height) => {
      const [x0, y0, x1, y1] = changedArea(Module, Module._webCanvasChanges());
      if (x0 >= x1 || y0 >= y1) return;
      const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, Module._webCanvasPixels(), width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0, x0, y0, x1 - x0, y1 - y0);
    };
  }

  const changedArea = (Module, at) => Module.HEAP32.subarray(at >> 2, (at >> 2) + 4);

  // ---- Start ------------------------------------------------------------------------

  function surfaceSize() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(innerWidth * ratio)), Math.max(1, Math.round(innerHeight * ratio))];
  }

  async function loadModule(page) {
    await loadScript('moonbloom.js');
    return createMoonbloom({
      page,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    });
  }

  function startArgs(options) {
    return options.map(String).join('\n');
  }

  const packBytes = (packs) => packs.reduce((n, pack) => n + pack.size, 0);

  // A child playing: frames at the display's rate, input from the page.
  async function play() {
    progress.show('Loading…');
    await offlineCopy();
    const index = await resourceIndex();
    const [first, ...rest] = index.packs;
    progress.start(first.size);
    const page = { logText: (t) => log.text(t) };
    const firstBytes = download(first, (n) => progress.add(n));
    const Module = await loadModule(page);
    unpack(Module.FS, first, await firstBytes);

    const dataDir = '/data';
    const store = savedFiles(Module, dataDir);
    await store.open();
    page.audio = webAudio(Module.FS);
    page.features = features(Module, dataDir);
    page.fileWritten = (path) => store.written(path);
    let leaveAsked = false;
    page.leaveRequested = () => { leaveAsked = true; };

    const canvas = $('game');
    let [width, height] = surfaceSize();
    const language = (navigator.language || 'en').split('-')[0];
    if (Module.ccall('webStart', 'number', ['string', 'string', 'string', 'string', 'string', 'string'],
                     [startArgs(['--size', `${width}x${height}`, '--lang', language, '--data-dir', dataDir,
                                 '--seed', Date.now() % 4294967296]), '', '', '', '', '']) !== 0) {
      throw new Error(Module.ccall('webMessage', 'string', [], []));
    }
    progress.hide();
    const draw = screen(canvas, Module);

    // The rest arrives while the title plays; touches wait for it, since every later
    // screen reads its pictures the moment it opens.
    let ready = false;
    progress.start(packBytes(rest));
    (async () => {
      for (const pack of rest) unpack(Module.FS, pack, await download(pack, (n) => progress.add(n)));
      ready = true;
      progress.hide();
    })();

    // Sound may start with the first touch or key.
    for (const type of ['pointerdown', 'pointerup', 'touchend', 'keydown']) {
      addEventListener(type, () => page.audio.unlock(), { capture: true });
    }

    // Back: Escape, or the browser's back button. One history entry of our own makes the
    // browser's back reach the game first. When the game has nothing to go back to (the
    // title) that entry is left gone, so the next back leaves the page.
    let ownEntry = false, ignorePop = false, backPending = null;
    const pushEntry = () => { if (!ownEntry) { history.pushState({ moonbloom: true }, ''); ownEntry = true; } };
    pushEntry();
    const back = (fromBrowser) => {
      if (!ready) { pushEntry(); return; }
      leaveAsked = false;
      Module._webBackKey();
      backPending = fromBrowser ? 'browser' : 'key';
    };
    addEventListener('popstate', () => {
      if (ignorePop) { ignorePop = false; return; }
      ownEntry = false;
      back(true);
    });
    addEventListener('keydown', (e) => {
      if (e.key === 'Escape' || e.key === 'Backspace') { e.preventDefault(); back(false); }
    });
    const afterBack = () => {
      if (!backPending) return;
      if (!leaveAsked) pushEntry();
      else if (backPending === 'key') {
        // The key does what the browser's back would: drop our entry, or leave.
        if (ownEntry) { ignorePop = true; ownEntry = false; }
        history.back();
      }
      backPending = null;
    };

    // One finger: the first pointer down is the finger until it lifts; others are ignored.
    let finger = null;
    const at = (e) => {
      const ratio = window.devicePixelRatio || 1;
      const box = canvas.getBoundingClientRect();
      return [(e.clientX - box.left) * ratio, (e.clientY - box.top) * ratio];
    };
    canvas.addEventListener('pointerdown', (e) => {
      if (finger !== null) return;
      if (!ready) { progress.show('Almost ready…'); return; }
      finger = e.pointerId;
      canvas.setPointerCapture(e.pointerId);
      pushEntry();
      Module._webPointer(0, e.pointerId, ...at(e));
    });
    canvas.addEventListener('pointermove', (e) => {
      if (e.pointerId === finger) Module._webPointer(1, e.pointerId, ...at(e));
    });
    const lift = (phase) => (e) => {
      if (e.pointerId !== finger) return;
      Module._webPointer(phase, e.pointerId, ...at(e));
      finger = null;
    };
    canvas.addEventListener('pointerup', lift(2));
    canvas.addEventListener('pointercancel', lift(3));

    // Hidden and shown: the app's background and foreground.
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) Module._webPause();
      else Module._webResume();
      page.audio.hidden(document.hidden);
    });

    // A new size, orientation or pixel ratio is a new surface.
    const surfaceChanged = () => {
      const [w, h] = surfaceSize();
      if (w === width && h === height) return;
      [width, height] = [w, h];
      Module._webSurfaceChanged(width, height);
    };
    addEventListener('resize', surfaceChanged);
    const watchRatio = () => matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener(
      'change', () => { surfaceChanged(); watchRatio(); }, { once: true });
    watchRatio();

    // Real time, one tick per 1/60 s whatever the display's rate. A tick due within half a
    // frame runs now, so a 60 Hz display's jitter never gives two ticks to one refresh and
    // none to the next; after a long stall the clock starts afresh rather than racing.
    let due = performance.now();
    const frame = (now) => {
      let ticks = 0;
      while (now >= due - FRAME_MS / 2 && ticks < 4) {
        Module._webFrame();
        afterBack();
        due += FRAME_MS;
        ++ticks;
      }
      if (now - due > 10 * FRAME_MS) due = now;
      if (ticks) draw();
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    // For a look from outside: the web tests and the bench.
    window.moonbloom = { Module, ready: () => ready, audio: page.audio, screen: draw.kind };
  }

  // tools/web play: everything loaded first, then the script at fixed steps as fast as the
  // page allows, its log lines and shots handed to the driver.
  function awaitDriver() {
    window.moonbloomPlay = async (config) => {
      const pending = [];
      log.sink = (line) => pending.push(window.moonbloomLogLine(line));
      const index = await resourceIndex();
      const page = { logText: (t) => log.text(t) };
      const Module = await loadAll(page, index);
      window.moonbloom = { Module };
      const FS = Module.FS;
      FS.mkdirTree(config.cwd);
      FS.chdir(config.cwd);
      for (const dir of config.dirs) FS.mkdirTree(dir);
      const dataDir = Module.ccall('webDataDir', 'string', ['string', 'string', 'string'],
                                   [startArgs(config.args), config.home, config.dataHome]);
      const store = savedFiles(Module, dataDir);
      await store.open();
      page.audio = webAudio(FS);
      page.features = features(Module, dataDir);
      page.leaveRequested = () => {};
      page.fileWritten = (path) => {
        store.written(path);
        if (path.startsWith(dataDir + '/')) return;
        const bytes = FS.readFile(path);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        pending.push(window.moonbloomWriteFile(path, btoa(text)));
      };
      const call = (name, args) => Module.ccall(name, 'number', args.map(() => 'string'), args);
      let code = call('webStart', [startArgs(config.args), config.locale, config.home, config.dataHome,
                                   config.scriptName, config.scriptText]);
      if (code === 0) {
        const draw = screen($('game'), Module);
        do {
          code = Module._webScriptFrames(120);
          draw();
          await sleep(0);
        } while (code === -1);
      }
      await store.idle();
      await Promise.all(pending);
      return { code, message: code ? Module.ccall('webMessage', 'string', [], []) : '' };
    };
  }

  // tools/web bench: the title and spa page 1, each for 10 s of frames drawn by
  // requestAnimationFrame; the time each frame's work takes, and how many were drawn.
  function awaitBench() {
    window.moonbloomBench = async () => {
      const index = await resourceIndex();
      const page = { logText: () => {} };
      const Module = await loadAll(page, index);
      page.audio = webAudio(Module.FS);
      page.features = features(Module, '/bench');
      page.leaveRequested = () => {};
      page.fileWritten = () => {};
      Module.ccall('webStart', 'number', ['string', 'string', 'string', 'string', 'string', 'string'],
                   [startArgs(['--size', '1024x768', '--lang', 'en', '--data-dir', '/bench']), '', '', '', '', '']);
      const draw = screen($('game'), Module);
      const frames = (n) => { for (let i = 0; i < n; ++i) Module._webFrame(); };
      const tap = (x, y) => {
        Module._webPointer(0, 0, x, 768 - y); frames(1);
        Module._webPointer(2, 0, x, 768 - y); frames(1);
      };
      // The whole frame's work, and the module's part: the tick and the drawing of its frame.
      const measure = (scene) => new Promise((resolve) => {
        const times = [], module = [];
        const start = performance.now();
        const frame = () => {
          const t0 = performance.now();
          Module._webFrame();
          Module._webFrameWidth();  // the frame is drawn when it is first asked for
          const drawn = performance.now();
          draw();
          const t1 = performance.now();
          times.push(t1 - t0);
          module.push(drawn - t0);
          if (t1 - start < 10000) { requestAnimationFrame(frame); return; }
          const median = (list) => list.sort((a, b) => a - b)[list.length >> 1];
          times.sort((a, b) => a - b);
          resolve({ scene, screen: draw.kind, frames: times.length, seconds: (t1 - start) / 1000,
                    median: median(times), p95: times[Math.floor(times.length * 0.95)],
                    moduleMedian: median(module) });
        };
        requestAnimationFrame(frame);
      });
      frames(4 * 60);
      const title = await measure('title');
      tap(707, 393); frames(150);
      tap(514, 408); frames(150);
      const spa = await measure('spa page 1');
      return [title, spa];
    };
  }

  if (playMode) {
    awaitDriver();
  } else if (benchMode) {
    awaitBench();
  } else {
    play().catch((error) => {
      log.host(`the game could not start: ${error.message}`);
      progress.show(`The game could not start: ${error.message}`);
    });
  }
})();
