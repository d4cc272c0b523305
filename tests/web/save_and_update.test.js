// The site's update and the save in a real browser (Debian's chromium, headless, through
// playwright-core), with files served for a day from the HTTP cache, as a plain host does:
// - an update: the new worker caches the new build whole (not yesterday's wasm from the
//   HTTP cache), a running page is never switched to it, and the next start plays it;
// - a JavaScript and a wasm of two builds never start together: the page fetches again past
//   the caches, and when the site itself is mixed it says so;
// - two tabs: a save made in one is taken up by the other before it writes, so nothing
//   bought or earned is lost;
// - a save that cannot be read is never written over, and the player is told;
// - a save of a newer version is told once a session, not at every reload;
// - a refused save is tried again at a sane pace.
//
// The second build is the first one with a custom section added to its wasm (a different
// file, still a valid module) and its bossfall.js and sw.js stamped for it, as
// tools/web_site.py would.
//
//   node tests/web/save_and_update.test.js build-web/site
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { findChromium, TYPES, check, Steps, firstFrame, scene, inspect, tap } = require('./support');

const siteA = path.resolve(process.argv[2] || 'build-web/site');
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const DAY = 'public, max-age=86400';
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// Site B: site A with a wasm of other bytes, and its script and worker stamped for it.
function makeSecondBuild(from) {
  const to = fs.mkdtempSync(path.join(os.tmpdir(), 'bossfall-site-b-'));
  fs.cpSync(from, to, { recursive: true });
  const name = Buffer.from('bossfall-second-build');
  const payload = Buffer.from('B');
  const section = Buffer.concat([Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload]);
  const wasmA = fs.readFileSync(path.join(from, 'bossfall.wasm'));
  const wasmB = Buffer.concat([wasmA, section]);
  fs.writeFileSync(path.join(to, 'bossfall.wasm'), wasmB);
  const digestA = sha256(wasmA);
  const digestB = sha256(wasmB);
  let cacheB = null; // the new worker's cache: the old one's name and a "b"
  for (const file of ['bossfall.js', 'sw.js']) {
    const text = fs.readFileSync(path.join(to, file), 'utf8');
    check(text.includes(digestA), `${file} does not name the wasm's digest`);
    let stamped = text.split(digestA).join(digestB);
    if (file === 'sw.js') {
      cacheB = /bossfall-[0-9a-f]+/.exec(stamped)[0] + 'b';
      stamped = stamped.replace(/bossfall-([0-9a-f]+)/, 'bossfall-$1b');
    }
    fs.writeFileSync(path.join(to, file), stamped);
  }
  return { dir: to, wasmA: digestA, wasmB: digestB, cacheB };
}

// One server whose site, cache times and per-file overrides the steps change as they go.
function serve() {
  const server = http.createServer((req, res) => {
    const file = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/\/$/, '/index.html');
    server.requests.push(file);
    const site = (server.siteOf && server.siteOf(file)) || server.site;
    const full = path.join(site, path.normalize(file));
    if (!full.startsWith(site) || !fs.existsSync(full) || fs.statSync(full).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(full)] || 'application/octet-stream',
      'Cache-Control': server.cacheOf(file),
    });
    fs.createReadStream(full).pipe(res);
  });
  server.requests = [];
  server.cacheOf = () => DAY;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function open(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(url);
  return page;
}

const SAVE_KEY = 'bossfall.prefs';
const save = (coins, extra = {}) =>
  JSON.stringify({ version: 1, values: { CoinManagernumberCoin: { int: coins }, SelectManageridLevel: { int: 7 }, ...extra } });
const stored = (page) => page.evaluate((k) => localStorage.getItem(k), SAVE_KEY);
const noteText = (page) =>
  page.evaluate(() => {
    const note = document.getElementById('save-note');
    return note.classList.contains('shown') ? note.textContent : '';
  });
// Opens the settings and toggles the sound: a write of the save. The app-open ad of a start
// comes within a few seconds and covers the menu for two: it is waited out first.
async function writeASetting(page) {
  await page.waitForFunction(() => !!window.bossfallOverlay, null, { timeout: 5000 }).catch(() => {});
  await page.waitForFunction(() => !window.bossfallOverlay, null, { timeout: 10000 });
  await tap(page, 'btnSetting');
  // The popup grows in: its button is tapped once it is wholly on the screen.
  await page.waitForFunction(() => {
    const b = window.bossfallInspect('btnSound');
    return b && b.found && b.active && b.rect && b.rect.x >= 0 && b.rect.y >= 0 &&
      b.rect.x + b.rect.width <= innerWidth && b.rect.y + b.rect.height <= innerHeight;
  }, null, { timeout: 5000 }).catch(async () => {
    await page.screenshot({ path: path.join(shotsDir(), 'failed-settings-popup.png') });
  });
  await page.waitForTimeout(300);
  await tap(page, 'btnSound');
  await tap(page, 'btnClose');
  await page.waitForTimeout(400);
}

