// The frame an exploration step starts a fight in, as a phone player pays for it: headless
// Chromium at 390x844 CSS px, device scale 3, touch, Chromium's 4x CPU slowdown. Each run is a
// fresh page (the fight's pictures are made once per page) seeded so that a new game's first step
// starts a fight: the step is tapped with the clock running, and the longest intervals between
// the page's animation frames and the game's longest frame of work are kept.
//   node web-fight.mjs WEB_BUILD_DIR [runs] [seed]
// Without a seed the first of 1, 2, ... whose first step starts a fight is found and printed.
// With ASH_PROFILE set, the first run's step is also taken under Chromium's CPU profiler and the
// game's three longest frames in it are printed with the functions inside (names need a build
// linked with --profiling-funcs).
import { serve } from '../serve.mjs';
import { GamePage, gameUrl, launchBrowser, kPhone, startFrameClock, stopFrameClock } from './game-page.mjs';

const [buildDir, runsText, seedText] = process.argv.slice(2);
if (!buildDir) {
  console.error('usage: node web-fight.mjs WEB_BUILD_DIR [runs] [seed]');
  process.exit(2);
}
const runs = Number(runsText || 5);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
const server = await serve(buildDir);
const browser = await launchBrowser();

// The game's longest frames under the profiler (a frame: the samples inside one call of the
// window's frame callback), each with the functions that took the most of it in all.
function printProfile(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const name = (id) => byId.get(id).callFrame.functionName || '(program)';
  const stack = (id) => {
    const out = [];
    for (let at = id; at !== undefined; at = parent.get(at)) out.push(name(at));
    return out;
  };
  const frames = [];
  let current = null;
  profile.samples.forEach((id, i) => {
    const ms = (profile.timeDeltas[i] || 0) / 1000;
    const names = stack(id);
    if (!names.some((n) => n.startsWith('ash::Window::Run'))) {
      current = null;
      return;
    }
    if (!current) frames.push((current = { ms: 0, inAll: new Map() }));
    current.ms += ms;
    for (const n of new Set(names)) current.inAll.set(n, (current.inAll.get(n) || 0) + ms);
  });
  frames.sort((a, b) => b.ms - a.ms);
  for (const f of frames.slice(0, 3)) {
    const top = [...f.inAll].filter(([n]) => n.startsWith('ash::') && !n.startsWith('ash::Window::Run'))
      .sort((a, b) => b[1] - a[1]).slice(0, 16).map(([n, ms]) => `      ${ms.toFixed(1)} ${n.slice(0, 100)}`).join('\n');
    console.log(`  a frame of ${f.ms.toFixed(1)} ms under the profiler, ms in all:\n${top}`);
  }
}

const profileWanted = Boolean(process.env.ASH_PROFILE);

// One new game's first step on a fresh page; null when the step started no fight.
async function stepIntoFight(seed, slowdown, profile = false) {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  await page.goto(gameUrl(server, seed));
  const game = new GamePage(page);
  await game.newGame();
  await game.tap(await game.waitFor(/HubButtons\/ExploreButton$/, 'the hub', 30000));
  const explore = await game.waitFor(/ExplorationPanel\/(.*\/)?ExploreButton$/, 'the exploration screen', 30000);
  const [x, y] = await game.pagePoint(explore.rect[0] + explore.rect[2] / 2, explore.rect[1] + explore.rect[3] / 2);
  await page.waitForTimeout(800);  // the screen's fade-in over
  const cdp = await page.context().newCDPSession(page);
  if (slowdown) await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  if (profile) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  await startFrameClock(page);
  await page.touchscreen.tap(x, y);
  await page.waitForTimeout(2500);  // the step's second and the fight's first frames
  const { times, stats } = await stopFrameClock(page);
  if (profile) printProfile((await cdp.send('Profiler.stop')).profile);
  const fight = await game.rect('Canvas/BattlePanel');
  await context.close();
  if (!fight) return null;
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => b - a);
  return { longest: gaps[0], second: gaps[1], worst: stats.worstMs, frames: gaps.length };
}

let seed = seedText ? Number(seedText) : 0;
if (!seed) {
  for (let s = 1; s <= 40 && !seed; ++s) if (await stepIntoFight(s, false)) seed = s;
  if (!seed) throw new Error('no seed of 1 to 40 starts a fight at the first step');
}
const results = [];
for (let i = 0; i < runs; ++i) {
  const r = await stepIntoFight(seed, true, profileWanted && i === 0);
  if (!r) throw new Error(`seed ${seed}: the first step started no fight`);
  results.push(r);
}
const list = (key) => results.map((r) => r[key].toFixed(1)).join(' ');
console.log(`step into a fight (4x slowdown, seed ${seed}, ${runs} fresh pages), medians: longest frame interval ${median(results.map((r) => r.longest)).toFixed(1)} ms, second longest ${median(results.map((r) => r.second)).toFixed(1)} ms; the game's longest frame of work ${median(results.map((r) => r.worst)).toFixed(1)} ms`);
console.log(`  longest intervals: ${list('longest')}; second: ${list('second')}; game's longest frame: ${list('worst')}`);
await browser.close();
server.close();
