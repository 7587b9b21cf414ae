// Measures the browser build (build it first with scripts/web) in Debian's headless chromium, each
// figure beside a bare WebGL2 page that only clears (bench/web-clear.html) in the same run, as
// bench/figures.sh, bench_menus and bench_missions do for the window:
//   - start-up: page load to the first drawn frame (median of runs), and to the loading scene
//     ready to tap;
//   - the main menu at rest: CPU seconds per second of all the browser's processes, the page's
//     main thread alone, and how many of its frames were drawn;
//   - the main menu's, the level selection's, the store's, a Level1 and mission 12's frames
//     (in play, animals out), each to a finished picture;
//   - peak memory: the wasm heap, the renderer's and the GPU process's peak resident size;
//   - Level1 in play at 1280 x 720 against the window's frame of bench_render;
//   - the download: .wasm, .js, data, raw and gzip-compressed.
//
//   node bench/web.mjs [--runs N] [--frames N] [--seconds N]
// Not a test: figures only, from one run of this script, so the ratios compare like with like.
// docs/web.md says how each figure is taken.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { PageOfGame, launch, serve } from '../tests/web/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..');
const pageDir = path.join(root, 'build/web');
const argv = process.argv.slice(2);
const num = (name, d) => (argv.includes(name) ? Number(argv[argv.indexOf(name) + 1]) : d);
const runs = num('--runs', 5);
const frames = num('--frames', 300);
const restSeconds = num('--seconds', 8);
const size = { width: 640, height: 360 };
const kDesktopSize = { width: 1280, height: 720 };  // bench_render's window
const kWait = 120e3;
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const ms = (x) => `${x.toFixed(1)} ms`;

// Set up in every page before its own scripts: WebGL2's drawing calls counted (a frame that
// called none showed nothing new and was not drawn), the wasm instance's memory kept, and the
// time of the first animation frame after the first drawing call (the first frame shown),
// relative to the navigation's start.
const kInstrument = () => {
  const b = window.__bench = { draws: 0, memory: null, first: 0 };
  const gl = WebGL2RenderingContext.prototype;
  for (const name of ['clear', 'drawArrays', 'drawElements', 'drawArraysInstanced',
                      'drawElementsInstanced', 'drawRangeElements']) {
    const f = gl[name];
    gl[name] = function (...a) { ++b.draws; return f.apply(this, a); };
  }
  const keep = (r) => {
    const exports = (r.instance || r).exports || {};
    b.memory = Object.values(exports).find((e) => e instanceof WebAssembly.Memory) || b.memory;
    return r;
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const f = WebAssembly[name];
    if (f) WebAssembly[name] = (...a) => f.apply(WebAssembly, a).then(keep);
  }
  const tick = () => {
    if (b.draws > 0) b.first = performance.now();
    else requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
};

// The frames of the next `seconds`, or until `drawn` of them were drawn (at most 60 s), each
// timed from inside the page: the game's main loop iteration (Emscripten's pre/postMainLoop
// hooks) or the clear page's frame. With `sync`, each ends in a 1-pixel read that waits for
// the rasteriser to finish it, so its `full` time is the whole frame rather than its hand-over;
// without, the frames are left as a player gets them (for the CPU at rest).
const kFrames = ({ seconds, drawn, sync }) => new Promise((resolve) => {
  const canvas = document.querySelector('canvas');
  const gl = canvas.getContext('webgl2');
  const px = new Uint8Array(4);
  const b = window.__bench;
  const out = [];
  const t0 = performance.now();
  let start = 0, draws = 0, shown = 0;
  const begin = () => { start = performance.now(); draws = b.draws; };
  const end = () => {
    const cpu = performance.now() - start;
    const was = b.draws > draws;
    if (sync) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
    out.push({ cpu, full: performance.now() - start, drawn: was });
    shown += was;
    const elapsed = performance.now() - t0;
    if (drawn ? shown < drawn && elapsed < 60e3 : elapsed < seconds * 1e3) return;
    if (window.Module) Module.preMainLoop = Module.postMainLoop = null;
    window.frameHooks = null;
    resolve(out);
  };
  if (window.Module) { Module.preMainLoop = begin; Module.postMainLoop = end; }
  else window.frameHooks = { begin, end };
});

// The drawn frames' medians: the main thread's part and the whole frame.
function frameCost(list) {
  const drawn = list.filter((f) => f.drawn);
  if (!drawn.length) return null;
  return { cpu: median(drawn.map((f) => f.cpu)), full: median(drawn.map((f) => f.full)), n: drawn.length };
}
const measureFrames = async (page) => frameCost(await page.evaluate(kFrames, { drawn: frames, sync: true }));

// ---- the browser's processes -----------------------------------------------------------
const kTick = Number(spawnSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).stdout) || 100;

