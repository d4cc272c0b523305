// The web version on a mid-range phone, in headless chromium (CPU slowed by
// DevTools' Emulation.setCPUThrottlingRate, the usual stand-in for a phone),
// this build against another (today's: a build of main in its own folder),
// interleaved run by run so both meet the same load of a shared machine:
// - the busy battle live (level 0, one finger dragging the fighter and another
//   casting skills) at 844 x 390 ratio 3 and 915 x 412 ratio 2.625, CPU slowed
//   1, 4 and 6 times: frames per second, the 95th percentile of the frame
//   interval and the render ratio the page settled on;
// - the crowded battle frame (bench/web/web_frame_bench.cpp, 300 skill objects)
//   drawn for 844 x 390 at ratio 3: the other build's canvas code on a full
//   2532 x 1170 canvas against this one's at its render ratio cap;
// - page load to the first menu frame, cold (a fresh browser context: empty cache, no worker), slowed 4 times;
// - the battle's logic in WebAssembly, right after drawing and cache-warm,
//   against the native logic (BM_DesktopFrameLogic of build/bossfall_bench).
// Each figure: the median of the runs, with the lowest and highest.
//
//   node bench/web/phone_bench.js build-web build-main/build-web [build/bossfall_bench] [runs]
//
// Both folders are web build folders (site/ and bossfall_web_bench.js); the
// first is the build under test. BOSSFALL_CHROMIUM chooses the browser;
// BOSSFALL_BENCH_PARTS (default "frame,load,live") runs only some of the parts.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require(path.join(__dirname, '..', '..', 'tests', 'web', 'node_modules', 'playwright-core'));

const builds = { new: path.resolve(process.argv[2] || 'build-web'), old: path.resolve(process.argv[3] || 'build-main/build-web') };
const nativeBench = process.argv[4] || path.join(__dirname, '..', '..', 'build', 'bossfall_bench');
const RUNS = Number(process.argv[5] || 3);
const SHAPES = [
  { name: '844x390@3', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: '915x412@2.625', viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
];
const SLOWDOWNS = [1, 4, 6];
const SETTLE_MS = 5000; // the dynamic resolution finds its step
const MEASURE_MS = 4000;
const PARTS = (process.env.BOSSFALL_BENCH_PARTS || 'frame,load,live').split(',');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
  '.json': 'application/json', '.css': 'text/css', '.ttf': 'font/ttf', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// /new/... and /old/... are the two build folders; /bench-<build>.html draws the crowded frame.
function benchPage(build) {
  return `<!doctype html><link rel="icon" href="data:,"><body style="margin:0">
<canvas id="c" style="width:844px;height:390px;display:block"></canvas>
<script src="/${build}/site/canvas.js"></script><script src="/new/bossfall_web_bench.js"></script></body>`;
}

function serve() {
  const server = http.createServer((req, res) => {
    const file = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const bench = /^\/bench-(new|old)\.html$/.exec(file);
    if (bench) return res.writeHead(200, { 'Content-Type': 'text/html' }).end(benchPage(bench[1]));
    const m = /^\/(new|old)(\/.*)$/.exec(file);
    if (!m) return res.writeHead(404).end();
    let full = path.join(builds[m[1]], path.normalize(m[2]));
    if (m[2].endsWith('/')) full = path.join(full, 'index.html');
    if (!full.startsWith(builds[m[1]]) || !fs.existsSync(full) || fs.statSync(full).isDirectory()) return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(full)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(full).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  if (process.env.BOSSFALL_CHROMIUM) return process.env.BOSSFALL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
    } catch (e) {}
  }
  throw new Error('no chromium on PATH; set BOSSFALL_CHROMIUM');
}

function summary(values, digits = 1) {
  const v = values.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (v.length === 0) return 'n/a';
  const median = v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
  return `${median.toFixed(digits)} (${v[0].toFixed(digits)}..${v[v.length - 1].toFixed(digits)})`;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function centre(page, name) {
  const f = await page.evaluate((n) => window.bossfallInspect(n), name);
  if (!f || !f.found || !f.rect) throw new Error(name + ' is not shown');
  return { x: f.rect.x + f.rect.width / 2, y: f.rect.y + f.rect.height / 2 };
}

// Into the battle of level 0 by touch, past the first start's app-open ad.
async function enterBattle(page) {
  await page.waitForFunction(() => window.bossfallScene === 'Menu', null, { timeout: 60000 });
  await page.waitForFunction(() => !!window.bossfallOverlay, null, { timeout: 6000 }).catch(() => {});
  await page.waitForFunction(() => !window.bossfallOverlay, null, { timeout: 15000 });
  await sleep(1200);
  const play = await centre(page, 'btnPlay');
  await page.touchscreen.tap(play.x, play.y);
  await page.waitForFunction(() => window.bossfallScene === 'GamePlay', null, { timeout: 60000 });
  await sleep(2000);
}

// Both thumbs: one drags the fighter in circles, the other taps the skill buttons in turn.
function thumbs(cdp, page, shape) {
  let on = true;
  const run = (async () => {
    const skills = [];
    for (const name of ['btnSkill1', 'btnSkill2', 'btnSkill3', 'btnSkill4', 'btnSkill5']) {
      skills.push(await centre(page, name).catch(() => null));
    }
    const w = shape.viewport.width, h = shape.viewport.height;
    const finger = { id: 1, x: w * 0.25, y: h * 0.5 };
    const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 2, radiusY: 2, force: 1 })) });
    await send('touchStart', [finger]);
    for (let i = 0; on; ++i) {
      finger.x = w * (0.3 + 0.12 * Math.cos(i / 8));
      finger.y = h * (0.5 + 0.2 * Math.sin(i / 8));
      await send('touchMove', [finger]);
      const skill = skills[i % skills.length];
      if (i % 6 === 0 && skill) {
        await send('touchStart', [finger, { id: 2, ...skill }]);
        await send('touchEnd', [finger]);
      }
      await sleep(40);
    }
    await send('touchEnd', []);
  })();
  return { stop: () => { on = false; return run.catch(() => {}); } };
}

