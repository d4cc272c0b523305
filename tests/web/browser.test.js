// The web version in a real browser: Debian's chromium, headless, driven by
// playwright-core, on phone shapes (844 x 390 and 915 x 412 at device pixel
// ratios 3 and 2.625, with touch) and a 1024 x 768 tablet. The menu appears;
// taps reach the level select, the battle, the pause, a popup and the shop; a
// drag moves the fighter while a second finger casts a skill (several fingers
// go through the DevTools protocol: Playwright's touchscreen only taps); the
// save survives a reload; with the network cut after the first load a reload
// still reaches the menu (offline worker); portrait shows the turn-the-phone
// notice; each load logs a seed of its own (?seed=N sets it); without
// JavaScript a clean message shows; bossfallRunScript replays a scenario; and
// no page has an error.
// The phone runs at its full ratio of 3 with the dynamic render resolution on
// (`?dpr=auto`), where frame costs injected through window.bossfallResolution
// step the resolution down to ratio 1 and up again (a screenshot at each
// step); the other shapes at the default cap of 2.
// Replays: a battle won in the page (by keys, with the strongest fighter) is kept in local
// storage, listed at the level select and watched under its controls (pause, speed, leave);
// sharing puts its link on the clipboard, and that link plays it in a fresh page to the same
// end; a link to the autoplay player's code (recorded in the module under node) opens straight
// into watching it at 1x (phone) and 4x (desktop window) to the same end panel; refused links
// say why over the menu and leave the save as it was.
// Screenshots of each step go to $BOSSFALL_WEB_SHOTS (default: the site's
// build folder's shots/).
//
//   node tests/web/browser.test.js build-web/site
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { findChromium, TYPES, check, firstFrame, scene, inspect, centre, tap } = require('./support');

const site = path.resolve(process.argv[2] || 'build-web/site');
// The desktop renderer's picture of tests/web/compare_frame.script (scripts/web-test.sh makes it
// under Xvfb); without it the frame comparison is skipped.
const desktopFrame = process.env.BOSSFALL_DESKTOP_FRAME || '';
const shots = path.resolve(process.env.BOSSFALL_WEB_SHOTS || path.join(site, '..', 'shots'));
fs.mkdirSync(shots, { recursive: true });

const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const WIDE_PHONE = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const TABLET = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };
const PORTRAIT = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A page of the site's own scripts with a canvas of the comparison's size and no game.
const COMPARE_PAGE = `<!doctype html><link rel="icon" href="data:,"><body style="margin:0"><canvas id="c" width="1280" height="720"
  style="width:1280px;height:720px;display:block"></canvas>
<script src="canvas.js"></script><script src="bossfall.js"></script></body>`;

// The frame comparison's tolerance: anti-aliasing and the two font rasterisers differ a little.
const MAX_MEAN = 2;
const MAX_BAD = 0.009;

// In the page: runs the script with `--draw` into the canvas, keeps the frame's commands, and
// compares the canvas with the desktop's picture (a data URL), also after each change of the
// frame that a renderer fault would make. For each: the mean difference per channel (0..255)
// and the share of pixels that differ by more than 64 in some channel.
async function compareInPage(script, desktopUrl) {
  const R = 14;
  const canvas = document.getElementById('c');
  const drawer = new BossfallCanvas(canvas, 'BossfallText');
  const font = new FontFace('BossfallText', 'url(font/bossfall-text.ttf)');
  document.fonts.add(await font.load());
  await drawer.preload(await (await fetch('art/index.json')).json(), () => {});
  let frame = null;
  const args = {
    arguments: ['--draw', '/frame.script'],
    print: () => {},
    printErr: () => {},
    preRun: [() => args.FS.writeFile('/frame.script', script)],
    page: {
      sprite: (id, file, w, h) => drawer.sprite(id, file, w, h),
      present(f32, at, count, u32, textsAt, overlay) {
        const texts = [];
        for (let i = 0; i < count; ++i) {
          const p = at + i * R;
          if (f32[p] === 4) texts[f32[p + 1]] = args.UTF8ToString(u32[textsAt + f32[p + 1]]);
        }
        frame = { commands: f32.slice(at, at + count * R), count, texts, overlay };
      },
    },
  };
  const exited = new Promise((resolve) => {
    args.onExit = resolve;
    args.quit = resolve;
  });
  createBossfall(args);
  await exited;
  const draw = (commands, count) =>
    drawer.present(commands, 0, count, frame.texts.map((_, i) => i), 0, frame.overlay, (i) => frame.texts[i]);
  const img = new Image();
  img.src = desktopUrl;
  await img.decode();
  const ref = document.createElement('canvas');
  ref.width = 1280;
  ref.height = 720;
  ref.getContext('2d').drawImage(img, 0, 0);
  const want = ref.getContext('2d').getImageData(0, 0, 1280, 720).data;
  function measure() {
    const got = canvas.getContext('2d').getImageData(0, 0, 1280, 720).data;
    let sum = 0;
    let bad = 0;
    for (let i = 0; i < got.length; i += 4) {
      const a = Math.abs(got[i] - want[i]), b = Math.abs(got[i + 1] - want[i + 1]), c = Math.abs(got[i + 2] - want[i + 2]);
      sum += a + b + c;
      if (a > 64 || b > 64 || c > 64) ++bad;
    }
    const pixels = got.length / 4;
    return { mean: sum / pixels / 3, bad: bad / pixels };
  }
  const records = (keep) => {
    const list = [];
    for (let i = 0; i < frame.count; ++i) {
      const rec = frame.commands.slice(i * R, i * R + R);
      if (keep(rec)) list.push(rec);
    }
    return list;
  };
  const pack = (list) => {
    const out = new Float32Array(list.length * R);
    list.forEach((rec, i) => out.set(rec, i * R));
    return [out, list.length];
  };
  const file = (rec) => (drawer.sprites[rec[1]] || {}).file || '';
  const result = {};
  draw(frame.commands, frame.count);
  result.same = measure();
  // A missing sprite: the fighter in front is not drawn.
  draw(...pack(records((rec) => !((rec[0] === 1 || rec[0] === 2) && /(^|\/)fighter_\d\.svg$/.test(file(rec))))));
  result.missingSprite = measure();
  // A wrong layer order: the world's sprites drawn front to back.
  const world = records((rec) => rec[0] === 1);
  const rest = records((rec) => rec[0] !== 1);
  draw(...pack(world.reverse().concat(rest)));
  result.wrongOrder = measure();
  // A wrong tint: the sprites' tints left out (drawn in their own colours).
  draw(...pack(records(() => true).map((rec) => {
    const out = rec.slice();
    if (rec[0] === 1 || rec[0] === 2) out.fill(1, 9, 12);
    return out;
  })));
  result.wrongTint = measure();
  draw(frame.commands, frame.count);
  return result;
}

