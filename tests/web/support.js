// What the browser tests share: finding chromium, the files' types, the game's
// own ways to wait and look (first frame, scene, an object's widget), a tap
// where a player would tap, and a small runner of named checks.
'use strict';

const { execFileSync } = require('child_process');

// Chromium from BOSSFALL_CHROMIUM, else the first of the usual names on PATH.
function findChromium() {
  if (process.env.BOSSFALL_CHROMIUM) return process.env.BOSSFALL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
    } catch (e) {
      // next name
    }
  }
  throw new Error('no chromium on PATH; set BOSSFALL_CHROMIUM');
}

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png', '.ttf': 'font/ttf',
  '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream', '.txt': 'text/plain',
};

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.bossfallFirstFrameMs !== undefined, null, { timeout: 30000 });
}
async function scene(page, name, timeout = 15000) {
  await page.waitForFunction((n) => window.bossfallScene === n, name, { timeout });
  await page.waitForTimeout(1200); // the scene's opening fade, which takes no taps
}
async function inspect(page, name) {
  return page.evaluate((n) => window.bossfallInspect(n), name);
}
// The centre of an object's widget, in CSS pixels; fails when it is not on the screen.
async function centre(page, name) {
  const found = await inspect(page, name);
  check(found && found.found && found.active && found.rect, `${name} is not shown`);
  const { x, y, width, height } = found.rect;
  const [w, h] = await page.evaluate(() => [innerWidth, innerHeight]);
  check(x >= 0 && y >= 0 && x + width <= w && y + height <= h, `${name} is not wholly on the screen`);
  return { x: found.rect.x + found.rect.width / 2, y: found.rect.y + found.rect.height / 2 };
}
// A tap where a player would tap: not while a simulated ad covers the game (it takes every touch).
async function tap(page, name) {
  await page.waitForFunction(() => !window.bossfallOverlay, null, { timeout: 10000 });
  const at = await centre(page, name);
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForTimeout(150);
}

// Named checks run one after the other; a failure is told and the next one runs.
class Steps {
  constructor() {
    this.results = [];
  }
  async run(name, fn) {
    const started = Date.now();
    try {
      await fn();
      this.results.push(true);
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      this.results.push(false);
      console.log(`FAIL ${name}: ${error.message.split('\n')[0]}`);
    }
  }
  // Prints the count; true when every check passed.
  report() {
    const failed = this.results.filter((ok) => !ok).length;
    console.log(`${this.results.length - failed} of ${this.results.length} browser checks passed`);
    return failed === 0;
  }
}

module.exports = { findChromium, TYPES, check, firstFrame, scene, inspect, centre, tap, Steps };
