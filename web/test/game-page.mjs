// The game's page as its tests see it: the object tree the headless driver dumps, objects found
// by path, and taps on them through the canvas's letterbox; and the headless browser they run in.
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

// A phone as the browser emulates it: 390x844 CSS px at device scale 3, a touch screen.
export const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// The game's page on a server of web/serve.mjs, its chance seeded: a step's events are chance, and
// a fight that begins covers the exploration screen. With this seed a new game's first eight
// steps start none.
export const kCalmSeed = 2;
export const gameUrl = (server, seed = kCalmSeed) => `http://127.0.0.1:${server.address().port}/ashwalker.html?seed=${seed}`;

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

const quiet = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];

export function launchBrowser() {
  return chromium.launch({ executablePath: findBrowser(), headless: true, args: quiet });
}

// A browser with a profile of its own (a new empty folder, removed by close()): Chromium installs
// apps only outside its private windows, which every launchBrowser() context is.
// keep: the folder stays for a later launch on it (given as `folder`).
export async function launchProfile(contextOptions, { folder = null, keep = false } = {}) {
  const dir = folder || mkdtempSync(join(tmpdir(), 'ash-profile-'));
  const context = await chromium.launchPersistentContext(dir, { executablePath: findBrowser(), headless: true, args: quiet, ...contextOptions });
  const close = context.close.bind(context);
  context.folder = dir;
  context.close = async () => {
    await close();
    if (!keep) rmSync(dir, { recursive: true, force: true });
  };
  return context;
}

// The page's animation-frame times, and the game's own frame stats, over what happens between
// these two calls (the stats are reset by the first).
export async function startFrameClock(page) {
  await page.evaluate(() => {
    window.ashFrames = [];
    window.ashMeasuring = true;
    const tick = (t) => {
      window.ashFrames.push(t);
      if (window.ashMeasuring) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    Module._ash_frame_stats();
  });
}

export async function stopFrameClock(page) {
  return page.evaluate(() => {
    window.ashMeasuring = false;
    return { times: window.ashFrames, stats: JSON.parse(UTF8ToString(Module._ash_frame_stats())) };
  });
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

  // Where the object at `path` is on the canvas ([x, y, w, h]), null while it is not shown; the
  // empty path is the root, which spans the canvas. One object, not the whole tree: reading a dump
  // is a long task of the page's (a fifth of a second with the 4x slowdown).
  async rect(path) {
    return this.page.evaluate((p) => (typeof Module !== 'undefined' && Module.ashReady
      ? JSON.parse(UTF8ToString(Module.ccall('ash_object_rect', 'number', ['string'], [p]))) : null), path);
  }

  // Where the game shows its canvas in the page (CSS px), and the canvas's own size: the canvas
  // element fills the page and the game, its height following the page's shape, letterboxes
  // itself inside it.
  async shownCanvas() {
    const { r, root } = await this.page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      const root = typeof Module !== 'undefined' && Module.ashReady ? JSON.parse(UTF8ToString(Module._ash_object_rect(0))) : null;
      return { r: { x: b.left, y: b.top, w: b.width, h: b.height }, root };
    });
    const [, , w, h] = root || [0, 0, 1080, 1920];
    const scale = Math.min(r.w / w, r.h / h);
    return { x: r.x + (r.w - w * scale) / 2, y: r.y + (r.h - h * scale) / 2, w: w * scale, h: h * scale, canvasW: w, canvasH: h, scale };
  }

  // A canvas point in page coordinates.
  async pagePoint(x, y) {
    const shown = await this.shownCanvas();
    return [shown.x + x * shown.scale, shown.y + y * shown.scale];
  }

  // A finger put on the canvas at page point (x, y), moved about it at every animation frame for
  // `frames` frames (as a phone reports a drag), then lifted. The page's own touch events: the
  // driver's input calls each wait for the page, far slower than a frame.
  async drag(x, y, frames) {
    await this.page.evaluate(async ([x0, y0, count]) => {
      const canvas = document.getElementById('canvas');
      const finger = (type, fx, fy) => {
        const touch = new Touch({ identifier: 1, target: canvas, clientX: fx, clientY: fy, pageX: fx, pageY: fy, screenX: fx, screenY: fy });
        const held = type === 'touchend' ? [] : [touch];
        canvas.dispatchEvent(new TouchEvent(type, { touches: held, targetTouches: held, changedTouches: [touch], bubbles: true, cancelable: true }));
      };
      let fx = x0, fy = y0;
      finger('touchstart', fx, fy);
      for (let i = 1; i <= count; ++i) {
        await new Promise((done) => requestAnimationFrame(done));
        fx = x0 + 60 * Math.sin(i * 0.05) + 20 * Math.sin(i * 0.31);
        fy = y0 + 80 * Math.sin(i * 0.035);
        finger('touchmove', fx, fy);
      }
      finger('touchend', fx, fy);
    }, [x, y, frames]);
  }

  // A new game from the title: Play, the scientist, Continue (the hub follows).
  async newGame() {
    for (const [pattern, what] of [[/\/PlayButton$/, 'the title'], [/\/ClassButton_Scientist$/, 'the class choice'],
      [/ClassSelectionPanel\/(.*\/)?ContinueButton$/, 'the class continue button']]) {
      await this.tap(await this.waitFor(pattern, what, 30000));
    }
  }

  // Whether a tap in the middle of the object would reach it now (the game's own hit test: a
  // screen still fading in, or a dialog over it, takes the tap instead).
  async takesTap(path) {
    return this.page.evaluate((p) => Module.ccall('ash_takes_tap', 'number', ['string'], [p]) === 1, path);
  }

  // A finger's tap in the middle of an object, once the game says the tap would reach it; the
  // object's place is read again then (a screen may slide in as it fades).
  async tap(node, timeout = 20000) {
    const end = Date.now() + timeout;
    while (!(await this.takesTap(node.path))) {
      if (Date.now() > end) throw new Error(`${node.path} never took a tap`);
      await this.page.waitForTimeout(50);
    }
    const [x, y, w, h] = (await this.rect(node.path)) || node.rect;
    await this.page.touchscreen.tap(...(await this.pagePoint(x + w / 2, y + h / 2)));
  }
}