// Taps `button` until `name` is the scene (a tap in the last moments of a closing popup is lost).
async function goTo(page, button, name) {
  for (let attempt = 1; ; ++attempt) {
    await tap(page, button);
    try {
      await scene(page, name, 5000);
      return;
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
}

async function main() {
  const b = makeSecondBuild(siteA);
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });
  const steps = new Steps();

  await steps.run('update: the new worker caches the new build whole, never under a running page', async () => {
    server.site = siteA;
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'allow' });
    const first = await open(context, url);
    await firstFrame(first);
    await first.evaluate(() => navigator.serviceWorker.ready);
    await first.reload();
    await firstFrame(first);
    check(await first.evaluate(() => !!navigator.serviceWorker.controller), 'no worker in control');
    check((await first.evaluate(() => window.bossfallBuildLoaded)) === b.wasmA, 'the first build did not start');
    await first.evaluate(() => {
      window.switched = false;
      navigator.serviceWorker.addEventListener('controllerchange', () => (window.switched = true));
    });
    // The site is updated; the HTTP cache still holds the first build's files for a day.
    server.site = b.dir;
    await first.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const deadline = Date.now() + 20000;
      while (!registration.waiting && Date.now() < deadline) await new Promise((r) => setTimeout(r, 100));
    });
    await first.waitForTimeout(1000);
    // By its whole name: the first build's own name may end in "b" too (it is a hash).
    const cached = await first.evaluate(async (cacheB) => {
      const names = (await caches.keys()).filter((n) => n === cacheB);
      if (names.length !== 1) return 'no cache of the new version: ' + (await caches.keys()).join(', ');
      const wasm = await (await caches.open(names[0])).match('bossfall.wasm');
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await wasm.arrayBuffer()));
      return Array.from(digest, (x) => x.toString(16).padStart(2, '0')).join('');
    }, b.cacheB);
    check(cached === b.wasmB, 'the new cache holds another wasm: ' + cached);
    check(!(await first.evaluate(() => window.switched)), 'the running page was switched to the new worker');
    check((await first.evaluate(() => window.bossfallScene)) === 'Menu', 'the running page stopped');
    // The next start, once the old page is gone, plays the new build.
    await first.close();
    await new Promise((r) => setTimeout(r, 1000));
    const next = await open(context, url);
    await firstFrame(next);
    let loaded = await next.evaluate(() => window.bossfallBuildLoaded);
    if (loaded !== b.wasmB) {
      await next.reload(); // the worker activated while this page was loading
      await firstFrame(next);
      loaded = await next.evaluate(() => window.bossfallBuildLoaded);
    }
    check(loaded === b.wasmB, 'the next start did not play the new build');
    await scene(next, 'Menu');
    check(next.errors.length === 0, 'page errors: ' + next.errors.join(' | '));
    await context.close();
  });

  await steps.run("start: yesterday's wasm under today's script is fetched again past the caches", async () => {
    server.site = siteA;
    // The module's files for a day, the rest revalidated: the mix the HTTP cache can make.
    server.cacheOf = (file) => (/\.(wasm|data)$/.test(file) ? DAY : 'no-store');
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const page = await open(context, url);
    await firstFrame(page);
    server.site = b.dir;
    server.requests = [];
    await page.reload();
    await firstFrame(page);
    check((await page.evaluate(() => window.bossfallBuildLoaded)) === b.wasmB, 'the wrong build started');
    check(server.requests.includes('/bossfall.wasm'), 'the wasm was not fetched again');
    await scene(page, 'Menu');
    check(page.errors.length === 0, 'page errors: ' + page.errors.join(' | '));
    await context.close();
    server.cacheOf = () => DAY;
  });

  await steps.run('start: a site of two builds at once is told plainly, not started', async () => {
    server.siteOf = (file) => (file === '/bossfall.wasm' ? siteA : b.dir); // a half-finished upload
    server.site = b.dir;
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const page = await open(context, url);
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('failed'), null, { timeout: 20000 });
    const text = await page.textContent('#loading-text');
    check(/two different versions/.test(text), 'the message: ' + text);
    check((await page.evaluate(() => window.bossfallFirstFrameMs)) === undefined, 'the game started');
    await page.screenshot({ path: path.join(shotsDir(), 'update-mixed-site.png') });
    await context.close();
    server.siteOf = null;
  });

  server.site = siteA;
  server.cacheOf = () => 'no-cache';

  await steps.run('two tabs: a save made in one is taken up by the other before it writes', async () => {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const game = await open(context, url);
    await firstFrame(game);
    await scene(game, 'Menu');
    await writeASetting(game); // this tab has saved its own state
    // The other tab buys fighter 1 and has 4,321 coins left.
    const other = await open(context, url + 'version.txt');
    const bought = save(4321, { ShopManagerlistIdStatusCard1: { int: 1 } });
    await other.evaluate(([k, v]) => localStorage.setItem(k, v), [SAVE_KEY, bought]);
    await game.waitForFunction(() => document.getElementById('save-note').classList.contains('shown'), null, { timeout: 5000 });
    const note = await noteText(game);
    check(/saved in another tab/.test(note), 'the note: ' + note);
    await game.screenshot({ path: path.join(shotsDir(), 'two-tabs-note.png') });
    check((await stored(game)) === bought, 'the other tab\'s save was written over before the reload');
    await game.waitForEvent('load', { timeout: 10000 });
    await firstFrame(game);
    await scene(game, 'Menu');
    await writeASetting(game); // this tab writes again, now from the newer save
    const after = JSON.parse(await stored(game));
    check(after.values.CoinManagernumberCoin.int === 4321, 'coins lost: ' + JSON.stringify(after.values.CoinManagernumberCoin));
    check(after.values.ShopManagerlistIdStatusCard1 && after.values.ShopManagerlistIdStatusCard1.int === 1, 'the fighter bought in the other tab is lost');
    await goTo(game, 'btnShop', 'Shop');
    const coins = (await inspect(game, 'txtCoin')).text.replace(/[^0-9]/g, '');
    check(coins === '4321', 'the shop shows ' + coins);
    await context.close();
  });

  await steps.run('a save that cannot be read is never written over, and the player is told', async () => {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const kept = save(4321);
    await context.addInitScript(([k, v]) => {
      if (location.pathname !== '/') return;
      localStorage.setItem(k, v);
      const read = Storage.prototype.getItem;
      let thrown = false;
      Storage.prototype.getItem = function (key) {
        if (key === k && !thrown) {
          thrown = true;
          throw new Error('SecurityError: simulated');
        }
        return read.call(this, key);
      };
    }, [SAVE_KEY, kept]);
    const page = await open(context, url);
    await firstFrame(page);
    await page.waitForFunction(() => document.getElementById('save-note').classList.contains('shown'), null, { timeout: 5000 });
    const note = await noteText(page);
    check(/could not be read/.test(note), 'the note: ' + note);
    await page.screenshot({ path: path.join(shotsDir(), 'unreadable-save-note.png') });
    await scene(page, 'Menu');
    await writeASetting(page);
    check((await stored(page)) === kept, 'the unreadable save was written over');
    await context.close();
  });

  await steps.run('a save of a newer version is told once a session, and left alone', async () => {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const newer = JSON.stringify({ version: 9, values: {} });
    await context.addInitScript(([k, v]) => location.pathname === '/' && !localStorage.getItem(k) && localStorage.setItem(k, v), [SAVE_KEY, newer]);
    const page = await open(context, url);
    await firstFrame(page);
    await page.waitForFunction(() => document.getElementById('save-note').classList.contains('shown'), null, { timeout: 5000 });
    const note = await noteText(page);
    check(/newer Bossfall/.test(note), 'the note: ' + note);
    await page.reload();
    await firstFrame(page);
    await page.waitForTimeout(1500);
    check((await noteText(page)) === '', 'told again at the reload');
    check((await stored(page)) === newer, 'the newer save changed');
    await context.close();
  });

  await steps.run('a refused save is tried again at a sane pace', async () => {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    await context.addInitScript((k) => {
      window.refusedWrites = 0;
      const write = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (key === k) {
          ++window.refusedWrites;
          throw new DOMException('full', 'QuotaExceededError');
        }
        return write.call(this, key, value);
      };
    }, SAVE_KEY);
    const page = await open(context, url);
    await firstFrame(page);
    await scene(page, 'Menu');
    await writeASetting(page);
    const before = await page.evaluate(() => window.refusedWrites);
    await page.waitForTimeout(5000);
    const during = (await page.evaluate(() => window.refusedWrites)) - before;
    console.log(`     refused writes: ${before} in the first seconds, ${during} in the next 5 s`);
    check(before >= 1, 'no save was tried');
    check(during <= 4, `${during} attempts in 5 s`);
    check(/cannot be saved/.test(await page.textContent('#save-note')), 'the player was not told');
    await context.close();
  });

  await browser.close();
  server.close();
  fs.rmSync(b.dir, { recursive: true, force: true });
  process.exit(steps.report() ? 0 : 1);
}

function shotsDir() {
  const dir = path.resolve(process.env.BOSSFALL_WEB_SHOTS || path.join(siteA, '..', 'shots'));
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
