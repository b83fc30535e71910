// Where the page's time goes between two animation frames on the exploration screen: the bench's
// taps (one each 250 ms, 390x844 at device scale 3, the 4x CPU slowdown) under a Chromium trace.
// Writes the trace (open it in DevTools' Performance panel) and prints each interval between the
// page's animation frames longer than 20 ms with the tasks of the page's main thread inside it.
//   node web-trace.mjs WEB_BUILD_DIR OUT.json [seconds]
import { writeFileSync } from 'node:fs';
import { serve } from '../serve.mjs';
import { GamePage, gameUrl, launchBrowser, kPhone } from './game-page.mjs';

const [buildDir, out, secondsText] = process.argv.slice(2);
if (!buildDir || !out) {
  console.error('usage: node web-trace.mjs WEB_BUILD_DIR OUT.json [seconds]');
  process.exit(2);
}
const seconds = Number(secondsText || 3);
const categories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'disabled-by-default-devtools.timeline.frame',
  'v8.execute', 'blink', 'blink.user_timing', 'gpu', 'cc', 'viz', 'toplevel', 'loading', 'input', 'disabled-by-default-v8.gc'];

const server = await serve(buildDir);
const browser = await launchBrowser();
const page = await (await browser.newContext(kPhone)).newPage();
await page.goto(gameUrl(server));
const game = new GamePage(page);
await game.newGame();
await game.tap(await game.waitFor(/HubButtons\/ExploreButton$/, 'the hub', 30000));
const explore = await game.waitFor(/ExplorationPanel\/(.*\/)?ExploreButton$/, 'the exploration screen', 30000);
await game.tap(explore);
const [x, y] = await game.pagePoint(explore.rect[0] + explore.rect[2] / 2, explore.rect[1] + explore.rect[3] / 2);
const cdp = await page.context().newCDPSession(page);
await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });

await browser.startTracing(page, { categories });
// Each animation frame and each tap marked in the trace's own clock.
await page.evaluate(() => {
  window.ashTracing = true;
  const tick = () => {
    performance.mark('ash-frame');
    if (window.ashTracing) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
});
for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
  await page.evaluate(() => performance.mark('ash-tap'));
  await page.touchscreen.tap(x, y);
  await page.waitForTimeout(250);
}
await page.evaluate(() => { window.ashTracing = false; });
const trace = await browser.stopTracing();
await browser.close();
server.close();
writeFileSync(out, trace);

const events = JSON.parse(trace.toString()).traceEvents;
const marks = (name) => [...new Set(events.filter((e) => e.name === name).map((e) => e.ts))].sort((a, b) => a - b);
const frames = marks('ash-frame'), taps = marks('ash-tap');
const first = events.find((e) => e.name === 'ash-frame');
const onMain = (e) => e.pid === first.pid && e.tid === first.tid && e.ph === 'X';
const tasks = events.filter((e) => onMain(e) && e.name === 'ThreadControllerImpl::RunTask');
// A task's name: the deepest-known kind of work inside it, with its own length.
const inside = (task) => events.filter((e) => onMain(e) && e !== task && e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur && e.dur >= 500)
  .map((e) => {
    const data = e.args && e.args.data;
    const what = data && (data.functionName || data.type || (e.args.chrome_mojo_event_info || {}).mojo_interface_tag);
    return `${e.name}${what ? ` (${what})` : ''} ${(e.dur / 1000).toFixed(1)}`;
  });
const ms = (us) => (us / 1000).toFixed(1);
const gaps = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
console.log(`${frames.length} animation frames, ${taps.length} taps; interval median ${ms(gaps[Math.floor(gaps.length / 2)])} ms, p95 ${ms(gaps[Math.ceil(0.95 * gaps.length) - 1])} ms; trace in ${out}`);
for (let i = 1; i < frames.length; ++i) {
  const [from, to] = [frames[i - 1], frames[i]];
  if (to - from <= 20000) continue;
  const tapped = taps.filter((t) => t >= from - 250000 && t < to).map((t) => ms(t - from));
  console.log(`interval of ${ms(to - from)} ms at ${ms(from - frames[0])} ms (taps at ${tapped.join(', ') || 'none'} ms from its start):`);
  for (const task of tasks.filter((t) => t.ts < to && t.ts + t.dur > from && t.dur >= 2000)) {
    console.log(`  +${ms(task.ts - from)} ms, ${ms(task.dur)} ms: ${inside(task).slice(0, 6).join(' | ')}`);
  }
}
