// The web build served on 127.0.0.1 and Debian's Chromium driven headless, for tools/web
// and the web tests.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.mp3': 'audio/mpeg',
};

// Serves the site folder; `unlisted` names resources the index leaves out, as if the packs
// had been made without them. Counts the bytes it sends, the page's transfer size.
function serve(site, { port = 0, unlisted = [] } = {}) {
  const root = fs.realpathSync(site);
  const index = path.join(root, 'resources.json');
  const stats = { bytes: 0, requests: 0 };
  const read = (file, done) => {
    if (file !== index || !unlisted.length) return fs.readFile(file, done);
    return fs.readFile(file, 'utf8', (error, text) => {
      if (error) return done(error);
      const resources = JSON.parse(text);
      for (const pack of resources.packs) pack.files = pack.files.filter(([name]) => !unlisted.includes(name));
      return done(null, Buffer.from(JSON.stringify(resources)));
    });
  };
  const server = http.createServer((request, response) => {
    let file;
    try {
      const url = new URL(request.url, 'http://127.0.0.1');
      file = path.join(root, decodeURIComponent(url.pathname));
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    const inside = file === root || file.startsWith(root + path.sep);
    if (!inside || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(inside ? 405 : 403).end();
      return;
    }
    read(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      stats.requests += 1;
      stats.bytes += bytes.length;
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': bytes.length,
        'Cache-Control': 'no-cache',
      });
      response.end(request.method === 'HEAD' ? undefined : bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        stats,
        // Gone at once, open connections too: as a network that went away.
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections();
        }),
      });
    });
  });
}

// Debian's chromium on PATH, or the one CHROMIUM names.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch { /* not here */ }
    }
  }
  throw new Error('no chromium found on PATH (tools/bootstrap installs Debian\'s); or set CHROMIUM');
}

// A headless Chromium with a fresh, empty profile: no saved data from an earlier run.
async function launch() {
  const puppeteer = require('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'moonbloom-chromium-'));
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
  ];
  // Chromium's sandbox refuses to start as root; only then is it turned off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    args,
    protocolTimeout: 30 * 60 * 1000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page whose console errors and crashes are reported, not lost.
async function openPage(browser, url, { onConsole } = {}) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => process.stderr.write(`page error: ${error.message}\n`));
  page.on('console', (message) => onConsole?.(message.text(), message.type()));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

module.exports = { serve, launch, openPage };
