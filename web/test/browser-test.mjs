// Plays the browser build in headless Chromium the way a phone player would: the title screen
// is drawn, its fonts have every character of the game's texts, the page is installable as an
// app, a tap on Play reaches the class choice, a class and one exploration step, the page goes to
// the background (the game saves), then a reload continues that same game, and so does one with
// the network gone (the service worker's copy); after a map drag the canvas holds the very frame
// a whole redraw shows; export downloads the .ashsave and import picks
// it with the page's file picker; a broken save is kept aside in the browser
// storage; tabs ended right after a new game's first step keep that game (ASH_WEB_CLOSES of
// them, 3 unless set); a seed in the address that is no number does not stop the game. The game's
// chance is seeded (kCalmSeed): a fight at the first step would cover the exploration screen.
//
//   node browser-test.mjs BUILD_DIR        (BUILD_DIR: what scripts/web-build made)
// Prints timings on stdout; exits 1 naming the step that failed.
import { join } from 'node:path';
import { serve } from '../serve.mjs';
import { GamePage, gameUrl, launchBrowser, launchProfile } from './game-page.mjs';

const buildDir = process.argv[2];
if (!buildDir) {
  console.error('usage: node browser-test.mjs BUILD_DIR');
  process.exit(2);
}
let offline = false;
const server = await serve(buildDir, 0, '127.0.0.1', { offline: () => offline });
const url = gameUrl(server);

