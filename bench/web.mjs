// Measures the browser build (build it first with scripts/web) in Debian's headless chromium:
//   - page load to the first drawn frame, and to the loading scene ready to tap (median of runs);
//   - a Level1 frame (the objective screen over the hunt) against a bare WebGL2 page that only
//     clears (bench/web-clear.html), in the same browser;
//   - the desktop build's Level1 frame at the same size under Xvfb (build/ci or build/release);
//   - the download: .wasm, .js, data, raw and gzip-compressed.
//
//   node bench/web.mjs [--runs N] [--frames N]
// Not a test: figures only, from one run of this script, so the ratios compare like with like.
// The browser's frames are timed inside the page up to a finished picture; the desktop's are the
// run's own mean (frames over seconds, loading included).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { launch, serve } from '../tests/web/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..');
const pageDir = path.join(root, 'build/web');
const argv = process.argv.slice(2);
const num = (name, d) => (argv.includes(name) ? Number(argv[argv.indexOf(name) + 1]) : d);
const runs = num('--runs', 5);
const frames = num('--frames', 300);
const size = { width: 640, height: 360 };
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const ms = (x) => `${x.toFixed(1)} ms`;

// The cost of `n` frames, from inside the page: the game's main loop iteration (Emscripten's
// pre/postMainLoop hooks) or the clear page's frame, each up to a 1-pixel read that waits for
// the rasteriser to finish it, so the figure is the whole frame rather than its hand-over.
const kFrameCosts = (n) => new Promise((resolve) => {
  const canvas = document.querySelector('canvas');
  const gl = canvas.getContext('webgl2');
  const px = new Uint8Array(4);
  const cpu = [], full = [];
  let start = 0;
  const begin = () => { start = performance.now(); };
  const end = () => {
    cpu.push(performance.now() - start);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
    full.push(performance.now() - start);
    if (full.length < n) return;
    if (window.Module) Module.preMainLoop = Module.postMainLoop = null;
    window.frameHooks = null;
    resolve({ cpu, full });
  };
  if (window.Module) { Module.preMainLoop = begin; Module.postMainLoop = end; }
  else window.frameHooks = { begin, end };
});

async function startup(browser, origin) {
  const first = [], ready = [];
  for (let i = 0; i < runs; ++i) {
    const ctx = await browser.createBrowserContext();
    const page = await ctx.newPage();
    await page.setViewport({ ...size, hasTouch: true, isMobile: true });
    // Marks, relative to the navigation's start, polled at every animation frame.
    await page.evaluateOnNewDocument(() => {
      window.__marks = {};
      const probe = (c) => JSON.parse(Module.ccall('tallgrass_menu_probe', 'string', ['string'], [c]));
      const tick = () => {
        try {
          const j = probe('Loading/TapToPlay');
          if (j.time > 0 && !__marks.first) __marks.first = performance.now();
          if (__marks.first && j.scene === 'Loading' && j.shown && !__marks.ready) __marks.ready = performance.now();
        } catch (e) { /* not started yet */ }
        if (!__marks.ready) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await page.goto(`${origin}/index.html?ads=off`);
    await page.waitForFunction(() => window.__marks && window.__marks.ready, { timeout: 120e3, polling: 100 });
    const m = await page.evaluate(() => window.__marks);
    first.push(m.first);
    ready.push(m.ready);
    await ctx.close();
  }
  return { first: median(first), ready: median(ready) };
}

async function frameTime(browser, url, wait) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport(size);
  await page.goto(url);
  if (wait) await page.waitForFunction(wait, { timeout: 120e3, polling: 200 });
  const t = await page.evaluate(kFrameCosts, frames);
  await ctx.close();
  return { cpu: median(t.cpu), full: median(t.full) };
}

function desktopFrame() {
  const exe = ['build/ci/src/tallgrass', 'build/release/src/tallgrass'].map((p) => path.join(root, p))
    .find((p) => fs.existsSync(p));
  if (!exe) return null;
  const n = frames + 120;  // the first two seconds load the level
  const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', exe, '--level', '1',
    '--seed', '3', '--ads', 'off', '--fps-cap', '0', '--frames', String(n),
    '--width', String(size.width), '--height', String(size.height),
    '--data-dir', fs.mkdtempSync('/tmp/tallgrass-bench-')], { encoding: 'utf8' });
  const out = `${run.stdout}\n${run.stderr}`;  // the log's summary line is on stderr
  const m = /window: (\d+) frames in ([\d.]+) s/.exec(out) || null;
  return m ? (1000 * Number(m[2])) / Number(m[1]) : null;
}

function sizes() {
  const rows = [];
  let raw = 0, gz = 0;
  for (const f of ['tallgrass.wasm', 'tallgrass.js', 'tallgrass.data', 'tallgrass-data.js', 'page.js', 'index.html']) {
    const data = fs.readFileSync(path.join(pageDir, f));
    const z = zlib.gzipSync(data, { level: 9 }).length;
    rows.push(`  ${f.padEnd(18)} ${(data.length / 1e6).toFixed(2).padStart(6)} MB  gzip ${(z / 1e6).toFixed(2).padStart(6)} MB`);
    raw += data.length;
    gz += z;
  }
  rows.push(`  ${'total'.padEnd(18)} ${(raw / 1e6).toFixed(2).padStart(6)} MB  gzip ${(gz / 1e6).toFixed(2).padStart(6)} MB  (goal: 12 MB, 6 MB gzip)`);
  return rows.join('\n');
}

async function main() {
  if (!fs.existsSync(path.join(pageDir, 'index.html'))) throw new Error('no build/web: run scripts/web first');
  const game = await serve(pageDir);
  const floor = await serve(here);
  const origin = `http://127.0.0.1:${game.address().port}`;
  const browser = await launch();
  try {
    const s = await startup(browser, origin);
    console.log(`start-up (median of ${runs}): first frame ${ms(s.first)}, loading scene ready ${ms(s.ready)} (goal: first frame under 3 s)`);
    const clear = await frameTime(browser, `http://127.0.0.1:${floor.address().port}/web-clear.html`);
    const level = await frameTime(browser, `${origin}/index.html?level=1&seed=3&ads=off`, () => {
      try { return JSON.parse(Module.ccall('tallgrass_menu_probe', 'string', ['string'], [''])).time > 2; }
      catch (e) { return false; }
    });
    const desk = desktopFrame();
    console.log(`frame at ${size.width} x ${size.height}, median of ${frames}, main thread / to a finished picture:`);
    console.log(`  Level1 ${ms(level.cpu)} / ${ms(level.full)}; bare WebGL2 clear ${ms(clear.cpu)} / ${ms(clear.full)}; ratio ${(level.full / clear.full).toFixed(1)}`);
    if (desk) console.log(`  desktop Level1 under Xvfb (mean of the run): ${ms(desk)}; browser / desktop ${(level.full / desk).toFixed(1)} (goal: at most 3)`);
    else console.log('  desktop Level1 frame: no desktop build (build/ci or build/release)');
    console.log('download:\n' + sizes());
  } finally {
    await browser.close();
    game.close();
    floor.close();
  }
}

main().catch((e) => { console.error('bench/web:', e.message); process.exit(1); });
