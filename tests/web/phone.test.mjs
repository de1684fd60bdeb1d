// The web build as a phone sees it, in Debian's chromium (headless, SwiftShader WebGL 2) with
// a phone profile (390 x 844 CSS px, device pixel ratio 3, touch, mobile), served by our own
// server (app/web/serve.py) from 127.0.0.1: installable, offline play, a new build taking
// over cleanly, a lost graphics context, touch handling, safe areas, storage trouble, and the
// page at one device pixel per CSS pixel.
//   node phone.test.mjs <web site dir>        (build/web/site; `make web` makes it)
import { test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import {
  serveBuild, launchBrowser, phone, watchProblems, untilTrue, gameReady, startRace, canvasPoint,
  launchProfile, tapUntil, repoRoot,
} from './harness.mjs';

const siteDir = path.resolve(process.argv[2] || process.env.SWELL_WEB_DIR || path.join(repoRoot, 'build/web/site'));
let browser;

const opened = [];   // servers and contexts of the running test, closed after it

before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });
afterEach(async () => {
  for (const o of opened.splice(0)) await (o.stop ? o.stop() : o.close());
});

async function serve(dir) {
  const server = await serveBuild(dir);
  opened.push(server);
  return server;
}

// A fresh phone (own storage, own service workers) on `origin`; `problems` collects errors.
async function openPhone(origin, { dpr = 3, query = '', init } = {}) {
  const context = await browser.newContext(phone(dpr));
  opened.push(context);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const problems = [];
  watchProblems(page, problems);
  const cdp = await context.newCDPSession(page);
  await page.goto(`${origin}/index.html${query}`);
  await gameReady(page, 60000);
  return { context, page, cdp, problems };
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

// Holds one finger on the water for `ms` and returns the wave heights seen while held.
async function holdAndTrace(page, cdp, ms) {
  const p = await canvasPoint(page, 0.5, 0.6);
  await touch(cdp, 'touchStart', [{ x: p.x, y: p.y, id: 1 }]);
  const trace = [];
  for (const end = Date.now() + ms; Date.now() < end;) {
    await page.waitForTimeout(100);
    trace.push(await page.evaluate(() => window.swellTest.playerWaveHeight()));
  }
  await touch(cdp, 'touchEnd', []);
  return trace;
}

async function workerReady(page) {
  await untilTrue(page, () => navigator.serviceWorker && navigator.serviceWorker.controller !== null,
                  'the service worker takes over the page', 30000);
  await page.evaluate(() => navigator.serviceWorker.ready);
}

// The build's files the page fetched (v/<build>/...), as the builds they name.
async function buildsLoaded(page) {
  return page.evaluate(() => [...new Set(performance.getEntriesByType('resource')
    .map((e) => /\/v\/([0-9a-f]+)\//.exec(e.name)).filter(Boolean).map((m) => m[1]))]);
}

// A PNG's width and height from its header.
function pngSize(buf) {
  assert.equal(buf.subarray(1, 4).toString(), 'PNG');
  return [buf.readUInt32BE(16), buf.readUInt32BE(20)];
}

test('at one device pixel per CSS pixel the page plays without asking for fullscreen on its own', async () => {
  const server = await serve(siteDir);
  const { context, page, cdp, problems } = await openPhone(server.origin, { dpr: 1, query: '?adaptive=0' });
  const asked = [];
  page.on('console', (m) => { if (/fullscreen|user gesture/i.test(m.text())) asked.push(m.text()); });
  await page.waitForTimeout(1500);
  const layout = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, parent: c.parentElement.tagName };
  });
  assert.deepEqual([layout.w, layout.h], [390, 844], 'the backing store matches the screen at ratio 1');
  assert.equal(layout.parent, 'BODY', 'the canvas stays where the page put it');
  await startRace(page);
  await page.waitForTimeout(600);
  const resting = await page.evaluate(() => window.swellTest.playerWaveHeight());
  const trace = await holdAndTrace(page, cdp, 1500);
  assert.ok(Math.max(...trace) > resting + 2, `holding raises the wave: ${trace.map((h) => h.toFixed(1)).join(' ')}`);
  assert.deepEqual(asked, [], 'no fullscreen request outside a tap');
  assert.deepEqual(problems, []);
});

// Headless chromium draws WebGL with SwiftShader, which pays for every sample: with adaptive
// quality on the page finds that out and goes without multisampling; off, a screen of one
// device pixel per CSS pixel keeps it, and a dense screen never has it.
test('multisampling: kept at ratio 1 with adaptive quality off, dropped on software WebGL or a dense screen', async () => {
  const server = await serve(siteDir);
  const cases = [{ dpr: 1, query: '?adaptive=0', antialias: true }, { dpr: 1, query: '', antialias: false },
                 { dpr: 3, query: '?adaptive=0', antialias: false }];
  for (const c of cases) {
    const { context, page, problems } = await openPhone(server.origin, { dpr: c.dpr, query: c.query });
    const antialias = await page.evaluate(() => document.getElementById('canvas').getContext('webgl2').getContextAttributes().antialias);
    assert.equal(antialias, c.antialias, `ratio ${c.dpr} ${c.query || '(adaptive on)'}`);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('the manifest is valid, its icons are the sizes it names, and chromium finds the page installable', async () => {
  const server = await serve(siteDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'swell-profile-'));
  const context = await launchProfile(profile, phone(3));
  opened.push({ close: async () => { await context.close(); fs.rmSync(profile, { recursive: true, force: true }); } });
  const page = context.pages()[0] || await context.newPage();
  const problems = [];
  watchProblems(page, problems);
  const cdp = await context.newCDPSession(page);
  await page.goto(`${server.origin}/index.html`);
  await gameReady(page, 60000);
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.name && manifest.short_name && manifest.theme_color && manifest.background_color);
  for (const icon of manifest.icons) {
    const [w, h] = pngSize(fs.readFileSync(path.join(siteDir, icon.src)));
    assert.equal(`${w}x${h}`, icon.sizes, `${icon.src} is the size the manifest gives`);
  }
  assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
  await workerReady(page);
  const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifestErrors, [], 'chromium reads the manifest without an error');
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'chromium sees nothing that stops an install');
  assert.deepEqual(problems, []);
});

test('after one visit the game starts and plays a level offline', async () => {
  const server = await serve(siteDir);
  const { context, page, cdp, problems } = await openPhone(server.origin);
  await workerReady(page);
  await context.setOffline(true);
  server.stop();   // nothing answers at all now
  await page.reload();
  await gameReady(page, 60000);
  await startRace(page);
  await page.waitForTimeout(600);
  const resting = await page.evaluate(() => window.swellTest.playerWaveHeight());
  const trace = await holdAndTrace(page, cdp, 2000);
  assert.ok(Math.max(...trace) > resting + 2, `holding raises the wave offline: ${resting.toFixed(2)} -> ${trace.map((h) => h.toFixed(1)).join(' ')}`);
  assert.deepEqual(problems, []);
});

// A second build of the same game: the first with a changed script, laid out again.
function makeNextBuild(fromLinkDir, intoDir) {
  const linkDir = fs.mkdtempSync(path.join(os.tmpdir(), 'swell-next-'));
  for (const f of ['game.html', 'game.js', 'game.wasm', 'game.data']) fs.copyFileSync(path.join(fromLinkDir, f), path.join(linkDir, f));
  fs.appendFileSync(path.join(linkDir, 'game.js'), '\n// the next build\n');
  execFileSync('cmake', [`-DSRC=${repoRoot}`, `-DDIR=${linkDir}`, '-P', path.join(repoRoot, 'app/web/StampWeb.cmake')], { stdio: 'ignore' });
  fs.rmSync(intoDir, { recursive: true, force: true });
  fs.cpSync(path.join(linkDir, 'site'), intoDir, { recursive: true });
  fs.rmSync(linkDir, { recursive: true, force: true });
}

test('a new build served over the old one is picked up on the next load, never mixed with it', async () => {
  const served = fs.mkdtempSync(path.join(os.tmpdir(), 'swell-site-'));
  fs.cpSync(siteDir, served, { recursive: true });
  const server = await serve(served);
  const { context, page, problems } = await openPhone(server.origin);
  const first = await page.evaluate(() => window.swellTest.build);
  await workerReady(page);

  makeNextBuild(path.dirname(siteDir), served);
  const next = fs.readFileSync(path.join(served, 'build.txt'), 'utf8').trim();
  assert.notEqual(next, first, 'the changed script makes a new build');
  await page.reload();
  await gameReady(page, 60000);
  assert.equal(await page.evaluate(() => window.swellTest.build), next, 'the next load is the new build');
  assert.deepEqual(await buildsLoaded(page), [next], 'and it loaded only the new build\'s files');
  // Once more, with the new build's worker installing meanwhile: still one build, the new one.
  await page.reload();
  await gameReady(page, 60000);
  assert.equal(await page.evaluate(() => window.swellTest.build), next);
  assert.deepEqual(await buildsLoaded(page), [next]);
  assert.deepEqual(problems, []);
  fs.rmSync(served, { recursive: true, force: true });
});

test('a graphics context lost and restored mid-race: the race goes on and is drawn again', async () => {
  const server = await serve(siteDir);
  const { context, page, problems } = await openPhone(server.origin);
  await startRace(page);
  await page.waitForTimeout(500);
  const before = await page.evaluate(() => ({ x: window.swellTest.playerX(), drawn: window.swellTest.framesDrawn() }));
  await page.evaluate(() => {
    window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  await page.waitForTimeout(700);
  const whileLost = await page.evaluate(() => ({ x: window.swellTest.playerX(), drawn: window.swellTest.framesDrawn(),
                                                 lost: document.getElementById('canvas').getContext('webgl2').isContextLost() }));
  assert.ok(whileLost.lost, 'the context is lost');
  assert.ok(whileLost.x > before.x, `the race goes on while the context is lost: x ${before.x.toFixed(1)} -> ${whileLost.x.toFixed(1)}`);
  await page.evaluate(() => window.loseContext.restoreContext());
  await untilTrue(page, () => window.swellTest.viewsRebuilt() === 1, 'the view is rebuilt on restore', 10000);
  await untilTrue(page, (n) => window.swellTest.framesDrawn() > n + 10, 'frames are drawn again', 10000, whileLost.drawn);
  assert.ok(await page.evaluate(() => window.swellTest.started()), 'still racing');
  const shot = await page.locator('#canvas').screenshot();
  const { colours } = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data, seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    return { colours: seen.size };
  }, shot.toString('base64'));
  assert.ok(colours > 8, `the restored canvas shows a scene, not a flat colour (${colours} colours)`);
  assert.deepEqual(problems, []);
});

test('taps and a held touch steer; a second finger does not; swipes and double taps neither scroll nor zoom', async () => {
  const server = await serve(siteDir);
  const { context, page, cdp, problems } = await openPhone(server.origin);
  await startRace(page);   // taps on the start control
  await page.waitForTimeout(800);
  const resting = await page.evaluate(() => window.swellTest.playerWaveHeight());
  const held = await holdAndTrace(page, cdp, 1500);
  assert.ok(Math.max(...held) > resting + 2, `a held touch raises the wave: ${held.map((h) => h.toFixed(1)).join(' ')}`);
  await page.waitForTimeout(1500);

  // A first finger down, a second one down, the first lifted: the game is no longer held,
  // so the wave runs down while the second finger stays.
  const fingers = (type, changed, down) => page.evaluate(([t, ch, dn]) => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    const at = (id) => new Touch({ identifier: id, target: c, clientX: r.left + r.width * (0.3 + 0.2 * id),
                                   clientY: r.top + r.height * 0.6 });
    c.dispatchEvent(new TouchEvent(t, { bubbles: true, cancelable: true, touches: dn.map(at), targetTouches: dn.map(at),
                                        changedTouches: ch.map(at) }));
  }, [type, changed, down]);
  await fingers('touchstart', [1], [1]);
  await page.waitForTimeout(600);
  await fingers('touchstart', [2], [1, 2]);
  await page.waitForTimeout(200);
  await fingers('touchend', [1], [2]);
  const whileSecond = [];
  for (let i = 0; i < 15; ++i) {
    await page.waitForTimeout(100);
    whileSecond.push(await page.evaluate(() => window.swellTest.playerWaveHeight()));
  }
  await fingers('touchend', [2], []);
  const trace2 = whileSecond.map((h) => h.toFixed(1)).join(' ');
  assert.ok(whileSecond[whileSecond.length - 1] < Math.max(...whileSecond) - 0.5,
            `with the first finger up the wave runs down, the second finger does not hold it: ${trace2}`);

  // A swipe up the screen and a double tap.
  const from = await canvasPoint(page, 0.5, 0.8), to = await canvasPoint(page, 0.5, 0.2);
  await touch(cdp, 'touchStart', [{ x: from.x, y: from.y }]);
  for (let i = 1; i <= 8; ++i) await touch(cdp, 'touchMove', [{ x: from.x, y: from.y + (to.y - from.y) * i / 8 }]);
  await touch(cdp, 'touchEnd', []);
  const mid = await canvasPoint(page, 0.5, 0.5);
  await page.touchscreen.tap(mid.x, mid.y);
  await page.touchscreen.tap(mid.x, mid.y);
  await page.waitForTimeout(500);
  const view = await page.evaluate(() => ({ x: scrollX, y: scrollY, scale: visualViewport.scale,
                                            selected: String(getSelection()) }));
  assert.deepEqual(view, { x: 0, y: 0, scale: 1, selected: '' }, 'the page stays put and unzoomed, nothing selected');
  assert.deepEqual(problems, []);
});

