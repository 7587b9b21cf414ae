// The browser and the server of the web tests and the web benchmark (bench/web.mjs): Debian's
// chromium, headless, WebGL2 through SwiftShader, driven by puppeteer-core; the page served from
// a folder by a small server of our own on a free port; one open page of the game.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the files below `dir` (nothing outside it) on 127.0.0.1; resolves to the server.
export function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.resolve(root, rel);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try { return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(); }
  catch (e) { throw new Error('no chromium on PATH (scripts/deps --web installs it)'); }
}

// Starts the browser; `extraArgs` are added to chromium's command line.
export function launch({ extraArgs = [], protocolTimeout = 180e3 } = {}) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
                '--autoplay-policy=no-user-gesture-required', ...extraArgs];
  // The sandbox cannot start as root; only then is it left off.
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium(), headless: true, args, protocolTimeout });
}

// One open page of the game (the web tests' and the web benchmark's): the game's console lines
// as they come, and the probe of what it shows (src/menus/MenuProbe.h). `timeout` bounds a page
// load to a running game.
export class PageOfGame {
  constructor(page, origin, { verbose = false, timeout = 120e3 } = {}) {
    this.page = page;
    this.origin = origin;
    this.verbose = verbose;
    this.timeout = timeout;
    this.lines = [];
    this.waiters = [];
    page.on('console', (m) => this.line(m.text()));
    page.on('pageerror', (e) => this.line('pageerror: ' + e.message));
  }
  line(text) {
    if (this.verbose) console.log('    | ' + text);
    this.lines.push(text);
    this.waiters = this.waiters.filter((w) => !(w.re.test(text) && (w.resolve(text), true)));
  }
  // Loads index.html with the query; the lines of an earlier load are forgotten.
  async open(query = '') {
    this.lines = [];
    await this.page.goto(`${this.origin}/index.html${query}`, { waitUntil: 'load', timeout: this.timeout });
    await this.waitLine(/^page: running /, this.timeout);
  }
  async reload() {
    this.lines = [];
    await this.page.reload({ waitUntil: 'load', timeout: this.timeout });
    await this.waitLine(/^page: running /, this.timeout);
  }
  // The first console line matching `re`, from this load's start on.
  waitLine(re, timeout) {
    const seen = this.lines.find((l) => re.test(l));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        reject(new Error(`no line like ${re} within ${timeout / 1000} s; the last lines:\n` +
                         this.lines.slice(-15).join('\n')));
      }, timeout);
      this.waiters.push({ re, resolve: (t) => { clearTimeout(timer); resolve(t); } });
    });
  }
  // The game's own account of what it shows (src/menus/MenuProbe.h).
  probe(control = '') {
    return this.page.evaluate((c) => {
      try { return JSON.parse(Module.ccall('tallgrass_menu_probe', 'string', ['string'], [c])); }
      catch (e) { return {}; }
    }, control);
  }
  // Waits until the probe of `control` satisfies `test` (a function of the probe's JSON, given
  // as source so that it runs in the page).
  async waitProbe(test, control, timeout, what) {
    try {
      await this.page.waitForFunction(
        (t, c) => {
          try {
            const j = JSON.parse(Module.ccall('tallgrass_menu_probe', 'string', ['string'], [c]));
            return new Function('j', 'return ' + t)(j);
          } catch (e) { return false; }
        },
        { polling: 250, timeout }, test, control);
    } catch (e) {
      throw new Error(`${what}: not within ${timeout / 1000} s (probe: ${JSON.stringify(await this.probe(control))})`);
    }
    return this.probe(control);
  }
  // Game pixels (origin top left) to the page's CSS pixels.
  async cssPoint(at, screen) {
    const size = await this.page.evaluate(() => [innerWidth, innerHeight]);
    return [(at[0] * size[0]) / screen[0], (at[1] * size[1]) / screen[1]];
  }
  async tapControl(control, timeout = this.timeout) {
    const j = await this.waitProbe('j.shown && !!j.at', control, timeout, `${control} shown`);
    const [x, y] = await this.cssPoint(j.at, j.screen);
    await this.page.touchscreen.tap(x, y);
  }
}
