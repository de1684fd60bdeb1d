// The web build in Debian's chromium (headless, SwiftShader WebGL 2), driven by playwright-core:
// the page loads without a console error, a tap starts the level, holding (a touch) raises
// the player's wave, the canvas matches the phone's screen in device pixels, and the stored
// level survives a reload. Reads the game through window.swellTest (app/web/shell.html).
//   node page.test.mjs <web site dir> [screenshot.png]
// The page is served from 127.0.0.1 on a free port by our own server (app/web/serve.py).
// Adaptive quality is off here (?adaptive=0): the backing store is checked pixel for pixel.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { serveBuild, launchBrowser, watchProblems, untilTrue as until, startRace,
         canvasPoint as point, repoRoot } from './harness.mjs';

const webDir = path.resolve(process.argv[2] || process.env.SWELL_WEB_DIR || path.join(repoRoot, 'build/web/site'));
const shotPath = path.resolve(process.argv[3] || path.join(webDir, '..', 'web-test.png'));

let server, browser, context, page, cdp, origin;
const problems = [];   // console errors, page errors, failed requests

const untilTrue = (fn, what, timeoutMs = 20000) => until(page, fn, what, timeoutMs);
const canvasPoint = (fx, fy) => point(page, fx, fy);

before(async () => {
  server = await serveBuild(webDir);
  origin = server.origin;
  browser = await launchBrowser();
  // A phone in portrait: 390 x 844 CSS pixels at 2 device pixels each, with touch.
  context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  page = await context.newPage();
  watchProblems(page, problems);
  cdp = await context.newCDPSession(page);
});

after(async () => {
  await browser?.close();
  server?.stop();
});

test('the page loads without a console error and fills the phone screen in device pixels', async () => {
  await page.goto(`${origin}/index.html?adaptive=0`);
  await untilTrue(() => window.swellTest && window.swellTest.ready(), 'the level scene comes up');
  await page.waitForTimeout(500);
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, dpr: window.devicePixelRatio };
  });
  assert.equal(size.dpr, 2);
  assert.equal(size.cssW, 390, 'the canvas takes the width of a portrait phone');
  assert.equal(size.cssH, 844, 'and its height');
  assert.deepEqual([size.w, size.h], [780, 1688], 'its backing store has one pixel per device pixel');
  assert.equal(await page.evaluate(() => window.swellTest.level()), 1, 'a first visit starts at level 1');
  assert.equal(await page.evaluate(() => window.swellTest.started()), false, 'the menu waits for a tap');
  assert.deepEqual(problems, []);
});

test('a tap starts the level and holding raises the player\'s wave', async () => {
  await startRace(page);   // consent if asked, then taps on the start control

  await page.waitForTimeout(800);   // the wave settles with the thumb up
  const resting = await page.evaluate(() => window.swellTest.playerWaveHeight());
  const thumb = await canvasPoint(0.5, 0.6);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: thumb.x, y: thumb.y }] });
  // Held for a second and a half, longer on a slow machine (up to 6 s) until the wave is up.
  const held = [];
  const startMs = Date.now();
  while (Date.now() - startMs < 6000) {
    await page.waitForTimeout(100);
    held.push(await page.evaluate(() => window.swellTest.playerWaveHeight()));
    if (Date.now() - startMs >= 1500 && held[held.length - 1] > resting + 3) break;
  }
  await page.screenshot({ path: shotPath });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const top = Math.max(...held);
  const trace = held.map((h) => h.toFixed(1)).join(' ');
  assert.ok(top > resting + 3, `holding raises the wave: ${resting.toFixed(2)} -> ${top.toFixed(2)} (${trace})`);
  assert.ok(held[held.length - 1] > held[1], `the wave keeps rising while held: ${trace}`);
  await page.waitForTimeout(1500);
  const released = await page.evaluate(() => window.swellTest.playerWaveHeight());
  assert.ok(released < top, `letting go runs the wave down: ${top.toFixed(2)} -> ${released.toFixed(2)}`);
  assert.deepEqual(problems, []);
});

test('a reload keeps the stored level', async () => {
  const writes = await page.evaluate(() => window.swellTest.storedWrites());
  await page.evaluate(() => window.swellTest.setLevel(4));
  await page.waitForFunction((before) => window.swellTest.level() === 4 && window.swellTest.storedWrites() > before && !window.swellTest.storing(),
                             writes, { timeout: 5000, polling: 50 });
  await page.reload();
  await untilTrue(() => window.swellTest && window.swellTest.ready(), 'the level scene comes up after the reload');
  assert.equal(await page.evaluate(() => window.swellTest.level()), 4, 'the stored level came back');
  assert.equal(await page.evaluate(() => window.swellTest.started()), false);
  assert.deepEqual(problems, []);
});