// The site on a free loopback port; `up = false` refuses every request (the network is gone).
function serve() {
  const server = http.createServer((req, res) => {
    if (!server.up) {
      req.socket.destroy();
      return;
    }
    let file = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (file === '/compare.html') {
      res.writeHead(200, { 'Content-Type': 'text/html' }).end(COMPARE_PAGE);
      return;
    }
    if (file.endsWith('/')) file += 'index.html';
    const full = path.join(site, path.normalize(file));
    if (!full.startsWith(site) || !fs.existsSync(full) || fs.statSync(full).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(full)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(full).pipe(res);
  });
  server.up = true;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A check that waits on work not in the game yet says so (`pending`): its failure is
// reported and not counted; once it passes, the mark is to be removed (none waits now).
const results = [];
async function step(name, fn, pending = null) {
  const started = Date.now();
  try {
    await fn();
    results.push([true, name]);
    console.log(`ok   ${name} (${Date.now() - started} ms)` + (pending ? ' (passes now: remove its pending mark)' : ''));
  } catch (error) {
    if (pending) {
      results.push([true, name]);
      console.log(`PENDING ${name}: ${error.message.split('\n')[0]} (waits on ${pending})`);
      return;
    }
    results.push([false, name]);
    if (step.page) await shot(step.page, 'failed-' + results.length).catch(() => {});
    console.log(`FAIL ${name}: ${error.message.split('\n')[0]}`);
  }
}

// A page of its own context (device shape), with its errors collected.
async function open(browser, device, url, init = null) {
  const context = await browser.newContext({ ...device, serviceWorkers: 'allow' });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => m.type() === 'error' && page.errors.push(m.text()));
  await page.goto(url);
  step.page = page;
  return { context, page };
}

// A screenshot, with the render resolution held still while it is taken.
async function shot(page, name) {
  const hold = (on) => page.evaluate((h) => window.bossfallResolution && window.bossfallResolution.hold(h), on).catch(() => {});
  await hold(true);
  await page.screenshot({ path: path.join(shots, name + '.png') });
  await hold(false);
}
// The render resolution's state, and a check that the canvas's backing store matches it.
async function resolution(page) {
  const r = await page.evaluate(() => {
    const res = window.bossfallResolution;
    const c = document.getElementById('game');
    return { ratio: res.ratio, cap: res.cap, steps: res.steps, changes: res.changes, dynamic: res.dynamic,
      width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
  });
  check(r.width === Math.round(r.cssWidth * r.ratio) && r.height === Math.round(r.cssHeight * r.ratio),
    `canvas ${r.width}x${r.height} is not ${r.cssWidth}x${r.cssHeight} at ratio ${r.ratio}`);
  check(r.ratio >= 1 && r.ratio <= r.cap, `ratio ${r.ratio} outside 1..${r.cap}`);
  return r;
}
function noErrors(page) {
  check(page.errors.length === 0, 'page errors: ' + page.errors.join(' | '));
}

// Between the game's sound and the speaker: an audio worklet that counts the quanta reaching the
// destination, the silent ones (all zero) and the stale ones (the same samples as one of the last
// 64 quanta, as a player of late buffers replays an old block).
const TAP_WORKLET = `registerProcessor('bossfall-tap', class extends AudioWorkletProcessor {
  constructor() {
    super();
    this.counts = { quanta: 0, silent: 0, stale: 0 };
    this.recent = [];
    this.port.onmessage = () => this.port.postMessage(this.counts);
  }
  process(inputs, outputs) {
    const input = inputs[0][0], out = outputs[0];
    ++this.counts.quanta;
    if (!input) { ++this.counts.silent; return true; }
    for (let c = 0; c < out.length; ++c) out[c].set(inputs[0][c] || input);
    if (input.every((v) => v === 0)) { ++this.counts.silent; return true; }
    let hash = 0;
    for (let i = 0; i < input.length; ++i) hash = (hash * 31 + Math.round(input[i] * 1e7)) | 0;
    if (this.recent.some((q) => q.hash === hash && q.samples.every((v, i) => v === input[i]))) ++this.counts.stale;
    this.recent.push({ hash, samples: input.slice() });
    if (this.recent.length > 64) this.recent.shift();
    return true;
  }
});`;
async function tapSound(page) {
  await page.evaluate(async (code) => {
    const { context, output } = window.bossfallSound();
    if (!output) throw new Error('no audio worklet in the page');
    await context.audioWorklet.addModule(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
    const tap = new AudioWorkletNode(context, 'bossfall-tap', { numberOfOutputs: 1, outputChannelCount: [2] });
    output.disconnect();
    output.connect(tap);
    tap.connect(context.destination);
    window.bossfallTap = () => new Promise((resolve) => {
      tap.port.onmessage = (e) => resolve(e.data);
      tap.port.postMessage('counts');
    });
  }, TAP_WORKLET);
}
// Keeps the page's main thread busy for `ms` (a frame that stalls).
async function stall(page, ms) {
  await page.evaluate((n) => {
    const until = performance.now() + n;
    while (performance.now() < until) {
      // busy
    }
  }, ms);
}

// Fingers through the DevTools protocol: each call says which fingers are down where.
async function fingers(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 2, radiusY: 2, force: 1 })),
  });
}