// The browser's process and all below it: pid -> { cpu (s), type (chromium's --type) }.
function processes(browserPid) {
  const all = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');  // from field 3 (state) on
      all.set(Number(d), { ppid: Number(f[1]), cpu: (Number(f[11]) + Number(f[12])) / kTick });
    } catch (e) { /* gone meanwhile */ }
  }
  const mine = new Map();
  const add = (pid) => {
    if (mine.has(pid) || !all.has(pid)) return;
    let type = 'browser';
    try {
      const m = /--type=([\w-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      if (m) type = m[1];
    } catch (e) { /* gone meanwhile */ }
    mine.set(pid, { ...all.get(pid), type });
    for (const [child, p] of all) if (p.ppid === pid) add(child);
  };
  add(browserPid);
  return mine;
}
const cpuOf = (procs) => [...procs.values()].reduce((a, p) => a + p.cpu, 0);

// The largest peak resident size (VmHWM, MiB) among the browser's processes of a type.
function peakResident(browserPid, type) {
  let peak = 0;
  for (const [pid, p] of processes(browserPid)) {
    if (p.type !== type) continue;
    try {
      const m = /VmHWM:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (m) peak = Math.max(peak, Number(m[1]) / 1024);
    } catch (e) { /* gone meanwhile */ }
  }
  return peak;
}

// The page left alone for `restSeconds`: CPU seconds per second of all the browser's processes
// (from /proc) and of the page's main thread (the DevTools protocol's TaskDuration), and its
// frames: how many there were and how many were drawn.
async function atRest(browser, page) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const task = async () => (await session.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const pid = browser.process().pid;
  const [cpu0, task0, t0] = [cpuOf(processes(pid)), await task(), performance.now()];
  const list = await page.evaluate(kFrames, { seconds: restSeconds, sync: false });
  const [cpu1, task1, t1] = [cpuOf(processes(pid)), await task(), performance.now()];
  await session.detach();
  const wall = (t1 - t0) / 1e3;
  return { all: (cpu1 - cpu0) / wall, main: (task1 - task0) / wall, frames: list.length,
           drawn: list.filter((f) => f.drawn).length, seconds: wall };
}

// The session's peak memory in MiB: the wasm heap (which only grows), the renderer's and the
// GPU process's peak resident size.
async function peakMemory(browser, page) {
  const heap = await page.evaluate(() => (window.__bench.memory ? window.__bench.memory.buffer.byteLength : 0));
  const pid = browser.process().pid;
  return { heap: heap / 2 ** 20, renderer: peakResident(pid, 'renderer'), gpu: peakResident(pid, 'gpu-process') };
}

// A page of its own browser (so that the processes' peaks are this page's alone), set up.
async function session(url, viewport = size) {
  const browser = await launch();
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(kInstrument);
  const game = new PageOfGame(page, new URL(url).origin, { timeout: kWait });
  await page.goto(url, { waitUntil: 'load', timeout: kWait });
  return { browser, page, game };
}

// ---- the figures -------------------------------------------------------------------------
// One load in a fresh browser context (no cache, no save): the first drawn frame and, for the
// game, the loading scene ready to tap, in ms from the navigation's start.
async function startupOnce(browser, url, game) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport({ ...size, hasTouch: true, isMobile: true });
  await page.evaluateOnNewDocument(kInstrument);
  if (game) {
    // The loading scene ready to tap (shown, and a frame of it drawn): polled at every
    // animation frame.
    await page.evaluateOnNewDocument(() => {
      const tick = () => {
        try {
          const j = JSON.parse(Module.ccall('tallgrass_menu_probe', 'string', ['string'], ['Loading/TapToPlay']));
          if (j.scene === 'Loading' && j.shown && window.__bench.first) {
            window.__bench.ready = performance.now();
            return;
          }
        } catch (e) { /* not started yet */ }
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
  }
  await page.goto(url);
  await page.waitForFunction((g) => window.__bench && window.__bench.first && (!g || window.__bench.ready),
                             { timeout: kWait, polling: 100 }, game);
  const m = await page.evaluate(() => window.__bench);
  await ctx.close();
  return m;
}

// Medians of `runs` loads of each page, taken in turns after one load of each that warms the
// browser up (its first page pays for starting the renderer and GPU processes).
async function startup(browser, gameUrl, bareUrl) {
  const game = [], bare = [];
  await startupOnce(browser, bareUrl, false);
  await startupOnce(browser, gameUrl, true);
  for (let i = 0; i < runs; ++i) {
    bare.push(await startupOnce(browser, bareUrl, false));
    game.push(await startupOnce(browser, gameUrl, true));
  }
  return { first: median(game.map((m) => m.first)), ready: median(game.map((m) => m.ready)),
           bare: median(bare.map((m) => m.first)) };
}

// The bare page: its frame, at rest, its memory.
async function bare(url) {
  const s = await session(url);
  try {
    await s.page.waitForFunction(() => window.__bench.first, { timeout: kWait });
    await new Promise((r) => setTimeout(r, 1000));
    const rest = await atRest(s.browser, s.page);
    const frame = await measureFrames(s.page);
    return { rest, frame, memory: await peakMemory(s.browser, s.page) };
  } finally {
    await s.browser.close();
  }
}

// The menus from a first start (the movie played a second, then tapped away, as a player would):
// the main menu at rest and drawn, the level selection, the store; the session's memory.
async function menus(origin) {
  const s = await session(`${origin}/index.html?ads=off&scene=MainMenu`, { ...size, hasTouch: true, isMobile: true });
  const { game, page } = s;
  try {
    await game.waitLine(/^movie: OrvSplash\.mp4, .*playing$/, kWait);
    await page.waitForFunction(() => { const v = document.querySelector('video'); return v && v.currentTime > 1; },
                               { polling: 100, timeout: kWait });
    await page.touchscreen.tap(size.width / 2, size.height / 2);
    await game.waitLine(/^movie: OrvSplash\.mp4 cancelled/, kWait);
    const settle = async (panel) => {
      await game.waitProbe(`j.panel === '${panel}'`, '', kWait, panel);
      await new Promise((r) => setTimeout(r, 1500));  // past the panel's opening tweens
    };
    await settle('main menu');
    const rest = await atRest(s.browser, page);
    const main = await measureFrames(page);
    await game.tapControl('Menu/MainMenu/Buttons/PlayButton');
    await settle('level selection');
    const levels = await measureFrames(page);
    await game.tapControl('Menu/LevelSelection/BackButton');
    await settle('main menu');
    await game.tapControl('Menu/MainMenu/Buttons/StoreButton');
    await settle('weapon store');
    const store = await measureFrames(page);
    return { rest, main, store, levels, memory: await peakMemory(s.browser, page) };
  } finally {
    await s.browser.close();
  }
}

// A mission in play, animals out, nobody shooting (as bench_missions' window frame): the
// objective put away, then six seconds; its frame and the session's memory.
async function mission(origin, n) {
  const s = await session(`${origin}/index.html?ads=off&seed=3&level=${n}`, { ...size, hasTouch: true, isMobile: true });
  try {
    await s.game.tapControl('BeginButton');
    await s.game.waitProbe('!j.shown', 'BeginButton', kWait, 'the objective put away');
    const t = (await s.game.probe()).time;
    await s.game.waitProbe(`j.time > ${t + 6}`, '', kWait, 'six seconds of the hunt');
    return { frame: await measureFrames(s.page), memory: await peakMemory(s.browser, s.page) };
  } finally {
    await s.browser.close();
  }
}

async function levelFrame(browser, origin) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport(size);
  await page.evaluateOnNewDocument(kInstrument);
  const game = new PageOfGame(page, origin, { timeout: kWait });
  await page.goto(`${origin}/index.html?level=1&seed=3&ads=off`);
  await game.waitProbe('j.time > 2', '', kWait, 'two seconds of Level1');
  const f = await measureFrames(page);
  await ctx.close();
  return f;
}

// Level1 in active play at the desktop benchmark's size, in the browser (clicked past the
// objective as with a mouse, then half a second) and in the window: bench_render's frame drawn
// in full (llvmpipe under its own Xvfb), when build/ci or build/release has it.
async function level1InPlay(origin) {
  const exe = ['build/ci/bench/bench_render', 'build/release/bench/bench_render'].map((p) => path.join(root, p))
    .find((p) => fs.existsSync(p));
  if (!exe) return null;
  const env = { ...process.env };
  delete env.DISPLAY;
  const run = spawnSync(exe, ['--benchmark_filter=BM_Level1Frame'], { encoding: 'utf8', env });
  const table = (run.stdout || '').replace(/\x1b\[[0-9;]*m/g, '');  // its colours
  const m = /BM_Level1Frame\S*\s+([\d.]+) ms/.exec(table);
  if (!m) return null;
  const s = await session(`${origin}/index.html?ads=off&seed=3&level=1`, kDesktopSize);
  try {
    const j = await s.game.waitProbe('j.shown && !!j.at', 'BeginButton', kWait, 'the objective');
    const [x, y] = await s.game.cssPoint(j.at, j.screen);
    await s.page.mouse.click(x, y);
    await s.game.waitProbe('!j.shown', 'BeginButton', kWait, 'the objective put away');
    await new Promise((r) => setTimeout(r, 500));
    const browser = frameCost(await s.page.evaluate(kFrames, { drawn: Math.min(frames, 100), sync: true }));
    return { browser, desktop: Number(m[1]) };
  } finally {
    await s.browser.close();
  }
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

const row = (what, a, b, unit, goal = '') => {
  const cell = (x) => (x == null ? '-' : x.toFixed(unit === 'ms' || unit === 'MiB' ? 1 : 3));
  const ratio = a != null && b ? (a / b).toFixed(2) + 'x' : '-';
  console.log(`  ${what.padEnd(50)} ${cell(a).padStart(9)} ${cell(b).padStart(9)} ${ratio.padStart(7)}  ${goal}`);
};
const frameRow = (what, f, floor, goal) => {
  row(what, f && f.full, floor.full, 'ms', goal);
  if (f) console.log(`    (${f.n} drawn frames; the game's main thread ${ms(f.cpu)}, the clear page's ${ms(floor.cpu)})`);
};

async function main() {
  if (!fs.existsSync(path.join(pageDir, 'index.html'))) throw new Error('no build/web: run scripts/web first');
  const gameServer = await serve(pageDir);
  const floorServer = await serve(here);
  const origin = `http://127.0.0.1:${gameServer.address().port}`;
  const clearUrl = `http://127.0.0.1:${floorServer.address().port}/web-clear.html`;
  try {
    const browser = await launch();
    let start, level;
    try {
      start = await startup(browser, `${origin}/index.html?ads=off`, clearUrl);
      level = await levelFrame(browser, origin);
    } finally {
      await browser.close();
    }
    const floor = await bare(clearUrl);
    const menu = await menus(origin);
    const lake = await mission(origin, 12);
    const inPlay = await level1InPlay(origin);

    console.log(`at ${size.width} x ${size.height}, headless chromium (SwiftShader); load average ${fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')}`);
    console.log(`  ${'figure'.padEnd(50)} ${'game'.padStart(9)} ${'bare'.padStart(9)} ${'ratio'.padStart(7)}`);
    row(`start-up to the first drawn frame, median of ${runs} (ms)`, start.first, start.bare, 'ms', '(window goal: <= 1.5x)');
    console.log(`    (the loading scene ready to tap at ${ms(start.ready)})`);
    const r = menu.rest, b = floor.rest;
    row('main menu at rest, CPU s per s, all processes', r.all, b.all, 's', '(goal: <= 3x)');
    row('main menu at rest, CPU s per s, main thread', r.main, b.main, 's');
    console.log(`    (menu frames drawn: ${r.drawn} of ${r.frames} in ${r.seconds.toFixed(1)} s; the bare page ${b.drawn} of ${b.frames})`);
    console.log(`  frames to a finished picture, median of the drawn ones (ms):`);
    frameRow('main menu', menu.main, floor.frame, '(goal: <= 6x)');
    frameRow('level selection', menu.levels, floor.frame, '(goal: <= 6x)');
    frameRow('store', menu.store, floor.frame, '(goal: <= 6x)');
    frameRow('Level1, the objective over the hunt', level, floor.frame, '');
    frameRow('mission 12 in play', lake.frame, floor.frame, '(goal: <= 5x)');
    if (inPlay && inPlay.browser) {
      console.log(`  Level1 in play at ${kDesktopSize.width} x ${kDesktopSize.height}: browser ${ms(inPlay.browser.full)}, ` +
                  `window (bench_render, drawn in full) ${ms(inPlay.desktop)}; browser / window ` +
                  `${(inPlay.browser.full / inPlay.desktop).toFixed(1)} (goal: at most 3)`);
    } else console.log('  Level1 in play beside the window: no bench_render (build/ci or build/release)');
    console.log('  peak memory (MiB):');
    for (const [what, m, goal] of [['menus', menu.memory, '(goal: < 120)'], ['mission 12', lake.memory, '(goal: < 110)']]) {
      row(`${what}: the renderer process`, m.renderer, floor.memory.renderer, 'MiB', goal);
      row(`${what}: the GPU process`, m.gpu, floor.memory.gpu, 'MiB');
      row(`${what}: the wasm heap`, m.heap, null, 'MiB');
    }
    console.log('download:\n' + sizes());
  } finally {
    gameServer.close();
    floorServer.close();
  }
}

main().catch((e) => { console.error('bench/web:', e.message); process.exit(1); });
