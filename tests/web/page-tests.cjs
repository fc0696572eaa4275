// page-tests TEST SITE: the game in a headless Chromium page as a child gets it, driven by
// real pointer events and keys on the page (not the script path).
//   play         sound waits for the first touch; the ad card; volumes; hidden and shown;
//                a new size, orientation or pixel ratio is a new surface
//   back         Escape and the browser's back reach the game first; a second on the title
//                leaves the page
//   share        the parental gate, then a download of the picture or the Web Share sheet;
//                the saved picture survives a reload
//   storage      a chosen language survives a reload; a picture too big for the storage
//                quota gives one line, the game goes on, what was saved before stays and
//                what is saved after is kept
//   offline      the manifest and icons; after one visit the game starts with the site gone
//   missing      a resource the packs lack gives one log line, and the game goes on
//   screen       the canvas shows the game's frame, at fixed steps and in play; the host's
//                notices, one after another
//   unsupported  a browser without WebAssembly, its SIMD or Web Audio gets a plain page
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch } = require('../../web/driver/browser.cjs');

const VIEW = { width: 1024, height: 768 };  // one CSS pixel a design point
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function fail(text) {
  console.log(`FAIL ${text}`);
  process.exit(1);
}

function expect(condition, text) {
  if (!condition) fail(text);
}