test('a hidden page pauses the race like a lost focus, and a shown one offers to resume it', async () => {
  const server = await serve(siteDir);
  const { context, page, problems } = await openPhone(server.origin);
  await startRace(page);
  await page.waitForTimeout(300);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(200);
  const x0 = await page.evaluate(() => window.swellTest.playerX());
  await page.waitForTimeout(800);
  const x1 = await page.evaluate(() => window.swellTest.playerX());
  assert.equal(x1, x0, 'the racer stands still while the page is hidden');
  await setHidden(false);
  // Back on the page the pause menu waits for the player, as after a lost focus.
  await untilTrue(page, () => !!window.swellTest.uiRect('ResumeButton'), 'the pause menu is up when the page is shown', 5000);
  await page.waitForTimeout(600);
  assert.equal(await page.evaluate(() => window.swellTest.playerX()), x1, 'still standing under the pause menu');
  await tapUntil(page, 'ResumeButton', (x) => window.swellTest.playerX() > x, 'the race rides on after resume', x1);
  assert.deepEqual(problems, []);
});

test('the interface keeps clear of the notch and the home bar', async () => {
  const server = await serve(siteDir);
  const { context, page, cdp, problems } = await openPhone(server.origin);
  const plain = await page.evaluate(() => window.swellTest.uiRect('LevelText'));
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await page.waitForTimeout(500);
  const inset = await page.evaluate(() => window.swellTest.uiRect('LevelText'));
  assert.ok(Math.abs(inset.y - plain.y - 47) < 1.5, `the menu's level caption moves down by the top inset: ${plain.y} -> ${inset.y}`);
  assert.deepEqual(problems, []);
});