let failed = null;
const phone = { viewport: { width: 432, height: 768 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
const context = await launchProfile(phone);
const page = context.pages()[0] || (await context.newPage());

const log = [];
page.on('console', (message) => log.push(`[${message.type()}] ${message.text()}`));
page.on('pageerror', (error) => log.push(`[pageerror] ${error.message}`));

function step(name) { process.stdout.write(`browser: ${name}\n`); }
function fail(message) { throw new Error(message); }

const game = new GamePage(page);
const find = GamePage.find;
const tree = () => game.tree();
const waitFor = (pattern, what, timeout) => game.waitFor(pattern, what, timeout);
const tap = (node) => game.tap(node);
// The phone goes to the background: the game pauses and saves, and the save reaches IndexedDB.
async function hideAndWaitForSave(syncsBefore) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction((before) => ashSync.count > before && !ashSync.running, syncsBefore, { timeout: 10000 });
}

try {
  const started = Date.now();
  await page.goto(url);
  const play = await waitFor(/\/PlayButton$/, 'the title screen');
  // Pixels of the canvas itself: a blank or failed page shows one or two colours.
  let drawn = 0;
  const drawEnd = Date.now() + 15000;
  while (Date.now() < drawEnd && drawn < 8) {
    drawn = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      if (!c.width || !c.height) return 0;
      const g = document.createElement('canvas');
      g.width = 64;
      g.height = 64;
      const ctx = g.getContext('2d');
      ctx.drawImage(c, 0, 0, 64, 64);
      const data = ctx.getImageData(0, 0, 64, 64).data;
      const seen = new Set();
      for (let i = 0; i < data.length; i += 4) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      return seen.size;
    });
    if (drawn < 8) await page.waitForTimeout(100);
  }
  const firstFrameMs = Date.now() - started;
  step(`title screen drawn after ${firstFrameMs} ms`);
  if (drawn < 8) fail(`the title screen shows only ${drawn} colours: nothing was drawn`);
  step(`title screen has ${drawn} colours`);

  // The fonts are cut down to the game's characters: every one of its texts must still be there.
  const missing = JSON.parse(await page.evaluate(() => UTF8ToString(Module._ash_missing_glyphs())));
  if (missing.length) fail(`the shipped fonts lack ${missing.length} characters of the game's texts: ${missing.slice(0, 10).join(', ')}`);
  step('the fonts have every character of the game\'s texts');

  // Installable: Chromium itself finds nothing missing (manifest, icons, service worker).
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) fail(`not installable: ${installabilityErrors.map((e) => e.errorId).join(', ')}`);
  const manifest = await cdp.send('Page.getAppManifest');
  if (manifest.errors && manifest.errors.length) fail(`the manifest has errors: ${manifest.errors.map((e) => e.message).join('; ')}`);
  step('installable as an app');

  // Browsers hold sound back until the page is touched: the first tap must start it. Headless
  // Chromium lets it play at once, so the sound is held back here as a phone would.
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.suspend());
  const before = await audioState();
  if (before !== 'suspended') fail(`the game opened no sound output (audio ${before})`);
  await tap(play);
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 })
    .catch(() => {});
  const after = await audioState();
  if (after !== 'running') fail(`the sound did not start with the first tap (audio ${before} before it, ${after} after)`);
  step('sound started with the first tap');
  const classButton = await waitFor(/\/ClassButton_Scientist$/, 'the class choice', 30000);
  step('class choice reached');
  await tap(classButton);
  await page.waitForTimeout(300);
  await tap(await waitFor(/ClassSelectionPanel\/(.*\/)?ContinueButton$/, 'the class continue button'));
  await tap(await waitFor(/HubButtons\/ExploreButton$/, 'the hub'));
  await tap(await waitFor(/ExplorationPanel\/(.*\/)?ExploreButton$/, 'the exploration screen'));
  const stepsPattern = /ExplorationPanel\/(.*\/)?SteplText$/;
  let steps = null;
  const stepEnd = Date.now() + 10000;
  while (Date.now() < stepEnd) {
    steps = find(await tree(), stepsPattern);
    if (steps && /^1\//.test(steps.text)) break;
    await page.waitForTimeout(100);
  }
  if (!steps || !/^1\//.test(steps.text)) fail(`one exploration step did not land (steps read "${steps && steps.text}")`);
  step(`one step explored: ${steps.text}`);

  // The phone turns and changes shape while playing: the canvas takes the new height, the bottom
  // buttons follow, nothing of the game is lost; a landscape page shows it centred.
  const exploreButton = /ExplorationPanel\/(.*\/)?ExploreButton$/;
  const shapes = [[390, 844, 2337], [844, 390, 1920], [phone.viewport.width, phone.viewport.height, 1920]];
  for (const [width, height, canvasHeight] of shapes) {
    await page.setViewportSize({ width, height });
    const end = Date.now() + 5000;
    let root = await tree();
    while (Date.now() < end && root.rect[3] !== canvasHeight) {
      await page.waitForTimeout(50);
      root = await tree();
    }
    if (root.rect[3] !== canvasHeight) fail(`at ${width}x${height} the canvas is ${root.rect[3]} high, not ${canvasHeight}`);
    const shown = await game.shownCanvas();
    const bars = height - shown.h;
    if (width < height && bars > 1) fail(`at ${width}x${height} bars of ${bars} CSS px are left above and below`);
    if (width > height && Math.abs(shown.x - (width - shown.w) / 2) > 1) fail(`at ${width}x${height} the game is not centred`);
    if (width > height) {
      // The bars are opaque black in the canvas itself (a transparent one shows whatever is behind).
      const bar = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const g = document.createElement('canvas');
        g.width = g.height = 1;
        g.getContext('2d').drawImage(c, 2, Math.floor(c.height / 2), 1, 1, 0, 0, 1, 1);
        return Array.from(g.getContext('2d').getImageData(0, 0, 1, 1).data);
      });
      if (bar.join() !== '0,0,0,255') fail(`at ${width}x${height} the bar beside the game is ${bar.join()}, not opaque black`);
    }
    const button = await waitFor(exploreButton, `the exploration screen at ${width}x${height}`);
    if (button.rect[1] + button.rect[3] < canvasHeight - 900) fail(`at ${width}x${height} the explore button stayed at ${button.rect[1]}`);
    if (!(await game.takesTap(button.path))) fail(`at ${width}x${height} the explore button takes no tap`);
    const now = find(await tree(), stepsPattern);
    if (!now || now.text !== steps.text) fail(`at ${width}x${height} the steps read "${now && now.text}", not "${steps.text}"`);
  }
  step('turned to 390x844, landscape and back while playing: the canvas followed, nothing lost');

  const syncsBefore = await page.evaluate(() => ashSync.count);
  await hideAndWaitForSave(syncsBefore);
  step('saved to the browser storage while hidden');

  await page.reload();
  await tap(await waitFor(/\/PlayButton$/, 'the title screen after the reload'));
  await waitFor(/HubButtons\/ExploreButton$/, 'the hub of the saved game (no class choice)', 30000);
  if (find(await tree(), /\/ClassButton_Scientist$/)) fail('the class choice showed again after the reload');
  await tap(await waitFor(/HubButtons\/ExploreButton$/, 'the hub'));
  const again = await waitFor(stepsPattern, 'the exploration screen after the reload');
  if (!/^1\//.test(again.text)) fail(`the saved step was lost: steps read "${again.text}" after the reload`);
  step(`the reload continued the game: ${again.text}`);

  // The network gone: the game starts from the service worker's copy, on the same saved game.
  await hideAndWaitForSave(await page.evaluate(() => ashSync.count));
  offline = true;
  await page.reload();
  await tap(await waitFor(/\/PlayButton$/, 'the title screen offline', 30000));
  await waitFor(/HubButtons\/ExploreButton$/, 'the hub of the saved game offline', 30000);
  if (find(await tree(), /\/ClassButton_Scientist$/)) fail('offline, the class choice showed instead of the saved game');
  offline = false;
  step('offline, the game started from its own copy and continued the saved game');

  // What the changed rectangles left on the canvas is the very frame a whole redraw shows: the
  // map dragged about, then the canvas read, drawn whole and read again in one go.
  await tap(await waitFor(/HubButtons\/MapButton$/, 'the map button'));
  await page.waitForTimeout(800);
  await game.drag(...(await game.pagePoint(540, 1000)), 40);
  await page.waitForTimeout(300);
  const differ = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const read = () => new Uint32Array(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data.buffer);
    const shown = read();
    Module._ash_redraw_all();
    const whole = read();
    let count = 0, first = -1;
    for (let i = 0; i < whole.length; ++i) {
      if (shown[i] !== whole[i]) {
        if (first < 0) first = i;
        ++count;
      }
    }
    return { count, x: first % canvas.width, y: Math.floor(first / canvas.width) };
  });
  if (differ.count) fail(`after a map drag the canvas differs from a whole redraw in ${differ.count} pixels, the first at (${differ.x}, ${differ.y})`);
  step('after a map drag the canvas is the very frame a whole redraw shows');
  await page.keyboard.press('Escape');

  // Export hands the file over (a download here: headless Chromium shares no files); import is a
  // button with the page's file picker, and the picked file is checked and asked about.
  await tap(await waitFor(/HubButtons\/SettingsButton$/, 'the settings button'));
  await tap(await waitFor(/SettingsPanel\/(.*\/)?BackupsButton$/, 'the backups button'));
  const downloading = page.waitForEvent('download', { timeout: 15000 });
  await tap(await waitFor(/BackupsPanel\/(.*\/)?ExportButton$/, 'the export button'));
  const download = await downloading;
  if (!/\.ashsave$/.test(download.suggestedFilename())) fail(`the export downloaded "${download.suggestedFilename()}", not an .ashsave file`);
  if (find(await tree(), /BackupsPanel\/(.*\/)?ImportHint$/)) fail('the import hint still asks to drop a file onto the window');
  const picking = page.waitForEvent('filechooser', { timeout: 15000 });
  await tap(await waitFor(/BackupsPanel\/(.*\/)?ImportButton$/, 'the import button'));
  await (await picking).setFiles(await download.path());
  await tap(await waitFor(/ConfirmDialog\/(.*\/)?NoButton$/, 'the question before the import replaces the game'));
  step(`export downloaded ${download.suggestedFilename()}; import picked it and asked first`);

  // A save the game cannot read is kept aside in the browser storage, not overwritten.
  await hideAndWaitForSave(await page.evaluate(() => ashSync.count));
  const broken = await page.evaluate(() => ashSync.count);
  await page.evaluate(() => {
    FS.writeFile('/save/save.json', '{"player": [broken');
    ashSyncStorage();
  });
  await page.waitForFunction((before) => ashSync.count > before && !ashSync.running, broken, { timeout: 10000 });
  await page.reload();
  await tap(await waitFor(/\/PlayButton$/, 'the title screen with a broken save'));
  await waitFor(/\/ClassButton_Scientist$/, 'a new game after the broken save', 30000);
  await page.waitForFunction(() => !ashSync.running, null, { timeout: 10000 });
  await page.reload();
  await waitFor(/\/PlayButton$/, 'the title screen after keeping the broken save');
  const kept = await page.evaluate(() => FS.readdir('/save').filter((name) => /^save\.corrupt-.*\.json$/.test(name)));
  if (kept.length !== 1) fail(`the broken save was not kept aside in the browser storage (${kept.join(', ') || 'nothing'})`);
  const keptText = await page.evaluate((name) => FS.readFile(`/save/${name}`, { encoding: 'utf8' }), kept[0]);
  if (keptText !== '{"player": [broken') fail(`the kept save is not the broken file: "${keptText.slice(0, 40)}"`);
  step(`the broken save was kept aside as ${kept[0]}`);
  // Tabs ended right after a new game's first step: each new game is there in the next tab.
  const closes = Number(process.env.ASH_WEB_CLOSES || 3);
  const browser = await launchBrowser();
  for (let i = 1; i <= closes; ++i) {
    const fresh = await browser.newContext(phone);
    let tab = await fresh.newPage();
    let g = new GamePage(tab);
    await tab.goto(url);
    await g.tap(await g.waitFor(/\/PlayButton$/, `the title screen (close ${i})`));
    await g.tap(await g.waitFor(/\/ClassButton_Scientist$/, `the class choice (close ${i})`, 30000));
    await g.tap(await g.waitFor(/ClassSelectionPanel\/(.*\/)?ContinueButton$/, `the class continue button (close ${i})`));
    await g.tap(await g.waitFor(/HubButtons\/ExploreButton$/, `the hub (close ${i})`));
    await g.tap(await g.waitFor(/ExplorationPanel\/(.*\/)?ExploreButton$/, `the exploration screen (close ${i})`));
    // The tab is ended as a phone ends it: a write to the browser's storage that starts now
    // (as the page goes) never completes; only what reached the storage before is kept.
    await tab.evaluate(() => { FS.syncfs = () => {}; });
    await tab.close({ runBeforeUnload: true });
    tab = await fresh.newPage();
    g = new GamePage(tab);
    await tab.goto(url);
    await g.tap(await g.waitFor(/\/PlayButton$/, `the title screen after close ${i}`));
    await g.waitFor(/HubButtons\/ExploreButton$/, `the hub after close ${i}`, 30000);
    // A lost game shows the class choice over the hub as the scene starts.
    await tab.waitForTimeout(1000);
    const lost = await g.find(/\/ClassButton_Scientist$/);
    await fresh.close();
    if (lost) fail(`close ${i} of ${closes} lost the new game: the next tab showed the class choice`);
  }
  step(`${closes} tabs ended right after a new game's first step, no game lost`);
  // A seed in the address that is no number reaches nothing: the game still starts.
  const odd = await browser.newContext(phone);
  const oddPage = new GamePage(await odd.newPage());
  await oddPage.page.goto(gameUrl(server, '12x'));
  await oddPage.waitFor(/\/PlayButton$/, 'the title screen with a seed that is no number', 30000);
  await odd.close();
  await browser.close();
  step('a seed that is no number was left out: the title screen showed');
} catch (error) {
  failed = error.message;
  // What the player would have seen, for finding the fault.
  await page.screenshot({ path: join(buildDir, 'browser-failure.png') }).catch(() => {});
}
await context.close();
server.close();
if (failed) {
  console.error(`browser: FAILED: ${failed}`);
  console.error(log.slice(-30).join('\n'));
  process.exit(1);
}
console.log('browser: 1 passed, 0 failed');
