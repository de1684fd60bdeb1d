// Load time of the web build on a phone over a mobile connection: Debian's chromium with the
// phone profile (390 x 844 CSS px, DPR 3, touch), the network emulated at 9 Mbit/s down with
// 40 ms latency and the CPU throttled 4x through the DevTools protocol. Prints, for a first
// visit (empty caches) and a second one (the service worker's cache), the time from navigation
// to the first drawn frame of the menu, and what each part of the page transferred.
//   node bench/web/load.mjs [--dir build/web/site] [--mbit 9] [--latency 40] [--throttle 4] [--runs 3]
import path from 'node:path';
import { parseArgs } from 'node:util';
import { serveBuild, launchBrowser, phone, untilTrue, repoRoot } from '../../tests/web/harness.mjs';

const { values: opt } = parseArgs({ options: {
  dir: { type: 'string', default: path.join(repoRoot, 'build/web/site') },
  mbit: { type: 'string', default: '9' },
  latency: { type: 'string', default: '40' },
  throttle: { type: 'string', default: '4' },
  runs: { type: 'string', default: '3' },
} });
const bytesPerSecond = Number(opt.mbit) * 1e6 / 8;

async function slowPhone(context) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: Number(opt.latency),
    downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond / 4 });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: Number(opt.throttle) });
  return page;
}

// Navigates and returns ms from navigation start to the first frame drawn with the menu up.
async function visit(page, url) {
  await page.goto(url, { waitUntil: 'commit' });
  await page.waitForFunction(() => {
    const t = window.swellTest;
    if (!(t && t.ready() && t.framesDrawn() > 0)) return false;
    window.benchMenuMs = window.benchMenuMs || performance.now();
    return true;
  }, null, { polling: 'raf', timeout: 120000 });
  return page.evaluate(() => {
    const end = (f) => { const e = performance.getEntriesByType('resource').find((r) => r.name.endsWith(f)); return e ? e.responseEnd : NaN; };
    return { menu: window.benchMenuMs, init: window.swellTest.initMs(), wasm: end('game.wasm'), data: end('game.data') };
  });
}

async function parts(page) {
  return page.evaluate(() => {
    const out = {};
    const nav = performance.getEntriesByType('navigation')[0];
    for (const e of [nav, ...performance.getEntriesByType('resource')]) {
      const name = new URL(e.name).pathname.replace(/^\/v\/[0-9a-f]+\//, '').replace(/^\//, '') || 'index.html';
      out[name] = { transfer: e.transferSize, body: e.encodedBodySize, decoded: e.decodedBodySize };
    }
    return out;
  });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const server = await serveBuild(path.resolve(opt.dir));
const browser = await launchBrowser();
try {
  const first = [], second = [];
  let firstParts, secondParts;
  for (let run = 0; run < Number(opt.runs); ++run) {
    const context = await browser.newContext(phone(3));
    let page = await slowPhone(context);
    first.push(await visit(page, `${server.origin}/index.html`));
    firstParts = await parts(page);
    await untilTrue(page, () => navigator.serviceWorker.controller !== null, 'the service worker takes over', 60000);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.close();
    page = await slowPhone(context);
    second.push(await visit(page, `${server.origin}/index.html`));
    secondParts = await parts(page);
    await context.close();
  }
  console.log(`web load: phone 390x844 DPR 3, ${opt.mbit} Mbit/s, ${opt.latency} ms latency, CPU ${opt.throttle}x, ${opt.runs} runs`);
  const line = (what, runs) => {
    const m = (k) => median(runs.map((r) => r[k])).toFixed(0);
    console.log(`${what} navigation -> first menu frame: median ${m('menu')} ms (runs: ${runs.map((r) => r.menu.toFixed(0)).join(', ')}); ` +
                `wasm in ${m('wasm')}, data in ${m('data')}, runtime up ${m('init')} ms`);
  };
  line('first visit  (network):       ', first);
  line('second visit (service worker):', second);
  console.log('part                    first visit transfer   body (compressed)   decoded   second visit transfer');
  let total = 0;
  for (const [name, p] of Object.entries(firstParts).sort((a, b) => b[1].body - a[1].body)) {
    total += p.transfer;
    const again = secondParts[name] ? String(secondParts[name].transfer) : '-';
    console.log(`${name.padEnd(24)}${String(p.transfer).padStart(20)}${String(p.body).padStart(20)}${String(p.decoded).padStart(10)}${again.padStart(24)}`);
  }
  console.log(`${'total'.padEnd(24)}${String(total).padStart(20)} bytes (${(total / 1e6).toFixed(3)} MB)`);
} finally {
  await browser.close();
  server.stop();
}
