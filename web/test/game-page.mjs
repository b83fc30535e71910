// The game's page as its tests see it: the object tree the headless driver dumps, objects found
// by path, and taps on them through the canvas's letterbox.
const kCanvas = { w: 1080, h: 1920 };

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
