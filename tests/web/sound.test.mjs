// The page's sound, settings and vibration in Debian's chromium (headless), driven by
// playwright-core: the audio context runs after the first tap and that tap still starts the
// level, a switch set in the settings panel survives a reload, and a hit on the player calls
// navigator.vibrate (spied on in the page).
//   node sound.test.mjs <web build dir>
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

const webDir = path.resolve(process.argv[2] || process.env.SWELL_WEB_DIR || '../../build/web');
let server, browser, page, origin;
const problems = [];

// The build folder over http on 127.0.0.1 (a free port).
function startServer(dir) {
  const mime = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  return new Promise((resolve) => {
    const s = http.createServer((req, res) => {
      const rel = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^[/\\]+/, '');
      const file = path.join(dir, rel || 'index.html');
      const ok = file.startsWith(dir + path.sep) && fs.existsSync(file) && fs.statSync(file).isFile();
      if (!ok) return res.writeHead(404).end();
      res.writeHead(200, { 'Content-Type': mime[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      fs.createReadStream(file).pipe(res);
    });
    s.listen(0, '127.0.0.1', () => resolve(s));
  });
}

const game = (fn, arg) => page.evaluate(fn, arg);
const waitFor = (fn, what, ms = 20000) =>
  page.waitForFunction(fn, null, { timeout: ms, polling: 50 }).catch((e) => { throw new Error(`${what}: ${e.message}`); });

// Taps a control where the game draws it; false when it is not shown.
async function tap(name) {
  const r = await game((n) => window.swellTest.uiRect(n), name);
  if (!r) return false;
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + r.x + r.w / 2, box.y + r.y + r.h / 2);
  return true;
}

async function openPage() {
  await page.goto(`${origin}/index.html`);
  await waitFor(() => window.swellTest && window.swellTest.ready(), 'the level scene comes up');
  await page.waitForTimeout(800);   // the ad SDK starts; the consent pop-up may come up
}

// A first visit asks for consent to ad data processing; a player accepts it (and taps again
// when a loaded machine lets a tap pass while the pop-up is still coming in).
async function acceptConsentIfAsked() {
  for (let attempt = 1; ; ++attempt) {
    if (!(await tap('AcceptButton'))) return attempt > 1;
    const closed = await page.waitForFunction(() => !window.swellTest.uiRect('ConsentPopup'), null, { timeout: 3000, polling: 50 })
      .then(() => true, () => false);
    if (closed) return true;
    if (attempt === 3) throw new Error('the consent pop-up does not close after three taps on accept');
  }
}

before(async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')), `no web build in ${webDir} (make web)`);
  server = await startServer(webDir);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-sandbox', '--enable-unsafe-swiftshader'],
  });
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  // The spy: every navigator.vibrate call the page makes, kept in window.vibrations.
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('the first tap starts the sound and still starts the level', async () => {
  await openPage();
  // As a phone's browser holds a page's sound until a gesture (headless chromium may not).
  await game(() => Promise.all(Object.values(AL.contexts).map((c) => c.audioCtx.suspend())));
  assert.equal(await game(() => Module._swell_audio_running()), 0, 'sound before any gesture');
  if (await acceptConsentIfAsked()) {   // the consent pop-up is the first thing a first visit taps
    await waitFor(() => Module._swell_audio_running() === 1, 'the audio context runs after the first tap', 3000);
  }
  for (let attempt = 1; ; ++attempt) {   // a tap while the menu settles may pass, as a player finds
    assert.ok(await tap('StartButton'), 'the menu shows its start control');
    const started = await page.waitForFunction(() => window.swellTest.started(), null, { timeout: 5000, polling: 50 })
      .then(() => true, () => false);
    if (started) break;
    assert.ok(attempt < 3, 'the level does not start after three taps on start');
  }
  await waitFor(() => Module._swell_audio_running() === 1, 'the audio context runs after the first tap', 3000);
  assert.deepEqual(problems, []);
});

test('a hit on the player calls navigator.vibrate', async () => {
  const before = await game(() => window.vibrations.length);
  assert.equal(await game(() => Module._swell_signal_player_hit()), 1, 'the player is racing');
  const calls = await game(() => window.vibrations);
  assert.equal(calls.length, before + 1, 'one buzz for one hit');
  assert.equal(typeof calls[calls.length - 1], 'number', 'a hit is a single buzz');
});

test('a switch set in the settings panel survives a reload', async () => {
  await openPage();
  await acceptConsentIfAsked();
  assert.ok(await tap('SettingsButton'), 'the menu shows its settings control');
  // A loaded machine draws a frame in a second or more while the page makes its sounds: the
  // panel gets the same time to come in as the level scene.
  await waitFor(() => !!window.swellTest.uiRect('MusicToggle'), 'the settings panel opens');
  const writes = await game(() => window.swellTest.storedWrites());
  assert.equal(await game(() => Module._swell_setting(1)), 1, 'music starts on');
  await page.waitForTimeout(600);   // the panel comes in; a player taps once it has settled
  // On a loaded machine the panel may still be coming in when the tap lands, and the tap is
  // lost: a player taps again. Three seconds are left between taps, so no late tap undoes one.
  for (let attempt = 1; ; ++attempt) {
    assert.ok(await tap('MusicToggle'));
    try {
      await waitFor(() => Module._swell_setting(1) === 0, 'the music switch turns off', 3000);
      break;
    } catch (e) {
      if (attempt === 3) throw e;
    }
  }
  await page.waitForFunction((w) => window.swellTest.storedWrites() > w, writes, { timeout: 5000, polling: 50 });
  await openPage();
  assert.equal(await game(() => Module._swell_setting(1)), 0, 'music is still off after the reload');
  assert.equal(await game(() => Module._swell_setting(0)), 1, 'sound effects stay on');
  assert.deepEqual(problems, []);
});
