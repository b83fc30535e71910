// What the browser build costs the player, beside the native build where it compares:
// - the download: each file of the build, gzip-compressed as a server sends it;
// - launch to the first drawn frame: headless Chromium (a fresh profile each time, the files
//   from a local server) in turns with the native window (under the caller's DISPLAY);
// - the frame on the busiest screen, the map dragged by a finger, in the browser: the game's own
//   work per presented frame (events, game, drawing, putting the pixels on the canvas).
//   node web-bench.mjs WEB_BUILD_DIR NATIVE_BINARY [runs]        (tools/web-bench runs this)
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../serve.mjs';
import { GamePage, launchBrowser } from './game-page.mjs';

const [buildDir, native, runsText] = process.argv.slice(2);
if (!buildDir || !native) {
  console.error('usage: node web-bench.mjs WEB_BUILD_DIR NATIVE_BINARY [runs]');
  process.exit(2);
}
const runs = Number(runsText || 10);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;

let raw = 0, packed = 0;
const sizes = [];
for (const name of ['ashwalker.html', 'ashwalker.js', 'ashwalker.wasm', 'ashwalker.data']) {
  const body = readFileSync(join(buildDir, name));
  const gz = gzipSync(body, { level: 9 }).length;
  raw += body.length;
  packed += gz;
  sizes.push(`${name} ${kib(body.length)} → ${kib(gz)}`);
}
console.log(`download: ${kib(packed)} gzip-compressed (${kib(raw)} as built): ${sizes.join(', ')}`);

const server = await serve(buildDir);
const url = `http://127.0.0.1:${server.address().port}/ashwalker.html`;
const browser = await launchBrowser();
const viewport = { viewport: { width: 432, height: 768 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

async function browserFirstFrame() {
  const context = await browser.newContext(viewport);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.ashFirstPresentMs, null, { timeout: 60000 });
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
const web = [], desktop = [];
for (let i = 0; i < runs; ++i) {
  web.push(await browserFirstFrame());
  desktop.push(await nativeFirstFrame());
}
console.log(`launch to the first drawn frame, ${runs} runs in turns, medians: browser ${median(web).toFixed(0)} ms, native window ${median(desktop).toFixed(0)} ms`);
console.log(`  browser: ${web.map((v) => v.toFixed(0)).join(' ')}`);
console.log(`  native:  ${desktop.join(' ')}`);

// The busiest screen: the map, dragged.
const context = await browser.newContext(viewport);
const page = await context.newPage();
await page.goto(url);
const game = new GamePage(page);
async function tapOn(pattern) {
  await game.tap(await game.waitFor(pattern, pattern.source, 30000));
  await page.waitForTimeout(400);
}
await tapOn(/\/PlayButton$/);
await tapOn(/\/ClassButton_Scientist$/);
await tapOn(/ClassSelectionPanel\/(.*\/)?ContinueButton$/);
await tapOn(/HubButtons\/MapButton$/);
await page.waitForTimeout(500);
const [cx, cy] = await game.pagePoint(540, 1000);
await page.mouse.move(cx, cy);
await page.mouse.down();
await page.evaluate(() => Module._ash_frame_stats());
const dragEnd = Date.now() + 4000;
for (let t = 0; Date.now() < dragEnd; t += 0.05) {
  await page.mouse.move(cx + 60 * Math.cos(t), cy + 80 * Math.sin(t));
  await page.waitForTimeout(8);
}
const stats = JSON.parse(await page.evaluate(() => UTF8ToString(Module._ash_frame_stats())));
await page.mouse.up();
console.log(`map drag in the browser: ${stats.presents} frames drawn in 4 s, ${(stats.busyDrawnMs / Math.max(1, stats.presents)).toFixed(2)} ms of work a drawn frame (worst ${stats.worstMs.toFixed(1)} ms)`);
await browser.close();
server.close();
