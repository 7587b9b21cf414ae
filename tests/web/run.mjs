// The browser tests of the web build: Debian's chromium (headless, WebGL2 through SwiftShader)
// driven by puppeteer-core, the page served from build/web by a small server of our own.
//
//   node tests/web/run.mjs [--page DIR] [--only NAME] [--verbose]
//
// Each case waits for what the game says (its console lines, or the page's probe of the menus)
// rather than for fixed times; the timeouts are generous for a busy two-core machine.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PageOfGame, launch, serve } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const argv = process.argv.slice(2);
const option = (name) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : undefined;
};
const pageDir = path.resolve(option('--page') || path.join(here, '../../build/web'));
const only = option('--only');
const verbose = argv.includes('--verbose');
const kStart = 120e3; // page load to a running game
const kMission = 420e3; // mission 1 played by the automatic player in real time

// ---- one open page of the game, and what the tests look at ----------------------------
class Game extends PageOfGame {
  constructor(page, origin) { super(page, origin, { verbose, timeout: kStart }); }
  // The picture on screen: how many distinct colours, and the share of the commonest one.
  // Also written to build/web-test-<name>.png, for a look.
  async picture(name) {
    const png = await this.page.screenshot({ encoding: 'base64' });
    fs.writeFileSync(path.join(pageDir, '..', `web-test-${name}.png`), Buffer.from(png, 'base64'));
    return this.page.evaluate(async (data) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      for (let i = 0; i < px.length; i += 4) {
        const key = ((px[i] >> 3) << 10) | ((px[i + 1] >> 3) << 5) | (px[i + 2] >> 3);
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      return { colours: counts.size, commonest: Math.max(...counts.values()) / (px.length / 4) };
    }, png);
  }
}

// ---- the cases ----------------------------------------------------------------------------
function expect(ok, what) {
  if (!ok) throw new Error(what);
}

