// How the browser build fills phone screens of three shapes (headless Chromium, touch): the
// canvas's size, the bars above, below and beside it, and a screenshot of the title and of the
// class choice at each, with the safe insets of a notched phone pretended on the first.
//
//   node screen-shapes.mjs BUILD_DIR OUT_DIR     (BUILD_DIR: what scripts/web-build made)
// Prints one line per shape; the screenshots go to OUT_DIR/<shape>-title.png and -classes.png.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from '../serve.mjs';
import { GamePage, launchBrowser } from './game-page.mjs';

const [buildDir, outDir] = process.argv.slice(2);
if (!buildDir || !outDir) {
  console.error('usage: node screen-shapes.mjs BUILD_DIR OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const shapes = [
  { name: 'phone-390x844-notched', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, insets: '47px 0 34px 0' },
  { name: 'phone-390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: 'phone-360x740', viewport: { width: 360, height: 740 }, deviceScaleFactor: 2 },
  { name: 'landscape-844x390', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
];
const server = await serve(buildDir, 0, '127.0.0.1');
const url = `http://127.0.0.1:${server.address().port}/ashwalker.html`;
const browser = await launchBrowser();
let failed = false;
try {
  for (const shape of shapes) {
    const context = await browser.newContext({ viewport: shape.viewport, deviceScaleFactor: shape.deviceScaleFactor, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    // Chromium has no notch to report: the page's probe of env(safe-area-inset-*) is given one.
    if (shape.insets) {
      await page.addInitScript((padding) => {
        document.addEventListener('DOMContentLoaded', () => {
          const style = document.createElement('style');
          style.textContent = `#ash-safe { padding: ${padding} !important; }`;
          document.head.appendChild(style);
        });
      }, shape.insets);
    }
    const game = new GamePage(page);
    await page.goto(url);
    await game.waitFor(/\/PlayButton$/, 'the title screen');
    await page.waitForTimeout(1500);
    const shown = await game.shownCanvas();
    const view = shape.viewport;
    const bars = {
      top: shown.y, bottom: view.height - shown.y - shown.h, left: shown.x, right: view.width - shown.x - shown.w,
    };
    const play = await game.find(/\/TitleMenu\/PlayButton$/);
    await page.screenshot({ path: join(outDir, `${shape.name}-title.png`) });
    await game.tap(play);
    const next = await game.waitFor(/\/ClassSelectionPanel\/ContinueButton$/, 'the class choice');
    await page.waitForTimeout(1500);
    const title = await game.find(/\/ClassSelectionPanel\/Title$/);
    await page.screenshot({ path: join(outDir, `${shape.name}-classes.png`) });
    const f = (v) => v.toFixed(1);
    console.log(`${shape.name}: canvas ${shown.canvasW}x${shown.canvasH}, shown ${f(shown.w)}x${f(shown.h)} CSS px at ${f(shown.x)},${f(shown.y)}; ` +
      `bars top ${f(bars.top)} bottom ${f(bars.bottom)} left ${f(bars.left)} right ${f(bars.right)} CSS px; class choice: title at canvas y ${title ? title.rect[1] : '?'}, ` +
      `continue button ends at ${next.rect[1] + next.rect[3]}`);
    await context.close();
  }
} catch (error) {
  console.error(`screen-shapes: ${error.message}`);
  failed = true;
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