// Replays. The code of the replay the autoplay player keeps of that level, recorded in the
// module under node (the same wasm as the page's; tests/web/wasm_replay.js).
function autoplayCode(level, seed) {
  return execFileSync(process.execPath, ['--no-experimental-fetch', path.join(__dirname, 'wasm_replay.js'),
    path.join(site, 'bossfall.js'), 'code', String(level), String(seed)], { encoding: 'utf8' }).trim();
}
// The same code from other rules: its rules id (the four bytes after "BFR1") changed.
function otherRulesCode(code) {
  const bytes = Buffer.from(code.slice(4), 'base64url');
  bytes[0] ^= 0x5a;
  return code.slice(0, 4) + bytes.toString('base64url');
}
// The battle's end as the watched replay shows it: the win or loss panel's time and coins.
async function endPanel(page, timeout) {
  await page.waitForFunction(() => (window.bossfallInspect('txtReplayEnded') || {}).active, null, { timeout, polling: 250 });
  const text = async (n) => (await inspect(page, n)).text;
  const won = (await inspect(page, 'popupWin')).active;
  return { won, time: await text('txtTimeLife'), coins: await text('txtCoin') };
}
// A save that has the strongest fighter selected, for a battle a test plays by keys.
const STRONG_SAVE = JSON.stringify({ version: 1, values: {
  ShopManagerlistIdStatusCard0: { int: 1 }, ShopManagerlistIdStatusCard5: { int: 2 }, ShopManageridSelectCard: { int: 5 } } });

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });

  // The same frame from the desktop renderer and the web renderer.
  if (desktopFrame && fs.existsSync(desktopFrame)) {
    const { context: cc, page: cp } = await open(browser, { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 }, url + 'compare.html');
    await step("the web renderer draws the desktop renderer's frame (and a fault would show)", async () => {
      const script = fs.readFileSync(path.join(__dirname, 'compare_frame.script'), 'utf8');
      const png = 'data:image/png;base64,' + fs.readFileSync(desktopFrame).toString('base64');
      const run = new Function('a', 'return (' + compareInPage.toString() + ')(a.script, a.png);');
      const r = await cp.evaluate(run, { script, png });
      await shot(cp, 'compare-web-frame');
      fs.copyFileSync(desktopFrame, path.join(shots, 'compare-desktop-frame.png'));
      const f = (m) => `mean ${m.mean.toFixed(2)}, ${(m.bad * 100).toFixed(2)}% of pixels off`;
      console.log(`     same frame: ${f(r.same)}; without the fighter: ${f(r.missingSprite)}; ` +
        `order reversed: ${f(r.wrongOrder)}; tints left out: ${f(r.wrongTint)}`);
      check(r.same.mean <= MAX_MEAN && r.same.bad <= MAX_BAD, 'the frames differ: ' + f(r.same));
      for (const [name, m] of [['a missing sprite', r.missingSprite], ['a wrong layer order', r.wrongOrder], ['a wrong tint', r.wrongTint]]) {
        check(m.mean > MAX_MEAN || m.bad > MAX_BAD, `${name} would pass the tolerance: ${f(m)}`);
      }
      noErrors(cp);
    });
    await cc.close();
  } else {
    console.log('skip the frame comparison (no desktop frame: BOSSFALL_DESKTOP_FRAME)');
  }

  // The phone: every screen by touch, then reload with the save and without the network.
  const { context, page } = await open(browser, PHONE, url + '?dpr=auto');
  await step('phone 844x390@3: the menu appears at a render ratio up to the device\'s', async () => {
    await firstFrame(page);
    await scene(page, 'Menu');
    const r = await resolution(page);
    check(r.cap === 3 && r.dynamic && r.steps[r.steps.length - 1] === 1, `cap ${r.cap}, steps ${r.steps}`);
    await centre(page, 'btnPlay');
    await shot(page, 'phone-menu');
    // The app-open ad of a first start comes within a few seconds and covers the menu for two.
    await page.waitForFunction(() => !!window.bossfallOverlay, null, { timeout: 5000 }).catch(() => {});
    await page.waitForFunction(() => !window.bossfallOverlay, null, { timeout: 10000 });
  });
  await step('phone: the settings popup opens and closes by touch', async () => {
    await tap(page, 'btnSetting');
    await page.waitForTimeout(500);
    check((await inspect(page, 'btnClose')).active, 'the popup did not open');
    await shot(page, 'phone-settings-popup');
    await tap(page, 'btnSound'); // a setting that is saved
    await tap(page, 'btnClose');
    await page.waitForTimeout(500);
  });
  await step('phone: the shop by touch, and back to the menu', async () => {
    await tap(page, 'btnShop');
    await scene(page, 'Shop');
    await centre(page, 'btnBack');
    await shot(page, 'phone-shop');
    await tap(page, 'btnBack');
    await scene(page, 'Menu');
  });
  await step('phone: a tap on play reaches the level select and then the battle', async () => {
    await tap(page, 'btnPlay');
    await scene(page, 'SelectLevel');
    await shot(page, 'phone-select-level');
    await scene(page, 'GamePlay', 20000);
    await page.waitForTimeout(1500);
    await shot(page, 'phone-battle');
  });
  await step('phone: the battle music reaches the speaker through stalls of 150 and 300 ms, none silent or stale', async () => {
    await page.evaluate(() => window.bossfallSound().context.resume());
    await tapSound(page);
    await page.waitForTimeout(500);
    const before = await page.evaluate(() => window.bossfallTap());
    check(before.quanta > 0 && before.silent < before.quanta, `no music before the stalls: ${JSON.stringify(before)}`);
    for (const ms of [150, 300, 150, 300]) {
      await stall(page, ms);
      await page.waitForTimeout(250);
    }
    const after = await page.evaluate(() => window.bossfallTap());
    const quanta = after.quanta - before.quanta, silent = after.silent - before.silent, stale = after.stale - before.stale;
    console.log(`     ${quanta} quanta through the stalls: ${silent} silent, ${stale} stale`);
    check(quanta > 0 && silent === 0 && stale === 0, `${silent} silent and ${stale} stale of ${quanta} quanta`);
  });
  await step('phone: a drag moves the fighter while a second finger casts a skill', async () => {
    const cdp = await context.newCDPSession(page);
    const before = await inspect(page, 'MainPlayer/0');
    check(!(await inspect(page, 'shadownBtn4')).active, 'skill 4 is cooling down already');
    const skill = await centre(page, 'btnSkill4');
    const finger = { id: 1, x: 844 * 0.2, y: 390 * 0.5 };
    await fingers(cdp, 'touchStart', [finger]);
    for (let i = 1; i <= 10; ++i) {
      finger.x = 844 * 0.2 + i * 12;
      finger.y = 390 * 0.5 - i * 6;
      await fingers(cdp, 'touchMove', [finger]);
      await page.waitForTimeout(30);
    }
    // The second finger lands on the skill button while the first still holds the fighter,
    // and lifts (a touchEnd naming only it: the protocol keeps the others down).
    const second = { id: 2, ...skill };
    await fingers(cdp, 'touchStart', [finger, second]);
    await page.waitForTimeout(80);
    await shot(page, 'phone-two-fingers');
    await fingers(cdp, 'touchEnd', [second]);
    for (let i = 1; i <= 5; ++i) {
      finger.x += 10;
      await fingers(cdp, 'touchMove', [finger]);
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(200);
    const after = await inspect(page, 'MainPlayer/0');
    const cast = (await inspect(page, 'shadownBtn4')).active; // its cooldown shade
    await fingers(cdp, 'touchEnd', []);
    check(Math.hypot(after.x - before.x, after.y - before.y) > 0.5,
      `the fighter did not follow the finger (${before.x},${before.y} -> ${after.x},${after.y})`);
    check(cast, 'the skill was not cast');
  });
  await step('phone: the pause stops the battle', async () => {
    await tap(page, 'btnPause');
    await page.waitForTimeout(500);
    check((await inspect(page, 'btnResume')).active, 'no pause popup');
    check((await inspect(page, 'btnResume')).timeScale === 0, 'the battle did not stop');
    await shot(page, 'phone-pause');
  });
  await step('phone: slow frames step the render resolution down to ratio 1, headroom up again; resume goes on', async () => {
    const seen = [];
    const shoot = async () => {
      const r = await resolution(page);
      if (!seen.includes(r.ratio)) {
        seen.push(r.ratio);
        await shot(page, 'phone-pause-ratio-' + r.ratio);
      }
      return r;
    };
    const start = await shoot();
    const wait = (fn, arg) => page.waitForFunction(fn, arg, { timeout: 20000, polling: 50 });
    await page.evaluate(() => window.bossfallResolution.inject(50)); // three frames a display interval
    while ((await resolution(page)).ratio > 1) {
      const before = (await resolution(page)).changes;
      await wait((n) => window.bossfallResolution.changes > n, before);
      await shoot();
    }
    await page.waitForTimeout(1500);
    check((await shoot()).ratio === 1, 'the resolution went below ratio 1');
    check(await inspect(page, 'btnResume').then((b) => b.active), 'the pause popup is gone');
    await page.evaluate(() => window.bossfallResolution.inject(5)); // room to spare
    await wait(() => window.bossfallResolution.ratio > 1);
    const up = await shoot();
    await page.evaluate(() => window.bossfallResolution.inject(null));
    check(up.ratio <= start.cap, 'above the cap');
    const below = start.steps.filter((x) => x <= start.ratio);
    check(below.every((x) => seen.includes(x)), `one step at a time: saw ${seen} of ${below}`);
    // Widgets and input stay in device pixels at every step: the popup's button still takes the tap.
    await tap(page, 'btnResume');
    await page.waitForTimeout(800);
    check((await inspect(page, 'btnResume')).timeScale > 0, 'the battle did not go on');
  });
  await step('phone: turned upright during the battle and back, the pause panel waits', async () => {
    check((await inspect(page, 'btnResume')).timeScale > 0, 'the battle is not running');
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForTimeout(500);
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(500);
    check((await inspect(page, 'btnResume')).active, 'no pause popup on the return');
    check((await inspect(page, 'btnResume')).timeScale === 0, 'the battle went on at once');
    await shot(page, 'phone-pause-on-return');
    await tap(page, 'btnResume');
    await page.waitForTimeout(500);
    check((await inspect(page, 'btnResume')).timeScale > 0, 'resume did not go on');
  });
  await step('phone: the save survives a reload', async () => {
    const key = 'bossfall.prefs';
    const saved = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), key));
    check(saved && saved.version === 1 && saved.values.timestart, 'no save in local storage');
    // Progress as a player would have it: a balance the game has never shown.
    saved.values.CoinManagernumberCoin = { int: 4321 };
    await page.evaluate(([k, v]) => localStorage.setItem(k, v), [key, JSON.stringify(saved)]);
    await page.reload();
    await firstFrame(page);
    await scene(page, 'Menu');
    await tap(page, 'btnShop');
    await scene(page, 'Shop');
    const coins = (await inspect(page, 'txtCoin')).text;
    check(/4321/.test(coins.replace(/[^0-9]/g, '')), 'the shop shows ' + coins);
    const again = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), key));
    check(again.values.timestart.string === saved.values.timestart.string, 'the start stamp was written anew');
    await shot(page, 'phone-shop-after-reload');
  });
  await step('phone: offline, a reload still reaches the menu', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload(); // now under the worker's control
    await firstFrame(page);
    check(await page.evaluate(() => !!navigator.serviceWorker.controller), 'no offline worker in control');
    server.up = false;
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    await scene(page, 'Menu');
    await shot(page, 'phone-offline-menu');
    await context.setOffline(false);
    server.up = true;
  });
  await step('phone: bossfallRunScript replays a scenario with a save of its own', async () => {
    const before = await page.evaluate(() => localStorage.getItem('bossfall.prefs'));
    const script = fs.readFileSync(path.join(__dirname, '..', 'scenarios', 'prefs_write.script'), 'utf8');
    const expected = fs.readFileSync(path.join(__dirname, '..', 'scenarios', 'traces', 'prefs_write.trace'), 'utf8');
    const trace = await page.evaluate((s) => window.bossfallRunScript(s), script);
    const normal = trace.replace(/(pref timestart )[0-9]+:[0-9]+:[0-9]+:[0-9]+/g, '$1<now>');
    check(normal === expected, 'the trace differs from the recorded one:\n' + normal);
    check((await page.evaluate(() => localStorage.getItem('bossfall.prefs'))) === before, "the player's save changed");
  });
  await step('phone: no page errors', async () => noErrors(page));
  await context.close();

  // The other shapes: the menu, and the way into the game by touch.
  // The tablet plays as a browser without AudioWorklet would: the script processor's sound.
  const noWorklet = () => {
    delete window.AudioWorkletNode;
  };
  for (const [name, device, init] of [['wide phone 915x412@2.625', WIDE_PHONE, null], ['tablet 1024x768@2 without AudioWorklet', TABLET, noWorklet]]) {
    const { context: c, page: p } = await open(browser, device, url, init);
    const tag = name.split(' ')[0] === 'tablet' ? 'tablet' : 'wide-phone';
    await step(`${name}: the menu, the shop and the level select by touch`, async () => {
      await firstFrame(p);
      await scene(p, 'Menu');
      const r = await resolution(p);
      check(r.cap === Math.min(2, device.deviceScaleFactor), 'the default cap is ' + r.cap);
      const sound = await p.evaluate(() => ({ worklet: !!window.bossfallSound().output, clips: window.bossfallSound().clipsSent }));
      check(sound.worklet === !init && (sound.clips > 0) === !init, 'sound: ' + JSON.stringify(sound));
      await shot(p, tag + '-menu');
      await tap(p, 'btnShop');
      await scene(p, 'Shop');
      await shot(p, tag + '-shop');
      await tap(p, 'btnBack');
      await scene(p, 'Menu');
      await tap(p, 'btnPlay');
      await scene(p, 'SelectLevel');
      await shot(p, tag + '-select-level');
      noErrors(p);
    });
    await c.close();
  }

  // Held upright, the phone asks to be turned.
  const { context: upright, page: portrait } = await open(browser, PORTRAIT, url);
  await step('portrait phone: the turn-the-phone notice, and the game once turned', async () => {
    await portrait.waitForSelector('#rotate', { state: 'visible' });
    await portrait.waitForTimeout(1500);
    await shot(portrait, 'portrait-notice');
    check((await portrait.evaluate(() => window.bossfallFirstFrameMs)) === undefined, 'the game ran while upright');
    await portrait.setViewportSize({ width: 844, height: 390 });
    await firstFrame(portrait);
    await scene(portrait, 'Menu');
    check(!(await portrait.isVisible('#rotate')), 'the notice stayed');
    await shot(portrait, 'portrait-turned-menu');
    noErrors(portrait);
  });
  await upright.close();

  // Each load plays with a new random seed, told on the console; ?seed=N plays with that one.
  await step('phone: every load has its own seed, and ?seed=N plays with a given one', async () => {
    const seeds = [];
    for (const query of ['', '', '?seed=42']) {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      let seed = null;
      page.on('console', (m) => {
        const found = /this game's random seed is ([0-9]+)/.exec(m.text());
        if (found) seed = found[1];
      });
      await page.goto(url + query);
      await firstFrame(page);
      seeds.push(seed);
      await context.close();
    }
    check(seeds[0] !== null && seeds[1] !== null, 'no seed on the console: ' + seeds);
    check(seeds[0] !== seeds[1], 'two loads played with the same seed ' + seeds[0]);
    check(seeds[2] === '42', '?seed=42 played with ' + seeds[2]);
  });

  // Without JavaScript: one clean message, no loading bar and no "Loading...".
  for (const [name, device] of [['phone 844x390', PHONE], ['small phone 740x360', { ...PHONE, viewport: { width: 740, height: 360 } }]]) {
    const context = await browser.newContext({ ...device, javaScriptEnabled: false });
    const page = await context.newPage();
    await step(`${name} without JavaScript: a clean message`, async () => {
      await page.goto(url);
      check(await page.isVisible('#noscript'), 'no message');
      check(/needs JavaScript/.test(await page.textContent('#noscript')), 'the message does not say what is missing');
      check(!(await page.isVisible('#loading')) && !(await page.isVisible('#progress')), 'the loading bar shows');
      check(!(await page.isVisible('text=Loading...')), '"Loading..." shows');
      await page.screenshot({ path: path.join(shots, `noscript-${device.viewport.width}x${device.viewport.height}.png`) });
    });
    await context.close();
  }

  // Replays: kept from a battle of the page, listed, watched under their controls, opened from
  // links, refused, and shared.
  await replayChecks(browser, url);

  await browser.close();
  server.close();
  const failed = results.filter(([ok]) => !ok).length;
  console.log(`${results.length - failed} of ${results.length} browser checks passed; screenshots in ${shots}`);
  process.exit(failed === 0 ? 0 : 1);
}

