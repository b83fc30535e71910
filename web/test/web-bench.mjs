// What the browser build costs a phone player, in headless Chromium at a phone's size (390x844
// CSS px at device scale 3, touch), beside the native build where it compares:
// - the download: the bytes the server sent on a first visit (a fresh profile) and on a repeat
//   visit (the same profile, the page opened again);
// - launch to the first drawn frame: a fresh profile each time, in turns with the native window
//   (under the caller's DISPLAY), and in the browser once more with Chromium's 4x CPU slowdown;
// - with the 4x slowdown (a phone-class processor): the map dragged by a finger that moves at
//   every frame and the exploration screen stepping, each for 4 s: the interval between the
//   page's animation frames (median, 95th percentile) and the game's own work per drawn frame,
//   split into its game steps, drawing and presenting;
// - memory after that: the game's heap (WebAssembly memory) and the page's JavaScript heap.
//   node web-bench.mjs WEB_BUILD_DIR NATIVE_BINARY|- [runs]        (tools/web-bench runs this; - skips the native)
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../serve.mjs';
import { GamePage, gameUrl, launchBrowser, kPhone, startFrameClock, stopFrameClock } from './game-page.mjs';

const [buildDir, native, runsText] = process.argv.slice(2);
if (!buildDir || !native) {
  console.error('usage: node web-bench.mjs WEB_BUILD_DIR NATIVE_BINARY [runs]');
  process.exit(2);
}
const runs = Number(runsText || 10);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
const percentile = (v, p) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.ceil((p / 100) * v.length) - 1)];
const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
const mib = (n) => `${(n / 1048576).toFixed(1)} MiB`;

const server = await serve(buildDir);
const url = gameUrl(server);
const browser = await launchBrowser();

async function slowDown(page, rate) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
}

// The first visit, then the page opened again in the same profile once the first has settled.
{
  const context = await browser.newContext(kPhone);
  let page = await context.newPage();
  const before = server.bytesSent;
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.ashFirstPresentMs, null, { timeout: 60000 });
  // A service worker, where there is one, finishes caching before the visit counts as over.
  await page.evaluate(async () => navigator.serviceWorker && (await navigator.serviceWorker.getRegistration()) && navigator.serviceWorker.ready);
  await page.waitForTimeout(1500);
  const first = server.bytesSent - before;
  await page.close();
  page = await context.newPage();
  const again = server.bytesSent;
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.ashFirstPresentMs, null, { timeout: 60000 });
  await page.waitForTimeout(1500);
  const repeat = server.bytesSent - again;
  await context.close();
  console.log(`download: first visit ${kib(first)}, repeat visit ${kib(repeat)} (bytes the server sent)`);
  console.log(`  files as built: ${server.listing().map(([name, size]) => `${name} ${kib(size)}`).join(', ')}`);
}

async function browserFirstFrame(rate = 1) {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  if (rate > 1) await slowDown(page, rate);
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.ashFirstPresentMs, null, { timeout: 120000 });
  const ms = await page.evaluate(() => Module.ashFirstPresentMs);
  await context.close();
  return ms;
}

function nativeFirstFrame() {
  const data = mkdtempSync(join(tmpdir(), 'ash-bench-'));
  return new Promise((resolve, reject) => {
    const start = Date.now();
    const child = spawn(native, ['--data-dir', data, '--frames', '1'], { env: { ...process.env, ASH_REPORT_FIRST_PRESENT: '1' } });
    let out = '';
    child.stdout.on('data', (chunk) => { out += chunk; });
    child.on('close', () => {
      rmSync(data, { recursive: true, force: true });
      const hit = /^first present (\d+)$/m.exec(out);
      if (!hit) reject(new Error(`no first present from ${native}`));
      else resolve(Number(BigInt(hit[1]) / 1000000n) - start);
    });
  });
}