// A page with its log lines collected.
async function openGame(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ ...VIEW, hasTouch: true });
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => fail(`page error: ${error.message}`));
  const game = { page, lines, url };
  // A look into the page that, unlike page.evaluate, is no user gesture: the page's
  // sound must wait for the test's touches alone.
  const cdp = await page.createCDPSession();
  game.look = async (fn, ...args) => {
    const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', {
      expression: `(${fn})(...${JSON.stringify(args)})`,
      awaitPromise: true, returnByValue: true, userGesture: false,
    });
    if (exceptionDetails) fail(`in the page: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  };
  const count = (text) => lines.filter((line) => line.includes(text)).length;
  game.count = count;
  // Waits for the n-th line with the text since the page was loaded.
  game.waitFor = async (text, seconds = 20, n = 1) => {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if (count(text) >= n) return;
      await sleep(20);
    }
    fail(`no log line with ${JSON.stringify(text)} (${n}) within ${seconds} s; the last were:\n  ` +
         lines.slice(-8).join('\n  '));
  };
  game.until = async (what, test, seconds = 10) => {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if (await test()) return;
      await sleep(20);
    }
    fail(`${what}: not so within ${seconds} s`);
  };
  // Design points have their origin at the bottom left.
  game.tap = (x, y) => page.touchscreen.tap(x, VIEW.height - y);
  game.audio = () => game.look(() => window.moonbloom.audio.state());
  game.shown = (id) => game.look((i) => !document.getElementById(i).hidden, id);
  // The title, once every resource has arrived and its buttons have slid in.
  game.load = async () => {
    lines.length = 0;
    await page.goto(url, { waitUntil: 'load' });
    await game.waitFor('"Moonbloom_MainScreen"');
    await game.until('every resource', () => game.look(() => !!(window.moonbloom && window.moonbloom.ready())), 30);
    await sleep(2500);
  };
  game.toLevelMenu = async () => {
    await game.tap(707, 393);
    await game.waitFor('"Moonbloom_LevelScreen"', 10);
    await game.until('the ad card gone', async () => !(await game.shown('ad')), 3);
    await sleep(1500);  // the back key works two seconds after a screen opens
  };
  game.toSpa = async () => {
    await game.toLevelMenu();
    await game.tap(514, 408);
    await game.waitFor('"Moonbloom_SpaView"', 10);
    await sleep(2500);
  };
  return game;
}

// The page hidden or shown, as when the browser's tab or app goes to the background.
async function setHidden(game, hidden) {
  await game.look((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const tests = {
  async play(game) {
    const { page } = game;
    await game.load();
    let sound = await game.audio();
    expect(sound.context === 'suspended', `sound before any touch: ${sound.context}`);
    expect(sound.effectsSounding === 0, `${sound.effectsSounding} effects wait to burst out at the first touch`);
    expect(sound.music && sound.music.name === 'music.mp3', `the music: ${JSON.stringify(sound.music)}`);

    // The first touch lets sound start; the level menu shows its ad card over a shade that
    // keeps touches from the game, for a second.
    await game.tap(707, 393);
    await game.waitFor('"Moonbloom_LevelScreen"', 10);
    await game.until('sound after the first touch', async () => (await game.audio()).context === 'running', 3);
    expect(await game.shown('ad') && await game.shown('shade'), 'no ad card over a shade on the level menu');
    const played = () => game.count('[audio] effect played');
    let effects = played();
    await game.tap(657, 112);  // the carousel's next arrow, under the shade
    await sleep(300);
    expect(played() === effects, 'a tap on the shade reached the game');
    await game.until('the ad card gone', async () => !(await game.shown('ad')) && !(await game.shown('shade')), 3);

    // A new size, a turn of the device, a new pixel ratio: the canvas keeps the frame, the
    // page stretches it, and the game takes each as a new surface, so the arrow is where the
    // finger lands.
    const surfaces = [
      { width: 768, height: 1024, deviceScaleFactor: 1 },
      { width: 1024, height: 768, deviceScaleFactor: 2 },
      { width: 900, height: 600, deviceScaleFactor: 1.5 },
    ];
    for (const view of surfaces) {
      await page.setViewport({ ...view, hasTouch: true });
      await sleep(1000);  // the arrow rests after a turn
      const shown = await game.look(() => {
        const canvas = document.getElementById('game'), box = canvas.getBoundingClientRect();
        return [canvas.width, canvas.height, box.width, box.height];
      });
      expect(shown.join() === [1024, 768, view.width, view.height].join(), `the canvas on ${JSON.stringify(view)}: ${shown}`);
      effects = played();
      await page.touchscreen.tap(657 * view.width / 1024, (768 - 112) * view.height / 768);
      await sleep(300);
      expect(played() === effects + 1, `the arrow missed on ${JSON.stringify(view)}`);
    }
    await page.setViewport({ ...VIEW, hasTouch: true });

    // Hidden and shown: the game's background and foreground, the sound held meanwhile.
    await setHidden(game, true);
    await game.waitFor('[audio] music paused', 3);
    sound = await game.audio();
    expect(sound.context === 'suspended' && sound.music.paused, `sound while hidden: ${JSON.stringify(sound)}`);
    await setHidden(game, false);
    await game.waitFor('[audio] music resumed', 3);
    await game.until('sound when shown again', async () => {
      const s = await game.audio();
      return s.context === 'running' && s.music.sounding;
    }, 3);

    // The settings panel's music and voice buttons turn the two volumes down.
    await game.tap(514, 408);  // the centred level, the last
    await game.waitFor('"Moonbloom_dressup_view"', 10);
    await sleep(2500);
    sound = await game.audio();
    expect(sound.musicVolume === 1 && sound.effectsVolume === 1, `volumes in the level: ${JSON.stringify(sound)}`);
    await game.tap(46, 705);  // the settings button opens the panel
    await sleep(1500);
    await game.tap(224, 705);
    await game.waitFor('[audio] music volume 0.00', 3);
    await game.tap(311, 705);
    await game.waitFor('[audio] effects volume 0.00', 3);
    sound = await game.audio();
    expect(sound.musicVolume === 0 && sound.effectsVolume === 0, `volumes turned down: ${JSON.stringify(sound)}`);
  },

  async back(game) {
    const { page } = game;
    const own = () => game.look(() => !!(history.state && history.state.moonbloom));
    const leaves = async (press) => {
      await Promise.all([page.waitForNavigation({ timeout: 5000 }), press()]);
      expect(page.url() === 'about:blank', `still at ${page.url()} after the second back on the title`);
    };
    for (const [how, press] of [['Escape', () => page.keyboard.press('Escape')],
                                ['the browser\'s back', () => page.goBack()]]) {
      await page.goto('about:blank');
      await game.load();
      await game.toLevelMenu();
      // Back from the level menu is the game's: the title, and the page keeps its entry.
      await press();
      await game.waitFor('"Moonbloom_MainScreen"', 10, 2);
      await sleep(2500);  // the title's back key works two seconds after it opens
      expect(page.url() === game.url && await own(), `${how} on the level menu left the game's entry`);
      // On the title the game asks to leave: the entry goes, the page stays.
      await press();
      await game.waitFor('getInstance', 5);
      await sleep(300);
      expect(page.url() === game.url && !(await own()), `${how} on the title: ${page.url()}, entry kept ${await own()}`);
      await leaves(press);
    }
  },

  async share(game) {
    const { page } = game;
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'moonbloom-downloads-'));
    const cdp = await page.browser().target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const started = [];
    let completed = 0;
    cdp.on('Browser.downloadWillBegin', (e) => started.push(e.suggestedFilename));
    cdp.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') ++completed; });
    try {
      await game.load();
      await game.toSpa();
      await game.tap(46, 705);  // the settings button opens the panel
      await sleep(1500);
      let shares = 0;
      const gate = async () => {
        await sleep(1100);  // the share button rests a second after a press
        await game.tap(400, 705);
        await game.waitFor('share sheet behind a parental gate', 5, ++shares);
        expect(await game.shown('gate') && await game.shown('shade'), 'no parental gate over a shade');
        const [a, b] = (await page.$eval('#gate-question', (e) => e.textContent)).match(/\d+/g).map(Number);
        expect(a >= 6 && a <= 9 && b >= 6 && b <= 9, `too easy a question: ${a} x ${b}`);
        return a * b;
      };
      const answer = (pick) => page.$$eval('#gate-answers button', (buttons, p) => {
        const button = buttons.find((x) => (p.right ? Number(x.textContent) === p.product : Number(x.textContent) !== p.product));
        button.click();
      }, pick);

      // A wrong answer and Cancel close the gate and share nothing.
      await answer({ product: await gate(), right: false });
      await gate();
      await page.click('#gate-cancel');
      await sleep(500);
      expect(!(await game.shown('gate')) && !(await game.shown('shade')), 'the gate stays up');
      expect(started.length === 0, `shared without the right answer: ${started}`);

      // The right answer: without a share sheet, a download of the picture the game saved.
      await answer({ product: await gate(), right: true });
      await game.until('the download', async () => completed === 1, 5);
      expect(started.join() === 'Image_Save.png', `downloaded ${started}`);
      const picture = async () => Buffer.from(await game.look(() => [...window.moonbloom.Module.FS.readFile('/data/Image_Save.png')]));
      const saved = await picture();
      const downloaded = fs.readFileSync(path.join(downloads, 'Image_Save.png'));
      expect(saved.length > 1000 && saved.equals(downloaded), `the download (${downloaded.length} bytes) is not the picture (${saved.length})`);

      // With a share sheet, the picture goes to it instead.
      await game.look(() => {
        navigator.canShare = (data) => data.files.length === 1;
        navigator.share = async (data) => { window.sharedFile = { name: data.files[0].name, type: data.files[0].type, size: data.files[0].size }; };
      });
      await answer({ product: await gate(), right: true });
      await game.until('the share sheet', () => game.look(() => !!window.sharedFile), 5);
      const shared = await game.look(() => window.sharedFile);
      expect(shared.name === 'Image_Save.png' && shared.type === 'image/png' && shared.size === (await picture()).length,
             `shared ${JSON.stringify(shared)}`);
      expect(started.length === 1, 'downloaded as well as shared');

      // The saved picture survives a reload, as the settings do.
      const kept = await picture();
      await sleep(500);  // the browser's storage saves
      await game.load();
      const reloaded = await picture();
      expect(reloaded.equals(kept), `after a reload the picture has ${reloaded.length} bytes, not ${kept.length}`);
    } finally {
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  },

  async storage(game, server) {
    const { page } = game;
    const chooseLanguage = async (x) => {
      await game.tap(191, 704);  // the globe
      await sleep(1500);
      await game.tap(x, 594);
    };
    // Room for the settings and the service worker's copy of the page's own files, not for
    // a picture; the worker keeps nothing else, so the room taken is the same every time.
    await page.setBypassServiceWorker(true);
    const cdp = await page.createCDPSession();
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(server.url).origin, quotaSize: 400000 });
    await game.load();
    await game.waitFor('LanguageID IsLocalAppLanguage false');
    await chooseLanguage(440);  // French, the second flag
    await game.waitFor('LanguageID IsLocalAppLanguage true 1', 10);
    await sleep(500);  // the browser's storage saves
    await game.load();
    await game.waitFor('LanguageID IsLocalAppLanguage true 1', 10);

    // No room for the shared picture: one line however often its save fails, and the game
    // goes on.
    const full = '[host] saved data not stored in the browser: the storage quota is full';
    await game.toSpa();
    await game.tap(46, 705);  // the settings button opens the panel
    await sleep(1500);
    for (let share = 1; share <= 2; ++share) {
      await game.tap(400, 705);
      await game.waitFor('share sheet behind a parental gate', 5, share);
      await game.waitFor(full, 5);
      await sleep(500);
      await page.click('#gate-cancel');
      await sleep(1100);  // the share button rests a second after a press
    }
    expect(game.count(full) === 1, `${game.count(full)} lines for the full storage`);
    await game.tap(137, 705);  // the panel's level menu button
    await game.waitFor('"Moonbloom_LevelScreen"', 10);

    // A file written after the failed one is kept: each file is stored on its own, so the
    // picture that does not fit takes nothing with it. The settings saved before the storage
    // filled are still there when the title comes back.
    await sleep(1500);
    await game.tap(85, 710);  // the level menu's home button
    await game.waitFor('LanguageID IsLocalAppLanguage true 1', 10, 2);
    await sleep(2500);
    await chooseLanguage(604);  // German, the third flag
    await game.waitFor('LanguageID IsLocalAppLanguage true 2', 10);
    await sleep(500);
    await game.load();
    await game.waitFor('LanguageID IsLocalAppLanguage true 2', 10);
  },

  async offline(game, server) {
    const { page } = game;
    await game.load();
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    expect(manifest.errors.length === 0, `manifest errors: ${JSON.stringify(manifest.errors)}`);
    const data = JSON.parse(manifest.data);
    expect(data.name === 'Moonbloom' && data.start_url && data.display, `manifest: ${manifest.data}`);
    for (const icon of data.icons) {
      const size = await game.look(async (src) => {
        const bitmap = await createImageBitmap(await (await fetch(src)).blob());
        return `${bitmap.width}x${bitmap.height}`;
      }, icon.src);
      expect(size === icon.sizes, `the icon ${icon.src} is ${size}, not ${icon.sizes}`);
    }
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    expect(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);

    // The site gone, the page comes back from what the service worker kept.
    await server.close();
    await game.load();
    await game.toLevelMenu();
  },

  async missing(game, server) {
    await game.load();
    await game.toLevelMenu();
    await game.tap(657, 112);  // the carousel's next arrow: the same sound again
    await sleep(1000);
    // Besides the audio calls, which name every sound played.
    const named = game.lines.filter((line) => line.includes(server.unlisted) &&
                                               !line.startsWith('[audio] effect played'));
    expect(named.length === 1, `${named.length} log lines name ${server.unlisted}: ${named.join(' | ')}`);
    await game.tap(514, 408);  // the centred level, now the makeup
    await game.waitFor('"Moonbloom_P2_MakeUp"', 10);
  },

  async screen(game) {
    const { page } = game;
    await page.goto(`${game.url}?play`, { waitUntil: 'load' });
    await page.exposeFunction('moonbloomLogLine', (line) => game.lines.push(line));
    await page.exposeFunction('moonbloomWriteFile', () => {});
    const result = await page.evaluate((config) => window.moonbloomPlay(config), {
      args: ['--headless', '--script', 'notices.script', '--data-dir', '/tmp/notices'],
      scriptName: 'notices.script',
      scriptText: 'wait 0.5\nhost-ad-available\nhost-ad-shown\nwait 0.5\n',
      cwd: '/tmp', dirs: [], locale: 'C', home: '/tmp', dataHome: '',
    });
    expect(result.code === 0, `the script: ${JSON.stringify(result)}`);

    // The canvas holds the last frame upright, every pixel as the game drew it but opaque.
    const differing = () => game.look(() => {
      const { Module } = window.moonbloom;
      const width = Module._webFrameWidth(), height = Module._webFrameHeight();
      const frame = Module.HEAPU8.subarray(Module._webFramePixels(), Module._webFramePixels() + width * height * 4);
      const canvas = document.getElementById('game');
      if (canvas.width !== width || canvas.height !== height) return -1;
      const shown = canvas.getContext('2d').getImageData(0, 0, width, height).data;
      let count = 0;
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width * 4; ++x) {
          const drawn = (x & 3) === 3 ? 255 : frame[(height - 1 - y) * width * 4 + x];
          if (shown[y * width * 4 + x] !== drawn) ++count;
        }
      }
      return count;
    });
    const wrong = await differing();
    expect(wrong === 0, `${wrong} bytes of the canvas are not the frame's`);
    const notice = () => game.look(() => (document.getElementById('message').hidden ? null
      : ['message-title', 'message-text', 'message-ok'].map((id) => document.getElementById(id).textContent)));
    const seen = [];
    for (let n; (n = await notice()) && seen.length < 3;) {
      seen.push(n.join(' / '));
      await page.click('#message-ok');
    }
    const want = ['AdColony ad Available / AdColony ad Available / OK (1 more)',
                  'AdColony Video Compelte / AdColony Video Compelte / OK'];
    expect(seen.join('\n') === want.join('\n'), `the notices:\n${seen.join('\n')}`);

    // In play each frame brings only what changed to the canvas: the title's sparkles and
    // the girl. The canvas still holds the frame, pixel for pixel.
    await game.load();
    for (let look = 1; look <= 3; ++look) {
      const off = await differing();
      expect(off === 0, `in play, look ${look}: ${off} bytes of the canvas are not the frame's`);
      await sleep(700);
    }
  },

  async unsupported(game, server) {
    const cases = [
      ['WebAssembly', () => { delete window.WebAssembly; }],
      ['WebAssembly SIMD', () => { WebAssembly.validate = () => false; }],
      ['Web Audio', () => { delete window.AudioContext; delete window.webkitAudioContext; }],
      ['WebAssembly and Web Audio', () => { delete window.WebAssembly; delete window.AudioContext; delete window.webkitAudioContext; }],
    ];
    for (const [lacking, remove] of cases) {
      const page = await game.page.browser().newPage();
      await page.evaluateOnNewDocument(remove);
      const requests = [];
      page.on('request', (r) => requests.push(new URL(r.url()).pathname));
      await page.goto(server.url, { waitUntil: 'load' });
      await sleep(300);
      const shown = await page.evaluate(() => ({
        card: !document.getElementById('unsupported').hidden,
        what: document.getElementById('unsupported-what').textContent,
        loading: !document.getElementById('loading').hidden,
      }));
      expect(shown.card && !shown.loading && shown.what === lacking, `lacking ${lacking}: ${JSON.stringify(shown)}`);
      const fetched = requests.filter((p) => /\.(wasm|pack)$|(moonbloom|host)\.js$/.test(p));
      expect(fetched.length === 0, `lacking ${lacking}, the page still fetched ${fetched}`);
      await page.close();
    }
  },
};

async function main() {
  const [name, site] = process.argv.slice(2);
  const test = tests[name];
  if (!test) fail(`unknown test ${name}`);
  // The burst's sound: played by the tap that opens the level menu, and again on its arrows.
  const unlisted = 'particle 1.mp3';
  const server = await serve(site, { unlisted: name === 'missing' ? [unlisted] : [] });
  server.unlisted = unlisted;
  const browser = await launch();
  try {
    await test(await openGame(browser, server.url), server);
    console.log(`PASS ${name}`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => fail(error.stack || String(error)));
