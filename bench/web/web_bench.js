// The web version's benchmarks, in headless chromium (playwright-core from
// tests/web/node_modules):
// - the download, gzipped, by kind (wasm, js, data, art, font, page; icons
//   apart), against the goal of under 1 MB;
// - page load to the first menu frame (median of 5 fresh loads);
// - the crowded battle frame (bench/web/web_frame_bench.cpp: 300 skill
//   objects at 1920 x 1080): logic and drawing per frame in chromium, against
//   the native logic of the same battle in this run (BM_DesktopFrameLogic of
//   build/bossfall_bench), with the goals logic within 1.5 x native and the
//   whole frame under 4 ms.
//
//   node bench/web/web_bench.js build-web [build/bossfall_bench]
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { chromium } = require(path.join(__dirname, '..', '..', 'tests', 'web', 'node_modules', 'playwright-core'));

const buildDir = path.resolve(process.argv[2] || 'build-web');
const nativeBench = process.argv[3] || path.join(__dirname, '..', '..', 'build', 'bossfall_bench');
const site = path.join(buildDir, 'site');

function gz(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

function sizes() {
  const kinds = { wasm: 0, js: 0, data: 0, art: 0, font: 0, page: 0, icons: 0 };
  const walk = (dir) => {
    for (const name of fs.readdirSync(dir)) {
      const full = path.join(dir, name);
      if (fs.statSync(full).isDirectory()) {
        walk(full);
        continue;
      }
      const rel = path.relative(site, full);
      const kind = rel.endsWith('.wasm') ? 'wasm' : rel.endsWith('.js') ? 'js' : rel.endsWith('.data') ? 'data'
        : rel.startsWith('art') ? 'art' : rel.startsWith('font') ? 'font' : rel.startsWith('icons') ? 'icons' : 'page';
      kinds[kind] += gz(full);
    }
  };
  walk(site);
  return kinds;
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
  '.json': 'application/json', '.css': 'text/css', '.ttf': 'font/ttf', '.png': 'image/png' };
const BENCH_PAGE = `<!doctype html><link rel="icon" href="data:,"><body style="margin:0">
<canvas id="c" width="1920" height="1080" style="width:960px;height:540px"></canvas>
<script src="/site/canvas.js"></script><script src="/bossfall_web_bench.js"></script></body>`;

function serve() {
  const server = http.createServer((req, res) => {
    const file = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (file === '/bench.html') return res.writeHead(200, { 'Content-Type': 'text/html' }).end(BENCH_PAGE);
    let full = path.join(buildDir, path.normalize(file));
    if (file.endsWith('/')) full = path.join(full, 'index.html');
    if (!full.startsWith(buildDir) || !fs.existsSync(full) || fs.statSync(full).isDirectory()) return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(full)] || 'application/octet-stream' });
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

function nativeLogicMs() {
  if (!fs.existsSync(nativeBench)) return null;
  const out = execFileSync(nativeBench, ['--benchmark_filter=BM_DesktopFrameLogic$', '--benchmark_format=json'],
    { encoding: 'utf8', maxBuffer: 1 << 24, stdio: ['ignore', 'pipe', 'ignore'] });
  const run = JSON.parse(out).benchmarks.find((b) => b.name.startsWith('BM_DesktopFrameLogic'));
  const scale = { ns: 1e-6, us: 1e-3, ms: 1 }[run.time_unit];
  return run.real_time * scale;
}

async function main() {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });

  const kb = (b) => (b / 1024).toFixed(1) + ' KB';
  const s = sizes();
  const download = s.wasm + s.js + s.data + s.art + s.font + s.page;
  console.log(`download gzipped: ${kb(download)} (goal < 1024 KB): wasm ${kb(s.wasm)}, js ${kb(s.js)}, ` +
    `data ${kb(s.data)}, art ${kb(s.art)}, font ${kb(s.font)}, page ${kb(s.page)}; icons ${kb(s.icons)} apart`);

  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    await page.goto(base + 'site/');
    await page.waitForFunction(() => window.bossfallFirstFrameMs !== undefined, null, { timeout: 30000 });
    loads.push(await page.evaluate(() => window.bossfallFirstFrameMs));
    await context.close();
  }
  loads.sort((a, b) => a - b);
  console.log(`page load to the first menu frame: median ${loads[2].toFixed(0)} ms (of ${loads.map((l) => l.toFixed(0)).join(', ')})`);

  const context = await browser.newContext({ viewport: { width: 960, height: 540 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  await page.goto(base + 'bench.html');
  const result = await page.evaluate(async () => {
    const drawer = new BossfallCanvas(document.getElementById('c'), 'BossfallText');
    document.fonts.add(await new FontFace('BossfallText', 'url(/site/font/bossfall-text.ttf)').load());
    await drawer.preload((await (await fetch('/site/art/index.json')).json()).map((f) => '/site/' + f), () => {});
    let line = '';
    const m = {
      print: (text) => (line += text),
      printErr: () => {},
      locateFile: (f) => '/' + f,
      page: {
        sprite: (id, file, w, h) => drawer.sprite(id, '/site/' + file, w, h),
        present: (f32, at, count, u32, textsAt, overlay) =>
          drawer.present(f32, at, count, u32, textsAt, overlay, (p) => m.UTF8ToString(p)),
      },
    };
    await new Promise((resolve) => {
      m.onExit = resolve;
      m.quit = resolve;
      createBossfallBench(m);
    });
    return JSON.parse(line);
  });
  const native = nativeLogicMs();
  const whole = result.logicMs + result.drawMs;
  console.log(`crowded battle frame in chromium (300 skill objects, 1920 x 1080, ${result.commands} drawings): ` +
    `logic ${result.logicMs.toFixed(3)} ms, drawing ${result.drawMs.toFixed(3)} ms, whole ${whole.toFixed(3)} ms (goal < 4 ms)`);
  if (native !== null) {
    console.log(`native logic of the same battle: ${native.toFixed(3)} ms; wasm / native = ` +
      `${(result.logicMs / native).toFixed(2)} (goal <= 1.5)`);
  } else {
    console.log('no native benchmark binary (' + nativeBench + '): build the desktop build first for the ratio');
  }
  await browser.close();
  server.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