await browserFirstFrame();  // the first of all fills the caches of the machine, not of the page
const web = [], desktop = [], slow = [];
for (let i = 0; i < runs; ++i) {
  web.push(await browserFirstFrame());
  if (native !== '-') desktop.push(await nativeFirstFrame());
}
for (let i = 0; i < Math.min(runs, 3); ++i) slow.push(await browserFirstFrame(4));
console.log(`launch to the first drawn frame, ${runs} runs in turns, medians: browser ${median(web).toFixed(0)} ms, native window ${desktop.length ? `${median(desktop).toFixed(0)} ms` : 'not run'}; browser with the 4x slowdown ${median(slow).toFixed(0)} ms (${slow.length} runs)`);
console.log(`  browser: ${web.map((v) => v.toFixed(0)).join(' ')}`);
console.log(`  native:  ${desktop.join(' ')}`);

// The busy screens with the slowdown.
const context = await browser.newContext(kPhone);
const page = await context.newPage();
await page.goto(url);
const game = new GamePage(page);
const tapOn = async (pattern) => game.tap(await game.waitFor(pattern, pattern.source, 30000));
await game.newGame();
const canvasPixels = await page.evaluate(() => `${document.getElementById('canvas').width}x${document.getElementById('canvas').height}`);
await slowDown(page, 4);

// Animation-frame times and the game's frame stats over one activity.
async function measure(what, act) {
  await startFrameClock(page);
  await act();
  const { times, stats } = await stopFrameClock(page);
  const gaps = times.slice(1).map((t, i) => t - times[i]);
  const each = (ms) => (ms / Math.max(1, stats.presents)).toFixed(2);
  // A frame shown a refresh late or more: each is a hitch the player sees, which the p95 hides.
  const late = gaps.filter((g) => g > 25);
  console.log(`${what} (4x slowdown, canvas ${canvasPixels}): frame interval median ${median(gaps).toFixed(1)} ms, p95 ${percentile(gaps, 95).toFixed(1)} ms (${gaps.length} frames; ${late.length} over 25 ms, the longest ${Math.max(0, ...gaps).toFixed(1)} ms); game work ${each(stats.busyDrawnMs)} ms a drawn frame (${stats.presents} drawn, worst ${stats.worstMs.toFixed(1)} ms)`);
  if (stats.updateDrawnMs !== undefined) console.log(`  a drawn frame's work: game steps ${each(stats.updateDrawnMs)} ms, drawing ${each(stats.renderDrawnMs)} ms, presenting ${each(stats.presentDrawnMs)} ms`);
}

await tapOn(/HubButtons\/MapButton$/);
await page.waitForTimeout(800);
// A finger on the map that moves at every frame, 240 of them (4 s at 60 fps).
const [cx, cy] = await game.pagePoint(540, 1000);
await measure('map drag', () => game.drag(cx, cy, 240));
await page.keyboard.press('Escape');
await page.waitForTimeout(500);

await tapOn(/HubButtons\/ExploreButton$/);
const explore = await game.waitFor(/ExplorationPanel\/(.*\/)?ExploreButton$/, 'the exploration screen', 30000);
await game.tap(explore);
// A finger on the button, placed before the clock starts: while it runs, the page does only what
// a player's page does (a query of the game's from here is a task of the page's own, and a dump
// of its tree made each tap a 150-200 ms frame that no player pays).
const [ex, ey] = await game.pagePoint(explore.rect[0] + explore.rect[2] / 2, explore.rect[1] + explore.rect[3] / 2);
let taps = 0;
await measure('exploration', async () => {
  const end = Date.now() + 4000;
  while (Date.now() < end) {
    await page.touchscreen.tap(ex, ey);
    ++taps;
    await page.waitForTimeout(250);
  }
});
// A find of a step's that opened a dialog over the button took the later taps: said, not hidden.
let covered = true;
for (const end = Date.now() + 3000; covered && Date.now() < end; await page.waitForTimeout(100)) {
  covered = !(await game.takesTap(explore.path));
}
console.log(`  ${taps} taps on the step button${covered ? '; the button was covered at the end (an event of the step\'s): fewer steps drawn' : ''}`);

const memory = await page.evaluate(() => ({ wasm: Module.HEAP8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
console.log(`memory after play: game heap ${mib(memory.wasm)} (WebAssembly memory), JavaScript heap ${mib(memory.js)}`);
await browser.close();
server.close();