// The intervals of the page's animation frames over `ms`: fps, p95 (ms) and the render ratio.
async function measureFrames(page, ms) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    const start = performance.now();
    const tick = (t) => {
      times.push(t);
      if (t - start < ms) requestAnimationFrame(tick);
      else {
        const gaps = times.slice(1).map((x, i) => x - times[i]).sort((a, b) => a - b);
        const res = window.bossfallResolution;
        resolve({ fps: (gaps.length * 1000) / (times[times.length - 1] - times[0]), p95: gaps[Math.floor(gaps.length * 0.95)],
          ratio: res ? res.ratio : window.devicePixelRatio, scene: window.bossfallScene });
      }
    };
    requestAnimationFrame(tick);
  }), ms);
}

async function liveBattle(browser, base, build, shape, results) {
  const context = await browser.newContext({ ...shape, serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(`${base}${build}/site/`);
  await enterBattle(page);
  const hands = thumbs(cdp, page, shape);
  for (const rate of SLOWDOWNS) {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await sleep(SETTLE_MS);
    const m = await measureFrames(page, MEASURE_MS);
    const key = `${shape.name} slowed ${rate}x`;
    ((results[key] = results[key] || {})[build] = results[key][build] || []).push(m);
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await hands.stop();
  await context.close();
}

async function coldLoad(browser, base, build) {
  const context = await browser.newContext({ ...SHAPES[0], serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.goto(`${base}${build}/site/`);
  await page.waitForFunction(() => window.bossfallFirstFrameMs !== undefined, null, { timeout: 60000, polling: 20 });
  const ms = await page.evaluate(() => window.bossfallFirstFrameMs);
  await context.close();
  return ms;
}

// The crowded frame for 844 x 390 at ratio 3: the old canvas code on 2532 x 1170, the new at its cap.
async function crowdedFrame(browser, base, build) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 });
  const page = await context.newPage();
  await page.goto(`${base}bench-${build}.html`);
  const result = await page.evaluate(async (build) => {
    const canvas = document.getElementById('c');
    const ratio = build === 'new' ? 2 : 3; // the new page's cap (platform/web/page/resolution.js)
    canvas.width = 844 * ratio;
    canvas.height = 390 * ratio;
    const drawer = new BossfallCanvas(canvas, 'BossfallText');
    if (drawer.setScale) drawer.setScale(ratio / 3);
    document.fonts.add(await new FontFace('BossfallText', `url(/${build}/site/font/bossfall-text.ttf)`).load());
    await drawer.preload((await (await fetch(`/${build}/site/art/index.json`)).json()).map((f) => `/${build}/site/` + f), () => {});
    let line = '';
    const m = {
      arguments: ['2532', '1170'],
      print: (text) => (line += text),
      printErr: () => {},
      locateFile: (f) => '/new/' + f,
      page: {
        sprite: (id, file, w, h) => drawer.sprite(id, `/${build}/site/` + file, w, h),
        present: (f32, at, count, u32, textsAt, overlay) =>
          drawer.present(f32, at, count, u32, textsAt, overlay, (p) => m.UTF8ToString(p)),
      },
    };
    await new Promise((resolve) => {
      m.onExit = resolve;
      m.quit = resolve;
      createBossfallBench(m);
    });
    return { ...JSON.parse(line), canvas: `${canvas.width}x${canvas.height}` };
  }, build);
  await context.close();
  return result;
}

function nativeLogicMs() {
  if (!fs.existsSync(nativeBench)) return null;
  const out = execFileSync(nativeBench, ['--benchmark_filter=BM_DesktopFrameLogic$', '--benchmark_format=json',
    '--benchmark_repetitions=3'], { encoding: 'utf8', maxBuffer: 1 << 24, stdio: ['ignore', 'pipe', 'ignore'] });
  const runs = JSON.parse(out).benchmarks.filter((b) => b.run_type === 'iteration');
  return runs.map((b) => b.real_time * { ns: 1e-6, us: 1e-3, ms: 1 }[b.time_unit]);
}

async function main() {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run',
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });
  const order = (i) => (i % 2 === 0 ? ['old', 'new'] : ['new', 'old']); // interleaved, alternating who goes first

  console.log(`${RUNS} runs of each, interleaved; medians (lowest..highest). new: ${builds.new}, old: ${builds.old}`);
  if (PARTS.includes('frame')) await frameParts(browser, base, order);
  if (PARTS.includes('load')) {
    const loads = { old: [], new: [] };
    for (let i = 0; i < RUNS + 2; ++i) for (const b of order(i)) loads[b].push(await coldLoad(browser, base, b));
    for (const b of ['old', 'new']) console.log(`cold load to the first menu frame, slowed 4x, ${b}: ${summary(loads[b], 0)} ms (goal < 1200)`);
  }
  if (PARTS.includes('live')) await liveParts(browser, base, order);
  await browser.close();
  server.close();
}

