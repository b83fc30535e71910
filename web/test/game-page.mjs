// The game's page as its tests see it: the object tree the headless driver dumps, objects found
// by path, and taps on them through the canvas's letterbox; and the headless browser they run in.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

const kCanvas = { w: 1080, h: 1920 };

// Chromium from $CHROMIUM, else the first of the usual names on PATH (Debian's is
// /usr/bin/chromium). Playwright passes --no-sandbox itself; the other flags keep the browser from
// calling home, which a closed network refuses many times over.
export function findBrowser() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(delimiter)) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch { /* not here */ }
    }
  }
  throw new Error('no Chromium found: install it (scripts/web-setup) or set CHROMIUM to its path');
}

export function launchBrowser() {
  const quiet = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
  return chromium.launch({ executablePath: findBrowser(), headless: true, args: quiet });
}

export class GamePage {
  constructor(page) {
    this.page = page;
  }

  async tree() {
    return this.page.evaluate(() => (typeof Module !== 'undefined' && Module.ashReady ? JSON.parse(UTF8ToString(Module._ash_tree_json())) : null));
  }

  // The first visible object whose path matches, in the tree's order (as the driver's paths).
  static find(node, pattern) {
    if (!node) return null;
    if (node.visible && pattern.test(node.path)) return node;
    for (const child of node.children || []) {
      const hit = GamePage.find(child, pattern);
      if (hit) return hit;
    }
    return null;
  }

  async find(pattern) {
    return GamePage.find(await this.tree(), pattern);
  }

  async waitFor(pattern, what, timeout = 20000) {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      const hit = await this.find(pattern);
      if (hit) return hit;
      await this.page.waitForTimeout(100);
    }
    throw new Error(`${what} did not appear (${pattern})`);
  }

  // A canvas point in page coordinates.
  async pagePoint(x, y) {
    const r = await this.page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      return { x: b.left, y: b.top, w: b.width, h: b.height };
    });
    const scale = Math.min(r.w / kCanvas.w, r.h / kCanvas.h);
    return [r.x + (r.w - kCanvas.w * scale) / 2 + x * scale, r.y + (r.h - kCanvas.h * scale) / 2 + y * scale];
  }

  // A finger's tap in the middle of an object.
  async tap(node) {
    const [x, y, w, h] = node.rect;
    await this.page.touchscreen.tap(...(await this.pagePoint(x + w / 2, y + h / 2)));
  }
}