async function replayChecks(browser, url) {
  const code = autoplayCode(0, 3);
  const { context, page } = await open(browser, PHONE, url, `if (!localStorage.getItem('bossfall.prefs')) localStorage.setItem('bossfall.prefs', ${JSON.stringify(STRONG_SAVE)});`);
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
  await step('replays: a battle won in the page by keys is kept in local storage', async () => {
    await firstFrame(page);
    await scene(page, 'Menu');
    await page.waitForFunction(() => !!window.bossfallOverlay, null, { timeout: 5000 }).catch(() => {});
    await tap(page, 'btnPlay');
    await scene(page, 'GamePlay', 30000);
    const skills = ['Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5'];
    const kept = () => page.evaluate(() => localStorage.getItem('bossfall.replay.index'));
    const until = Date.now() + 360000; // about three minutes on a quiet machine
    for (let k = 0; !(await kept()); ++k) {
      check(Date.now() < until, 'no replay kept after six minutes of battle');
      await page.keyboard.press(skills[k % skills.length]);
      await page.waitForTimeout(150);
    }
    const names = (await kept()).trim().split('\n');
    check(names.length === 1 && /^00000000-level00-won-\d+ms-\d+-r[0-9a-f]{8}\.bfr$/.test(names[0]), 'the index: ' + names);
    const stored = await page.evaluate((n) => localStorage.getItem('bossfall.replay.' + n), names[0]);
    check(/^BFR1[A-Za-z0-9_-]+$/.test(stored), 'not a code: ' + String(stored).slice(0, 40));
    console.log(`     kept ${names[0]}: ${stored.length} characters`);
  });
  await step('replays: the level select lists it; the list opens on its row and closes', async () => {
    await scene(page, 'SelectLevel', 30000);
    await tap(page, 'btnReplays');
    await page.waitForTimeout(500);
    const row = await inspect(page, 'txtReplayRow0');
    check(row.active && /^Level 1: won in \d+:\d\d$/.test(row.text), 'row 0 reads ' + JSON.stringify(row.text));
    check(!(await inspect(page, 'replayRow1')).active, 'a second row for one battle');
    await shot(page, 'phone-replay-list');
    await tap(page, 'btnCloseReplays');
    await page.waitForTimeout(500);
    check(!(await inspect(page, 'popupReplays')).active, 'the list stayed open');
  });
  let kept = null;
  await step('replays: the row watches it; pause, speed and leave answer taps, and leaving opens the level select', async () => {
    const saved = () => page.evaluate(() => JSON.parse(localStorage.getItem('bossfall.prefs')).values);
    const before = await saved();
    await tap(page, 'btnReplays');
    await page.waitForTimeout(500);
    await tap(page, 'replayRow0');
    await page.waitForFunction(() => window.bossfallScene === 'Replay', null, { timeout: 15000 });
    await page.waitForTimeout(1500);
    check((await inspect(page, 'txtReplayTitle')).text === 'Replay of level 1', 'the title');
    await shot(page, 'phone-replay-watched');
    const fighter = () => inspect(page, 'MainPlayer/0');
    await tap(page, 'btnReplayPause');
    const still = await fighter();
    await page.waitForTimeout(800);
    const later = await fighter();
    check(still.x === later.x && still.y === later.y, 'the battle went on while paused');
    await tap(page, 'btnReplayPause');
    for (const want of ['2x', '4x', '1x', '2x', '4x']) {
      await tap(page, 'btnReplaySpeed');
      check((await inspect(page, 'txtReplaySpeed')).text === want, 'the speed reads ' + (await inspect(page, 'txtReplaySpeed')).text + ', not ' + want);
    }
    kept = await endPanel(page, 90000);
    console.log('     its end: ' + JSON.stringify(kept));
    check(kept.won, 'the kept battle was won, its replay shows ' + JSON.stringify(kept));
    await shot(page, 'phone-replay-ended');
    await tap(page, 'btnReplayExit');
    await scene(page, 'SelectLevel');
    check((await inspect(page, 'btnReplays')).active, 'no replay button at the level select');
    check(JSON.stringify(await saved()) === JSON.stringify(before), 'watching changed the save');
    noErrors(page);
  });
  await step('replays: sharing puts its link on the clipboard and on the page\'s hook', async () => {
    await tap(page, 'btnReplays');
    await page.waitForTimeout(500);
    await tap(page, 'btnShareReplay0');
    await page.waitForTimeout(300);
    const link = await page.evaluate(() => window.bossfallSharedLink);
    const clip = await page.evaluate(() => navigator.clipboard.readText());
    const stored = await page.evaluate(() => localStorage.getItem('bossfall.replay.' + localStorage.getItem('bossfall.replay.index').trim()));
    check(link === url + '#replay=' + stored, 'the shared link: ' + String(link).slice(0, 80));
    check(clip === link, 'the clipboard holds ' + String(clip).slice(0, 80));
    step.shared = link;
  });
  await context.close();

  await step('replays: the shared link opens a fresh desktop window\'s page straight into that battle (letterboxed; 4x by mouse), to the same end', async () => {
    const { context: c, page: p } = await open(browser, DESKTOP, step.shared);
    await p.waitForFunction(() => window.bossfallScene === 'Replay', null, { timeout: 30000 });
    check((await p.evaluate(() => location.hash)) === '', 'the link stays in the address');
    await p.waitForTimeout(1000);
    await tap(p, 'btnReplaySpeed');
    await tap(p, 'btnReplaySpeed');
    check((await inspect(p, 'txtReplaySpeed')).text === '4x', 'the mouse did not set 4x');
    await shot(p, 'desktop-replay-of-phone');
    const end = await endPanel(p, 90000);
    check(JSON.stringify(end) === JSON.stringify(kept), `ends ${JSON.stringify(end)}, kept ${JSON.stringify(kept)}`);
    noErrors(p);
    await c.close();
  });

  // A code of the autoplay player: watched at 1x and 4x to the same end, at the phone's shape
  // and at a desktop window's.
  const ends = [];
  for (const [name, device, speed] of [['phone', PHONE, '1'], ['desktop 1280x720', DESKTOP, '4']]) {
    await step(`replays, ${name}: a link #replay=<code> opens straight into watching it at ${speed}x, to its end; leaving opens the menu${name === 'phone' ? ', where the link opens it again' : ''}`, async () => {
      const { context: c, page: p } = await open(browser, device, url + '#replay=' + code);
      await p.waitForFunction(() => window.bossfallScene === 'Replay', null, { timeout: 30000 });
      if (speed !== '1') await p.keyboard.press('Digit' + speed);
      await p.waitForTimeout(1500);
      const tag = name.split(' ')[0];
      await shot(p, `${tag}-replay-link`);
      ends.push(await endPanel(p, 90000));
      await shot(p, `${tag}-replay-link-ended`);
      await tap(p, 'btnReplayExit');
      await scene(p, 'Menu');
      if (tag === 'phone') {
        // The same link opened again in the page already open (only its fragment changes).
        await p.evaluate((c) => { location.hash = '#replay=' + c; }, code);
        await p.waitForFunction(() => window.bossfallScene === 'Replay', null, { timeout: 15000 });
        check((await p.evaluate(() => location.hash)) === '', 'the link stays in the address');
      }
      noErrors(p);
      await c.close();
    });
  }
  await step('replays: the link watched at 1x and at 4x ends on the same panel', async () => {
    console.log('     ends: ' + JSON.stringify(ends));
    check(ends.length === 2 && ends[0].won && JSON.stringify(ends[0]) === JSON.stringify(ends[1]), 'ends ' + JSON.stringify(ends));
  });

  // Refused links: the reason over the menu, and the save as it was.
  const damaged = code.slice(0, 40) + (code[40] === 'A' ? 'B' : 'A') + code.slice(41);
  const refused = [
    ['not a code', 'hello', 'This is not a replay code.'],
    ['with a broken escape', '%E0%A4%A', 'This is not a replay code.'],
    ['damaged', damaged, 'This replay code is damaged or incomplete.'],
    ['truncated', code.slice(0, Math.floor(code.length / 2)), 'This replay code is damaged or incomplete.'],
    ['from other rules', otherRulesCode(code), 'This replay was recorded with another version of Bossfall and cannot be played here.'],
  ];
  const save = JSON.stringify({ version: 1, values: { CoinManagernumberCoin: { int: 4321 }, timestart: { string: '1:1:1:1' } } });
  for (const [kind, text, message] of refused) {
    await step(`replays: a refused link (${kind}) says "${message}" over the menu and leaves the save`, async () => {
      const { context: c, page: p } = await open(browser, PHONE, url + '#replay=' + (kind === 'with a broken escape' ? text : encodeURIComponent(text)),
        `localStorage.setItem('bossfall.prefs', ${JSON.stringify(save)});`);
      await firstFrame(p);
      await scene(p, 'Menu');
      const said = await p.waitForFunction((m) => window.bossfallOverlay === m && window.bossfallOverlay, message, { timeout: 5000 })
        .then(() => true).catch(() => false);
      check(said, 'the page says ' + JSON.stringify(await p.evaluate(() => window.bossfallOverlay)));
      if (kind === 'damaged') await shot(p, 'phone-replay-refused');
      const after = await p.evaluate(() => [localStorage.getItem('bossfall.prefs'), Object.keys(localStorage).filter((k) => k.startsWith('bossfall.replay.'))]);
      check(after[0] === save, 'the save changed: ' + after[0]);
      check(after[1].length === 0, 'a refused code was kept: ' + after[1]);
      noErrors(p);
      await c.close();
    });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
