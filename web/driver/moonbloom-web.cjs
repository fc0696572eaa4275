// moonbloom-web: the web build's commands, run by tools/web.
//   serve SITE [--port N]           serve it on 127.0.0.1 and print the address
//   play SITE SCRIPT [options]      an input script in headless Chromium at fixed steps, with
//                                   the desktop host's options (--log, --size, --lang,
//                                   --seed, --data-dir); same log lines, same shot files
'use strict';

const fs = require('fs');
const path = require('path');
const { serve, launch, openPage } = require('./browser.cjs');

const BAD_INPUT = 2;

function fail(message, code = BAD_INPUT) {
  process.stderr.write(`moonbloom: ${message}\n`);
  process.exit(code);
}

// The folders the script's shots go to that exist here: the page makes the same ones, so
// a shot into a missing folder fails as it does on the desktop.
function shotFolders(scriptText, cwd) {
  const folders = new Set();
  for (const line of scriptText.split('\n')) {
    const match = /^\s*shot\s+(.+?)\s*$/.exec(line);
    if (!match) continue;
    const folder = path.dirname(path.resolve(cwd, match[1]));
    try {
      if (fs.statSync(folder).isDirectory()) folders.add(folder);
    } catch { /* the shot fails in the page too */ }
  }
  return [...folders];
}

function writeAtomically(file, bytes) {
  const temp = `${file}.tmp-${process.pid}`;
  fs.writeFileSync(temp, bytes);
  fs.renameSync(temp, file);
}

async function play(site, args) {
  const script = args.shift();
  if (!script) fail('play needs a script: tools/web play SCRIPT [options]');
  let scriptText;
  try {
    scriptText = fs.readFileSync(script, 'utf8');
  } catch {
    fail(`cannot read the script ${script}`);
  }
  // The log file is the driver's; the rest go to the module, which reads them as the desktop
  // host does (the same defaults, the same messages).
  const logIndex = args.findIndex((a) => a === '--log' || a.startsWith('--log='));
  let logFile = null;
  if (logIndex >= 0) {
    const [name, inline] = args[logIndex].split(/=(.*)/s);
    const value = inline ?? args[logIndex + 1];
    if (!value) fail(`${name} needs a value`);
    args.splice(logIndex, inline === undefined ? 2 : 1);
    try {
      logFile = fs.openSync(value, 'w');
    } catch {
      fail(`cannot write the log file ${value}`);
    }
  }
  const out = (line) => fs.writeSync(logFile ?? 2, `${line}\n`);

  const cwd = process.cwd();
  const server = await serve(site);
  const browser = await launch();
  try {
    const page = await openPage(browser, `${server.url}?play`);
    await page.exposeFunction('moonbloomLogLine', out);
    await page.exposeFunction('moonbloomWriteFile', (file, base64) => {
      writeAtomically(path.resolve(cwd, file), Buffer.from(base64, 'base64'));
    });
    const result = await page.evaluate((config) => window.moonbloomPlay(config), {
      args: ['--headless', '--script', script, ...args],
      scriptName: script,
      scriptText,
      cwd,
      dirs: shotFolders(scriptText, cwd),
      locale: process.env.LC_ALL || process.env.LC_MESSAGES || process.env.LANG || '',
      home: process.env.HOME || '',
      dataHome: process.env.XDG_DATA_HOME || '',
    });
    if (result.code !== 0) process.stderr.write(`moonbloom: ${result.message}\n`);
    return result.code;
  } finally {
    await browser.close();
    await server.close();
    if (logFile !== null) fs.closeSync(logFile);
  }
}

async function serveForever(site, args) {
  const portIndex = args.indexOf('--port');
  const port = portIndex >= 0 ? Number(args[portIndex + 1]) : 8017;
  const server = await serve(site, { port });
  process.stdout.write(`Moonbloom is at ${server.url} (Ctrl-C stops the server)\n`);
}

async function main() {
  const [command, site, ...args] = process.argv.slice(2);
  if (!site || !fs.existsSync(path.join(site, 'index.html')))
    fail(`no web build at ${site} (tools/web builds it)`);
  switch (command) {
    case 'serve':
      return serveForever(site, args);
    case 'play':
      process.exitCode = await play(site, args);
      return undefined;
    default:
      return fail(`unknown command ${command}`);
  }
}

main().catch((error) => fail(error.stack || String(error), 1));
