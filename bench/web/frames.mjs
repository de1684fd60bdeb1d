// Frame time of the web build during a race, in Debian's chromium with the phone profile
// (390 x 844 CSS px, touch, mobile) and the CPU throttled through the DevTools protocol:
// median and 95th percentile of the animation-frame interval over a stretch of a race, at
// each device pixel ratio, with adaptive quality on (the page's default) and off (?adaptive=0).
// The player holds and releases the screen every second so the wave works as in play.
//   node bench/web/frames.mjs [--dir build/web] [--seconds 20] [--throttle 4] [--dprs 1,2,3] [--modes on,off]
import path from 'node:path';
import { parseArgs } from 'node:util';
import { serveBuild, launchBrowser, phone, gameReady, startRace, canvasPoint, repoRoot } from '../../tests/web/harness.mjs';

const { values: opt } = parseArgs({ options: {
  dir: { type: 'string', default: path.join(repoRoot, 'build/web/site') },
  seconds: { type: 'string', default: '20' },
  throttle: { type: 'string', default: '4' },
  dprs: { type: 'string', default: '1,2,3' },
  modes: { type: 'string', default: 'on,off' },
} });
const seconds = Number(opt.seconds), throttle = Number(opt.throttle);

function percentile(sorted, p) { return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))]; }

async function measure(browser, origin, dpr, adaptive) {
  const context = await browser.newContext(phone(dpr));
  const page = await context.newPage();
  const fullscreenFailures = [];
  page.on('console', (m) => { if (/fullscreen|user gesture/i.test(m.text())) fullscreenFailures.push(m.text()); });
  const cdp = await context.newCDPSession(page);
  await page.goto(`${origin}/index.html${adaptive ? '' : '?adaptive=0'}`);
  await gameReady(page, 60000);
  await startRace(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.evaluate(() => {
    window.benchFrames = [];
    const tick = (t) => { window.benchFrames.push(t); requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const thumb = await canvasPoint(page, 0.5, 0.6);
  const endAt = Date.now() + seconds * 1000;
  for (let held = false; Date.now() < endAt; held = !held) {
    await cdp.send('Input.dispatchTouchEvent', held ? { type: 'touchEnd', touchPoints: [] }
                                                    : { type: 'touchStart', touchPoints: [{ x: thumb.x, y: thumb.y }] });
    await page.waitForTimeout(1000);
  }
  const r = await page.evaluate(() => ({
    frames: window.benchFrames,
    scale: window.swellTest.renderScale ? window.swellTest.renderScale() : 1,
    canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
  }));
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await context.close();
  const dts = [];
  for (let i = 1; i < r.frames.length; ++i) dts.push(r.frames[i] - r.frames[i - 1]);
  dts.sort((a, b) => a - b);
  return { median: percentile(dts, 0.5), p95: percentile(dts, 0.95), frames: dts.length, scale: r.scale,
           canvas: r.canvas, fullscreenFailures: fullscreenFailures.length };
}

const server = await serveBuild(path.resolve(opt.dir));
const browser = await launchBrowser();
try {
  console.log(`web frame time: phone 390x844, CPU throttled ${throttle}x, ${seconds} s of a race per row`);
  console.log('dpr  adaptive  median ms  p95 ms  median fps  frames  end scale  canvas px    fullscreen errors');
  for (const mode of opt.modes.split(',')) {
    for (const dpr of opt.dprs.split(',').map(Number)) {
      const m = await measure(browser, server.origin, dpr, mode === 'on');
      console.log(`${String(dpr).padEnd(5)}${mode.padEnd(10)}${m.median.toFixed(1).padStart(9)}${m.p95.toFixed(1).padStart(8)}` +
                  `${(1000 / m.median).toFixed(1).padStart(12)}${String(m.frames).padStart(8)}${m.scale.toFixed(2).padStart(11)}  ` +
                  `${m.canvas.join('x').padEnd(13)}${m.fullscreenFailures}`);
    }
  }
} finally {
  await browser.close();
  server.stop();
}
