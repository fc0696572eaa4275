// bench SITE SCENE_FRAMES RESOURCES: frame times of the title and spa page 1 in headless
// Chromium (requestAnimationFrame for 10 s each), beside the same scenes' native frame times
// measured in the same run, and what a first and a second visit transfer and how soon they
// show the title.
'use strict';

const { execFileSync } = require('child_process');
const { serve, launch } = require('../../web/driver/browser.cjs');

async function main() {
  const [site, nativeBench, resources] = process.argv.slice(2);
  const native = execFileSync(nativeBench, [resources], { encoding: 'utf8' })
    .trim().split('\n').map((line) => JSON.parse(line));

  const server = await serve(site);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    // A visit as a child makes it: the page until the title shows and all has arrived. The
    // first from nothing; the second with the service worker in charge and its copies kept.
    const visit = async (label) => {
      let titleShown = null;
      const before = { ...server.stats };
      const started = Date.now();
      const watch = (message) => {
        if (titleShown === null && message.text().includes('"Moonbloom_MainScreen"')) titleShown = Date.now();
      };
      page.on('console', watch);
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForFunction(() => window.moonbloom, { timeout: 60000, polling: 20 });
      const splash = (Date.now() - started) / 1000;
      await page.waitForFunction(() => window.moonbloom.ready(), { timeout: 60000, polling: 20 });
      const ready = (Date.now() - started) / 1000;
      const bytes = server.stats.bytes - before.bytes, requests = server.stats.requests - before.requests;
      while (titleShown === null) await new Promise((resolve) => setTimeout(resolve, 20));
      page.off('console', watch);
      console.log(`${label}: ${(bytes / 1e6).toFixed(2)} MB in ${requests} requests; ` +
                  `the splash ${splash.toFixed(2)} s, the title ${((titleShown - started) / 1000).toFixed(2)} s, ` +
                  `everything ${ready.toFixed(2)} s after the request`);
    };
    await visit('first visit');
    await visit('second visit');

    await page.goto(`${server.url}?bench`, { waitUntil: 'load' });
    const web = await page.evaluate(() => window.moonbloomBench());
    // The module's part is what the native figure measures; the rest puts the frame on screen.
    console.log(`scene        browser (${web[0].screen}) median / p95 (frames in 10 s)  of it the module   ` +
                'native median / p95   ratio (module alone)');
    for (const w of web) {
      const n = native.find((x) => x.scene === w.scene);
      const fps = w.frames / w.seconds;
      console.log(`${w.scene.padEnd(12)} ${w.median.toFixed(2)} / ${w.p95.toFixed(2)} ms (${w.frames}, ${fps.toFixed(1)}/s)`.padEnd(56) +
                  `${w.moduleMedian.toFixed(2)} ms`.padEnd(19) + `${n.median.toFixed(2)} / ${n.p95.toFixed(2)} ms`.padEnd(22) +
                  `${(w.median / n.median).toFixed(2)}x (${(w.moduleMedian / n.median).toFixed(2)}x)`);
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => { console.error(error.stack || String(error)); process.exit(1); });