async function frameParts(browser, base, order) {
  const frames = { old: [], new: [] };
  for (let i = 0; i < RUNS; ++i) for (const b of order(i)) frames[b].push(await crowdedFrame(browser, base, b));
  for (const b of ['old', 'new']) {
    console.log(`crowded frame at 844x390@3, ${b} (${frames[b][0].canvas}): drawing ${summary(frames[b].map((f) => f.drawMs), 2)} ms, ` +
      `logic after drawing ${summary(frames[b].map((f) => f.logicMs), 3)} ms, warm ${summary(frames[b].map((f) => f.warmLogicMs), 3)} ms`);
  }
  const median = (v) => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];
  console.log(`  drawing old / new: ${(median(frames.old.map((f) => f.drawMs)) / median(frames.new.map((f) => f.drawMs))).toFixed(2)}x (goal >= 2)`);
  const native = nativeLogicMs();
  if (native) {
    const n = median(native);
    const all = frames.old.concat(frames.new);
    console.log(`native logic ${summary(native, 3)} ms; wasm / native: after drawing ${(median(all.map((f) => f.logicMs)) / n).toFixed(2)}, ` +
      `cache-warm ${(median(all.map((f) => f.warmLogicMs)) / n).toFixed(2)}`);
  }
}

async function liveParts(browser, base, order) {
  const live = {};
  for (let i = 0; i < RUNS; ++i) {
    for (const shape of SHAPES) for (const b of order(i)) await liveBattle(browser, base, b, shape, live);
  }
  for (const [key, byBuild] of Object.entries(live)) {
    for (const b of ['old', 'new']) {
      const runs = byBuild[b] || [];
      console.log(`live battle ${key}, ${b}: ${summary(runs.map((r) => r.fps))} fps, p95 ${summary(runs.map((r) => r.p95))} ms, ` +
        `ratio ${runs.map((r) => r.ratio).join(' ')}` + (runs.some((r) => r.scene !== 'GamePlay') ? ' (left the battle)' : ''));
    }
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
