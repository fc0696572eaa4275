// The web host's page side: loads the resources (the first screens' files first, with a
// progress bar), starts the module, and gives it a canvas, pointer events, the back key,
// Web Audio, storage that survives a reload, and the host app's features shown plainly.
// With ?play the page instead waits for tools/web play, which runs a script at fixed steps.
'use strict';

(() => {
  const RESOURCE_DIR = '/resources';
  const FRAME_SECONDS = 1 / 60;
  const playMode = new URLSearchParams(location.search).has('play');
  const benchMode = new URLSearchParams(location.search).has('bench');
  const $ = (id) => document.getElementById(id);

  // What this browser lacks to run the game, if anything.
  function missingFeatures() {
    const missing = [];
    // A module that uses one SIMD instruction: the renderer is built with them.
    const simd = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
                                 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);
    if (typeof WebAssembly !== 'object') missing.push('WebAssembly');
    else if (!WebAssembly.validate(simd)) missing.push('WebAssembly SIMD');
    if (!(window.AudioContext || window.webkitAudioContext)) missing.push('Web Audio');
    return missing;
  }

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
    add(bytes) {
      this.done += bytes;
      $('loading-bar').style.width = `${Math.min(100, (100 * this.done) / Math.max(1, this.total))}%`;
    },
  };

  function resourceUrl(name) {
    return 'resources/' + name.split('/').map(encodeURIComponent).join('/');
  }

  // Fetches the files into the module's file system, a few at a time. A file the server
  // lacks is left out, as a missing file is on a desktop: the game logs it when it asks.
  async function fetchInto(FS, list) {
    let next = 0;
    async function worker() {
      while (next < list.length) {
        const [name, size] = list[next++];
        try {
          const response = await fetch(resourceUrl(name));
          if (response.ok) {
            const bytes = new Uint8Array(await response.arrayBuffer());
            const dir = `${RESOURCE_DIR}/${name}`.replace(/\/[^/]*$/, '');
            FS.mkdirTree(dir);
            FS.writeFile(`${RESOURCE_DIR}/${name}`, bytes);
          } else if (response.status !== 404) {
            log.host(`resource ${name} not fetched: HTTP ${response.status}`);
          }
        } catch (error) {
          log.host(`resource ${name} not fetched: ${error.message}`);
        }
        progress.add(size);
      }
    }
    await Promise.all(Array.from({ length: 6 }, worker));
  }

  // ---- Storage ----------------------------------------------------------------------

  // The writable directory lives in IndexedDB; it is saved after every write the game
  // makes, one save at a time. A failed save logs one line: what was saved before stays.
  function storage(Module, dir) {
    const FS = Module.FS;
    let saving = false, again = false, failed = false;
    function save() {
      if (saving) { again = true; return; }
      saving = true;
      FS.syncfs(false, (error) => {
        saving = false;
        if (error && !failed) {
          failed = true;
          const why = error.name === 'QuotaExceededError' ? 'the storage quota is full'
                                                          : String(error.message || error);
          Module.ccall('webStorageFailed', null, ['string'], [why]);
        } else if (!error) {
          failed = false;
        }
        if (again) { again = false; save(); }
      });
    }
    return {
      async open() {
        FS.mkdirTree(dir);
        FS.mount(Module.IDBFS, {}, dir);
        await new Promise((resolve) => FS.syncfs(true, (error) => {
          if (error) log.host(`saved data not read from the browser: ${error.message || error}`);
          resolve();
        }));
      },
      written(path) { if (path.startsWith(dir + '/')) save(); },
      idle() {
        return new Promise((resolve) => {
          const check = () => (saving || again ? setTimeout(check, 10) : resolve());
          check();
        });
      },
    };
  }

  // ---- Sound ------------------------------------------------------------------------

  // Music and effects by resource name; decoded once, played through two volume controls.
  // Browsers let sound start only after a touch: the context resumes on the first one.
  function webAudio(FS) {
    const Context = window.AudioContext || window.webkitAudioContext;
    const context = new Context();
    const musicGain = context.createGain(), effectsGain = context.createGain();
    musicGain.connect(context.destination);
    effectsGain.connect(context.destination);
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
        v.source.onended = () => { if (!loop && !v.paused) v.stopped = true; };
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
    return {
      unlock() { if (context.state === 'suspended') context.resume(); },
      suspend() { context.suspend(); },
      playMusic(name, loop) { if (music) music.stop(); music = voice(name, loop, musicGain); music.start(); },
      stopMusic() { if (music) music.stop(); music = null; },
      pauseMusic(paused) { if (music) (paused ? music.pause() : music.resume()); },
      musicVolume(v) { musicGain.gain.value = v; },
      playEffect(name, loop, id) {
        for (const [key, e] of effects) if (e.stopped) effects.delete(key);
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
    };
  }

  // ---- The host app's features ------------------------------------------------------

  function features(Module, writableDir) {
    const badge = (id, shown) => { $(id).hidden = !shown; };
    const card = (id) => { $(id).hidden = false; };
    $('ad-close').onclick = () => { $('ad').hidden = true; };
    $('message-ok').onclick = () => { $('message').hidden = true; };
    let gateAnswer = 0, gatePath = '';
    $('gate-cancel').onclick = () => { $('gate').hidden = true; };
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
    return {
      moreGames: (shown) => badge('more-games', shown),
      homePopup: (shown) => badge('home-popup', shown),
      fullScreenAd() {
        card('ad');
        setTimeout(() => { $('ad').hidden = true; }, 1000);
      },
      // The same question for a grown-up as the desktop asks, then the browser's share
      // sheet where there is one, otherwise a download.
      share(path) {
        const a = 2 + Math.floor(Math.random() * 8), b = 2 + Math.floor(Math.random() * 8);
        gateAnswer = a * b;
        gatePath = path;
        $('gate-question').textContent = `To share the picture, answer: what is ${a} × ${b}?`;
        const choices = [gateAnswer, gateAnswer + a, Math.max(1, gateAnswer - b)].sort(() => Math.random() - 0.5);
        const answers = $('gate-answers');
        answers.replaceChildren(...choices.map((n) => {
          const button = document.createElement('button');
          button.textContent = n;
          button.onclick = () => {
            $('gate').hidden = true;
            if (n === gateAnswer) share(gatePath);
          };
          return button;
        }));
        card('gate');
      },
      message(title, text) {
        $('message-title').textContent = title;
        $('message-text').textContent = text;
        card('message');
      },
      writableDir,
    };
  }

  // ---- The frame on the canvas ------------------------------------------------------

  // Draws the module's frame (RGBA rows bottom first, alpha not shown, as a screen shows
  // it) stretched over the canvas: WebGL where there is one, else a 2-D canvas.
  function screen(canvas, Module) {
    const gl = canvas.getContext('webgl', { alpha: false, antialias: false, depth: false });
    if (gl) {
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
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      let w = 0, h = 0;
      return (ptr, width, height) => {
        const pixels = Module.HEAPU8.subarray(ptr, ptr + width * height * 4);
        gl.viewport(0, 0, canvas.width, canvas.height);
        if (width !== w || height !== h) {
          w = width; h = height;
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        } else {
          gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        }
        gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      };
    }
    const context = canvas.getContext('2d', { alpha: false });
    const frame = document.createElement('canvas');
    const frameContext = frame.getContext('2d');
    let image = null;
    return (ptr, width, height) => {
      if (!image || image.width !== width || image.height !== height) {
        frame.width = width; frame.height = height;
        image = frameContext.createImageData(width, height);
      }
      const rowBytes = width * 4, out = image.data, heap = Module.HEAPU8;
      for (let y = 0; y < height; ++y) {
        out.set(heap.subarray(ptr + (height - 1 - y) * rowBytes, ptr + (height - y) * rowBytes), y * rowBytes);
      }
      for (let i = 3; i < out.length; i += 4) out[i] = 255;
      frameContext.putImageData(image, 0, 0);
      context.drawImage(frame, 0, 0, canvas.width, canvas.height);
    };
  }

  // ---- Start ------------------------------------------------------------------------

  function surfaceSize() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(innerWidth * ratio)), Math.max(1, Math.round(innerHeight * ratio))];
  }

  async function loadModule(page) {
    return createMoonbloom({
      page,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    });
  }

  async function resourceIndex() {
    const response = await fetch('resources.json');
    if (!response.ok) throw new Error(`resources.json: HTTP ${response.status}`);
    return response.json();
  }

  function startArgs(options) {
    return options.map(String).join('\n');
  }

  // A child playing: frames at the display's rate, input from the page.
  async function play() {
    progress.show('Loading…');
    const index = await resourceIndex();
    const sum = (list) => list.reduce((n, [, size]) => n + size, 0);
    progress.total = sum(index.first);
    const page = { logText: (t) => log.text(t) };
    const Module = await loadModule(page);
    await fetchInto(Module.FS, index.first);

    const dataDir = '/data';
    const store = storage(Module, dataDir);
    await store.open();
    page.audio = webAudio(Module.FS);
    page.features = features(Module, dataDir);
    page.fileWritten = (path) => store.written(path);
    let leaveAsked = false;
    page.leaveRequested = () => { leaveAsked = true; };

    const canvas = $('game');
    let [width, height] = surfaceSize();
    canvas.width = width; canvas.height = height;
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
    progress.total = sum(index.rest);
    progress.done = 0;
    fetchInto(Module.FS, index.rest).then(() => { ready = true; progress.hide(); });

    // Back: Escape, or the browser's back button. One history entry of our own makes the
    // browser's back reach the game first; when the game has nothing to go back to (the
    // title), the entry is left gone, so the next back leaves the page.
    let ownEntry = false, ignorePop = false, backPending = null;
    const pushEntry = () => { if (!ownEntry) { history.pushState({ moonbloom: true }, ''); ownEntry = true; } };
    pushEntry();
    const back = (fromBrowser) => {
      if (!ready) return;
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
      page.audio.unlock();
      if (e.key === 'Escape' || e.key === 'Backspace') { e.preventDefault(); back(false); }
    });
    const afterBack = () => {
      if (!backPending) return;
      if (leaveAsked && backPending === 'key' && ownEntry) { ignorePop = true; ownEntry = false; history.back(); }
      if (!leaveAsked) pushEntry();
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
      page.audio.unlock();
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
      if (document.hidden) { Module._webPause(); page.audio.suspend(); } else { Module._webResume(); page.audio.unlock(); }
    });

    // A new size or orientation is a new surface.
    addEventListener('resize', () => {
      [width, height] = surfaceSize();
      canvas.width = width; canvas.height = height;
      Module._webSurfaceChanged(width, height);
    });

    // Real time, one tick per 1/60 s whatever the display's rate; after a long stall the
    // clock starts afresh rather than racing to catch up.
    let due = performance.now();
    const frame = (now) => {
      let ticks = 0;
      while (now >= due && ticks < 4) {
        Module._webFrame();
        afterBack();
        due += FRAME_SECONDS * 1000;
        ++ticks;
      }
      if (now - due > 10 * FRAME_SECONDS * 1000) due = now;
      if (ticks) draw(Module._webFramePixels(), Module._webFrameWidth(), Module._webFrameHeight());
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    window.moonbloom = { Module, ready: () => ready };
  }

  // tools/web play: everything loaded first, then the script at fixed steps as fast as the
  // page allows, its log lines and shots handed to the driver.
  function awaitDriver() {
    window.moonbloomPlay = async (config) => {
      const pending = [];
      log.sink = (line) => pending.push(window.moonbloomLogLine(line));
      const index = await resourceIndex();
      const page = { logText: (t) => log.text(t) };
      const Module = await loadModule(page);
      await fetchInto(Module.FS, [...index.first, ...index.rest]);
      const FS = Module.FS;
      FS.mkdirTree(config.cwd);
      FS.chdir(config.cwd);
      for (const dir of config.dirs) FS.mkdirTree(dir);
      const dataDir = Module.ccall('webDataDir', 'string', ['string', 'string', 'string'],
                                   [startArgs(config.args), config.home, config.dataHome]);
      const store = storage(Module, dataDir);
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
        const canvas = $('game');
        canvas.width = 1024; canvas.height = 768;
        const draw = screen(canvas, Module);
        do {
          code = Module._webScriptFrames(120);
          draw(Module._webFramePixels(), Module._webFrameWidth(), Module._webFrameHeight());
          await new Promise((resolve) => setTimeout(resolve, 0));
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
      const Module = await loadModule(page);
      await fetchInto(Module.FS, [...index.first, ...index.rest]);
      page.audio = webAudio(Module.FS);
      page.features = features(Module, '/bench');
      page.leaveRequested = () => {};
      page.fileWritten = () => {};
      Module.ccall('webStart', 'number', ['string', 'string', 'string', 'string', 'string', 'string'],
                   [startArgs(['--size', '1024x768', '--lang', 'en', '--data-dir', '/bench']), '', '', '', '', '']);
      const canvas = $('game');
      canvas.width = 1024; canvas.height = 768;
      const draw = screen(canvas, Module);
      const frames = (n) => { for (let i = 0; i < n; ++i) Module._webFrame(); };
      const tap = (x, y) => {
        Module._webPointer(0, 0, x, 768 - y); frames(1);
        Module._webPointer(2, 0, x, 768 - y); frames(1);
      };
      const measure = (scene) => new Promise((resolve) => {
        const times = [];
        const start = performance.now();
        const frame = () => {
          const t0 = performance.now();
          Module._webFrame();
          draw(Module._webFramePixels(), Module._webFrameWidth(), Module._webFrameHeight());
          const t1 = performance.now();
          times.push(t1 - t0);
          if (t1 - start < 10000) { requestAnimationFrame(frame); return; }
          times.sort((a, b) => a - b);
          resolve({ scene, frames: times.length, seconds: (t1 - start) / 1000,
                    median: times[times.length >> 1], p95: times[Math.floor(times.length * 0.95)] });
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

  function unsupported(missing) {
    $('unsupported-what').textContent = missing.join(' and ');
    $('unsupported').hidden = false;
    $('loading').hidden = true;
  }

  const missing = missingFeatures();
  if (missing.length) {
    unsupported(missing);
  } else if (playMode) {
    awaitDriver();
  } else if (benchMode) {
    awaitBench();
  } else {
    if ('serviceWorker' in navigator && location.protocol !== 'file:')
      navigator.serviceWorker.register('sw.js').catch(() => {});
    play().catch((error) => {
      log.host(`the game could not start: ${error.message}`);
      progress.show(`The game could not start: ${error.message}`);
    });
  }
})();
