// What the browser tests and the web benchmarks share: the build served by our own server
// (app/web/serve.py, as `make serve` runs it) on 127.0.0.1, Debian's chromium through
// playwright-core, a phone profile, and the few moves a player makes (taps, holds).
import { spawn } from 'node:child_process';
import path from 'node:path';
import fs from 'node:fs';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '../..');

// A phone in portrait: 390 x 844 CSS pixels, touch, mobile viewport.
export const phone = (dpr = 3) => ({ viewport: { width: 390, height: 844 }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true });

// Starts app/web/serve.py on a free port; resolves to { origin, stop }.
export function serveBuild(dir) {
  if (!fs.existsSync(path.join(dir, 'index.html'))) throw new Error(`no web build in ${dir} (make web)`);
  const child = spawn('python3', [path.join(repoRoot, 'app/web/serve.py'), '--dir', dir, '--port', '0', ...(process.env.SWELL_SERVE_LOG ? [] : ['--quiet'])],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ origin: `http://127.0.0.1:${m[1]}`, stop: () => child.kill() });
    });
  });
}

function browserOptions() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return { executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args };
}

export const launchBrowser = () => chromium.launch(browserOptions());
// A browser with a profile on disk (not incognito: chromium installs apps only there).
export const launchProfile = (dir, contextOptions) => chromium.launchPersistentContext(dir, { ...browserOptions(), ...contextOptions });

// Collects what a player should never cause: console errors, page errors, failed requests.
export function watchProblems(page, problems) {
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  // A request the page itself dropped (a reload while the manifest's icon still loads) is no fault.
  page.on('requestfailed', (r) => {
    const why = r.failure()?.errorText;
    if (why !== 'net::ERR_ABORTED') problems.push(`request failed: ${r.url()} ${why}`);
  });
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
}

export async function untilTrue(page, fn, what, timeoutMs = 20000, arg = null) {
  await page.waitForFunction(fn, arg, { timeout: timeoutMs, polling: 50 }).catch((e) => {
    throw new Error(`${what}: ${e.message}`);
  });
}

export const gameReady = (page, timeoutMs) =>
  untilTrue(page, () => window.swellTest && window.swellTest.ready(), 'the level scene comes up', timeoutMs);

// The middle of the active UI control `name` in page CSS pixels, or null when it is not shown.
export async function controlPoint(page, name) {
  const r = await page.evaluate((n) => window.swellTest.uiRect(n), name);
  if (!r) return null;
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + r.x + r.w / 2, y: box.y + r.y + r.h / 2 };
}

export async function tapControl(page, name) {
  const p = await controlPoint(page, name);
  if (!p) return false;
  await page.touchscreen.tap(p.x, p.y);
  return true;
}

// Taps the control `name` until `done(arg)` holds in the page (a panel that is still coming
// in may let a tap pass, as a player finds); three taps at most.
export async function tapUntil(page, name, done, what, arg = null) {
  for (let attempt = 1; ; ++attempt) {
    if (!(await tapControl(page, name))) throw new Error(`${what}: no ${name} on screen`);
    const ok = await page.waitForFunction(done, arg, { timeout: 4000, polling: 50 }).then(() => true, () => false);
    if (ok) return;
    if (attempt === 3) throw new Error(`${what}: not after three taps on ${name}`);
  }
}

// A first visit asks for consent to ad data processing (once the ad SDK has started, a
// moment after the menu); a player accepts it. A later visit remembers the answer.
export async function acceptConsentIfAsked(page) {
  const shown = await page.waitForFunction(() => !!window.swellTest.uiRect('AcceptButton'), null,
                                           { timeout: 2500, polling: 50 }).then(() => true, () => false);
  if (!shown) return;
  // A tap in the moment the pop-up comes up may miss it; a player taps again.
  for (let attempt = 1; ; ++attempt) {
    if (!(await tapControl(page, 'AcceptButton'))) return;
    const closed = await page.waitForFunction(() => !window.swellTest.uiRect('ConsentPopup'), null,
                                              { timeout: 5000, polling: 50 }).then(() => true, () => false);
    if (closed) return;
    if (attempt === 3) throw new Error('the consent pop-up does not close after three taps on accept');
  }
}

// From the menu into a race: consent if asked, then the start control.
export async function startRace(page) {
  await acceptConsentIfAsked(page);
  for (let attempt = 1; ; ++attempt) {
    // On a loaded machine the pop-up can come up after the wait above, over the menu: a player
    // answers it before starting.
    if (await page.evaluate(() => !!window.swellTest.uiRect('AcceptButton'))) await acceptConsentIfAsked(page);
    if (!(await tapControl(page, 'StartButton'))) throw new Error('the menu shows no start control');
    const started = await page.waitForFunction(() => window.swellTest.started(), null, { timeout: 5000, polling: 50 })
      .then(() => true, () => false);
    if (started) return;
    if (attempt === 3) throw new Error('the level does not start after three taps on start');
  }
}

// A point on the canvas as fractions of its size, in page CSS pixels.
export async function canvasPoint(page, fx, fy) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + box.width * fx, y: box.y + box.height * fy };
}
