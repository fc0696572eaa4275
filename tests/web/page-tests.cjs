// page-tests TEST SITE: the game in a headless Chromium page as a child gets it, driven by
// real pointer events on the page (not the script path).
//   touch    the title's play button, tapped with a finger, opens the level menu
//   reload   a language chosen on the title is still chosen after the page reloads
//   missing  a resource the server lacks gives one log line, and the game goes on
'use strict';

const { serve, launch } = require('../../web/driver/browser.cjs');

const VIEW = { width: 1024, height: 768 };  // one CSS pixel a design point

function fail(text) {
  console.log(`FAIL ${text}`);
  process.exit(1);
}

// A page with its log lines collected; resolves once the title shows and every resource
// has arrived.
async function openGame(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ ...VIEW, hasTouch: true });
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => fail(`page error: ${error.message}`));
  const game = { page, lines };
  game.waitFor = async (text, seconds = 20) => {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if (lines.some((line) => line.includes(text))) return;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    fail(`no log line with ${JSON.stringify(text)} within ${seconds} s; the last were:\n  ` +
         lines.slice(-8).join('\n  '));
  };
  // Design points have their origin at the bottom left.
  game.tap = (x, y) => page.touchscreen.tap(x, VIEW.height - y);
  game.load = async () => {
    lines.length = 0;
    await page.goto(url, { waitUntil: 'load' });
    await game.waitFor('"Moonbloom_MainScreen"');
    await page.waitForFunction(() => window.moonbloom && window.moonbloom.ready(), { timeout: 30000 });
    await new Promise((resolve) => setTimeout(resolve, 2500));  // the buttons slide in
  };
  return game;
}

const tests = {
  async touch(game) {
    await game.load();
    await game.tap(707, 393);
    await game.waitFor('"Moonbloom_LevelScreen"', 10);
  },

  async reload(game) {
    await game.load();
    await game.waitFor('LanguageID IsLocalAppLanguage false');
    await game.tap(191, 704);  // the globe
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await game.tap(440, 594);  // French, the second flag
    await game.waitFor('LanguageID IsLocalAppLanguage true 1', 10);
    await new Promise((resolve) => setTimeout(resolve, 500));  // the browser's storage saves
    await game.load();
    await game.waitFor('LanguageID IsLocalAppLanguage true 1', 10);
  },

  async missing(game, server) {
    await game.load();
    await game.tap(707, 393);
    await game.waitFor('"Moonbloom_LevelScreen"', 10);
    await game.tap(657, 112);  // the carousel's next arrow: the same sound again
    await new Promise((resolve) => setTimeout(resolve, 1000));
    // Besides the audio calls, which name every sound played.
    const named = game.lines.filter((line) => line.includes(server.hiddenName) &&
                                               !line.startsWith('[audio] effect played'));
    if (named.length !== 1) fail(`${named.length} log lines name ${server.hiddenName}: ${named.join(' | ')}`);
  },
};

async function main() {
  const [name, site] = process.argv.slice(2);
  const test = tests[name];
  if (!test) fail(`unknown test ${name}`);
  // The burst's sound: played by the tap that opens the level menu, and again on its arrows.
  const hiddenName = 'particle 1.mp3';
  const server = await serve(site, { hidden: name === 'missing' ? [`resources/${hiddenName}`] : [] });
  server.hiddenName = hiddenName;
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
