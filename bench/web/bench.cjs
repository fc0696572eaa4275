// bench SITE SCENE_FRAMES: frame times of the title and spa page 1 in headless Chromium
// (requestAnimationFrame for 10 s each), beside the same scenes' native frame times measured
// in the same run, and the transfer size of a first visit.
'use strict';

const { execFileSync } = require('child_process');
const path = require('path');
const { serve, launch } = require('../../web/driver/browser.cjs');

async function main() {
  const [site, nativeBench] = process.argv.slice(2);
  const resources = path.join(site, 'resources');
  const native = execFileSync(nativeBench, [resources], { encoding: 'utf8' })
    .trim().split('\n').map((line) => JSON.parse(line));

  const server = await serve(site);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    // A first visit as a child makes it: the page until the title shows and all has arrived.
    const started = Date.now();
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.moonbloom, { timeout: 60000 });
    const toTitle = (Date.now() - started) / 1000;
    await page.waitForFunction(() => window.moonbloom.ready(), { timeout: 60000 });
    const firstVisit = server.stats.bytes;

    await page.goto(`${server.url}?bench`, { waitUntil: 'load' });
    const web = await page.evaluate(() => window.moonbloomBench());
    console.log(`first visit: ${(firstVisit / 1e6).toFixed(2)} MB transferred; title shown ${toTitle.toFixed(2)} s after the request`);
    console.log('scene        browser median / p95 (frames in 10 s)   native median / p95   ratio');
    for (const w of web) {
      const n = native.find((x) => x.scene === w.scene);
      const fps = w.frames / w.seconds;
      console.log(`${w.scene.padEnd(12)} ${w.median.toFixed(2)} / ${w.p95.toFixed(2)} ms (${w.frames}, ${fps.toFixed(1)}/s)`.padEnd(52) +
                  `${n.median.toFixed(2)} / ${n.p95.toFixed(2)} ms`.padEnd(22) + `${(w.median / n.median).toFixed(2)}x`);
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => { console.error(error.stack || String(error)); process.exit(1); });