test('with storage blocked the game still starts and says once that progress will not be kept', async () => {
  const server = await serve(siteDir);
  const blocked = () => {
    Object.defineProperty(window, 'indexedDB', { configurable: true,
      get() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); } });
  };
  const { context, page, problems } = await openPhone(server.origin, { init: blocked });
  assert.ok(await page.evaluate(() => window.swellTest.storageOff()));
  const notice = await page.locator('#notice').textContent();
  assert.match(notice, /will not be kept/);
  await startRace(page);
  await page.evaluate(() => window.swellTest.setLevel(3));
  await untilTrue(page, () => window.swellTest.level() === 3, 'play goes on from memory', 5000);
  assert.deepEqual(await page.evaluate(() => window.swellTest.noticesShown()), ['storage'], 'said once');
  assert.deepEqual(problems, []);
});

test('with storage full a failed save loses nothing that was stored before', async () => {
  const server = await serve(siteDir);
  const context = await browser.newContext(phone(3));
  opened.push(context);
  const page = await context.newPage();
  const problems = [];
  watchProblems(page, problems);
  await page.goto(`${server.origin}/index.html?sw=0`);
  await gameReady(page, 60000);
  let writes = await page.evaluate(() => window.swellTest.storedWrites());
  await page.evaluate(() => window.swellTest.setLevel(5));
  await untilTrue(page, (w) => window.swellTest.storedWrites() > w && !window.swellTest.storing(), 'level 5 is stored', 10000, writes);
  // The disk fills up: every IndexedDB write from here on fails with a quota error.
  await context.addInitScript(() => {
    IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  });
  await page.reload();
  await gameReady(page, 60000);
  assert.equal(await page.evaluate(() => window.swellTest.level()), 5);
  writes = await page.evaluate(() => window.swellTest.storedWrites());
  await page.evaluate(() => window.swellTest.setLevel(9));
  await untilTrue(page, (w) => window.swellTest.storedWrites() > w, 'the save of level 9 is tried', 10000, writes);
  assert.match(await page.locator('#notice').textContent(), /will not be kept/, 'the player is told');
  writes = await page.evaluate(() => window.swellTest.storedWrites());
  await page.evaluate(() => window.swellTest.setLevel(10));
  await untilTrue(page, (w) => window.swellTest.storedWrites() > w, 'a second save is tried', 10000, writes);
  assert.deepEqual(await page.evaluate(() => window.swellTest.noticesShown()), ['storage'], 'once');
  await page.reload();
  await gameReady(page, 60000);
  assert.equal(await page.evaluate(() => window.swellTest.level()), 5, 'the stored level 5 is still there');
  assert.deepEqual(problems, []);
});