const kLandscape = { width: 640, height: 360, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
const cases = [
  ['loads, draws the loading scene and taps through to the level selection', async (game) => {
    const t0 = Date.now();
    await game.open('?ads=off');
    await game.waitProbe("j.scene === 'Loading'", '', kStart, 'the loading scene');
    await game.waitLine(/^renderer: /, kStart);
    await game.waitProbe("j.time > 1", '', kStart, 'a second of the loading scene');
    const pic = await game.picture('loading');
    expect(pic.colours >= 16 && pic.commonest < 0.9,
           `the loading scene is not a picture: ${JSON.stringify(pic)}`);
    console.log(`    loading scene after ${((Date.now() - t0) / 1000).toFixed(1)} s, ${pic.colours} colours`);
    await game.tapControl('Loading/TapToPlay');
    await game.waitProbe("j.scene === 'MainMenu'", '', kStart, 'the menu scene');
    // The first-run movie covers the menu, in the page's video element; a tap ends it.
    await game.waitLine(/^movie: OrvSplash\.mp4, .*playing$/, kStart);
    await game.page.waitForFunction(() => {
      const v = document.querySelector('video');
      return v && v.currentTime > 0.5;
    }, { polling: 100, timeout: kStart });
    const movie = await game.picture('movie');
    expect(movie.colours >= 16, `the movie shows no picture: ${JSON.stringify(movie)}`);
    await game.page.touchscreen.tap(320, 180);
    await game.waitLine(/^movie: OrvSplash\.mp4 cancelled/, kStart);
    expect(!(await game.page.$('video')), 'the video element stays after the movie');
    await game.tapControl('PlayButton');
    await game.waitProbe("j.panel === 'level selection'", '', kStart, 'the level selection');
    await game.picture('levels');
  }],
  ['mission 1 is won by the automatic player, and the cash and unlocks survive a reload', async (game) => {
    await game.open('?level=1&autoplay&seed=3&ads=off');
    const won = await game.waitLine(/^Level1: (won|lost)/, kMission);
    expect(/^Level1: won/.test(won), won);
    await game.waitLine(/^page: the game ended with exit code 0$/, kStart);
    await game.waitLine(/^save: stored in the browser$/, kStart);
    await game.open('?ads=off');
    const j = await game.waitProbe("j.scene === 'Loading'", '', kStart, 'the loading scene after a reload');
    expect(j.cash > 0 && j.unlocked >= 2, `after the reload: cash ${j.cash}, unlocked ${j.unlocked}`);
  }],
  ['a touch drag turns the view in a hunt while another finger fires', async (game) => {
    await game.open('?level=1&seed=3&ads=off');
    await game.waitProbe('j.shown', 'BeginButton', kStart, 'the objective');
    const hunt = await game.picture('hunt');
    expect(hunt.colours >= 16 && hunt.commonest < 0.9, `the hunt is not a picture: ${JSON.stringify(hunt)}`);
    await game.tapControl('BeginButton');
    await game.waitProbe('!j.shown', 'BeginButton', kStart, 'the objective put away');
    const before = await game.probe();
    const { width, height } = kLandscape;
    const y = height * 0.45;
    const t = game.page.touchscreen;
    const look = await t.touchStart(width * 0.45, y);
    for (let i = 1; i <= 5; ++i) await look.move(width * (0.45 + 0.03 * i), y);
    // Another finger fires while the first one still drags.
    const fire = await game.waitProbe('j.shown && !!j.at', 'FireButton', kStart, 'the fire button');
    const [fx, fy] = await game.cssPoint(fire.at, fire.screen);
    const shot = await t.touchStart(fx, fy);
    for (let i = 6; i <= 10; ++i) await look.move(width * (0.45 + 0.03 * i), y);
    await shot.end();
    await look.end();
    const after = await game.waitProbe(`Math.abs(((j.yaw - ${before.yaw} + 540) % 360) - 180) > 3 && j.bullets < ${before.bullets}`,
                                       '', 30e3, 'the view turning and a shot fired');
    console.log(`    the view turned from ${before.yaw.toFixed(1)} to ${after.yaw.toFixed(1)} degrees; bullets ${before.bullets} to ${after.bullets}`);
  }],
  ['the render scale of Controls draws the frame with fewer pixels', async (game) => {
    await game.open('?ads=off&scene=MainMenu');
    await game.waitLine(/^movie: OrvSplash\.mp4, .*playing$/, kStart);
    await game.page.touchscreen.tap(320, 180);
    await game.waitLine(/^movie: OrvSplash\.mp4 cancelled/, kStart);
    await game.tapControl('SettingsButton');
    await game.tapControl('ControlsButton');
    await game.tapControl('RenderScaleNext');  // 100 % to 75 %
    const j = await game.waitProbe(`j.screen[0] === ${0.75 * kLandscape.width}`, '', kStart,
                                   'a frame at 75 % of the pixels');
    expect(j.screen[1] === 0.75 * kLandscape.height, `a frame of ${j.screen} pixels`);
  }],
  ['portrait shows the notice and holds the game until turned back', async (game) => {
    await game.page.setViewport({ width: 360, height: 640, hasTouch: true, isMobile: true });
    await game.open('?ads=off');
    const shown = () => game.page.$eval('#turn', (e) => getComputedStyle(e).display !== 'none');
    expect(await shown(), 'no "turn your phone" notice in portrait');
    const text = await game.page.$eval('#turn', (e) => e.textContent);
    expect(/Turn your phone/.test(text), text);
    const held = (await game.probe()).time || 0;
    await new Promise((r) => setTimeout(r, 1500)); // nothing to wait for: time must stand still
    const still = (await game.probe()).time || 0;
    expect(still === held, `the game ran while upright (${held} to ${still} s)`);
    // Turned on a screen of two device pixels to the CSS pixel: the canvas follows.
    await game.page.setViewport({ ...kLandscape, deviceScaleFactor: 2 });
    await game.waitProbe(`j.time > ${still + 0.5}`, '', kStart, 'the game going on in landscape');
    expect(!(await shown()), 'the notice stays in landscape');
    const j = await game.waitProbe(`j.screen[0] === ${2 * kLandscape.width}`, '', kStart,
                                   'the frame at the device pixel ratio');
    expect(j.screen[1] === 2 * kLandscape.height, `a frame of ${j.screen} pixels`);
  }],
];

// ---- running them -----------------------------------------------------------------------
async function main() {
  if (!fs.existsSync(path.join(pageDir, 'index.html'))) {
    console.error(`web-test: no page in ${pageDir}: build it with scripts/web`);
    process.exit(2);
  }
  const server = await serve(pageDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch({ protocolTimeout: kMission + 60e3 });
  let failed = 0;
  try {
    for (const [name, run] of cases) {
      if (only && !name.includes(only)) continue;
      const context = await browser.createBrowserContext(); // a save of its own
      const page = await context.newPage();
      await page.setViewport(kLandscape);
      const game = new Game(page, origin);
      const t0 = Date.now();
      try {
        await run(game);
        console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      } catch (e) {
        ++failed;
        console.log(`FAIL ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)\n  ${e.message}`);
        const shot = path.join(pageDir, '..', `web-test-failure-${cases.findIndex((c) => c[0] === name)}.png`);
        await page.screenshot({ path: shot }).then(() => console.log(`  screenshot: ${shot}`), () => {});
      } finally {
        await context.close();
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error('web-test:', e);
  process.exit(1);
});
