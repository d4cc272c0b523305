// The page's render resolution policy (platform/web/page/resolution.js) against
// simulated devices, frame by frame on a clock of its own: where it starts, that
// it steps down when frames miss and never below ratio 1, that it settles on
// the highest step that keeps up instead of swinging around it, and that a
// held, fixed or injected ratio behaves as the tests and benchmarks need.
//
//   node tests/web/resolution.test.js
'use strict';

const path = require('path');
require(path.join(__dirname, '..', '..', 'platform', 'web', 'page', 'resolution.js'));
const Resolution = globalThis.BossfallResolution;

let failed = 0;
function test(name, fn) {
  try {
    fn();
    console.log('ok   ' + name);
  } catch (e) {
    ++failed;
    console.log('FAIL ' + name + ': ' + e.message);
  }
}
function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Runs `seconds` of frames on a 60 Hz display where a frame at ratio r takes `cost(r)` ms;
// returns the ratios it changed to, the clock, and the share of the time spent at each ratio.
// With `measured`, the page also tells each frame's drawing cost (as a software canvas lets it).
function run(res, seconds, cost, start = 0, measured = false) {
  const display = 1000 / 60;
  let now = start;
  const ratios = [];
  const time = {};
  while (now < start + seconds * 1000) {
    const interval = Math.ceil(cost(res.ratio) / display - 1e-9) * display; // a late frame waits for the next vsync
    time[res.ratio] = (time[res.ratio] || 0) + interval / (seconds * 1000);
    now += interval;
    if (res.frame(now, measured ? cost(res.ratio) : 0)) ratios.push(res.ratio);
  }
  return { ratios, now, changes: ratios.length, time };
}

test('the start: the device ratio up to 2 by default, the device ratio with auto, a number fixes it', () => {
  for (const [device, param, cap, dynamic] of [
    [3, null, 2, true], [2.625, null, 2, true], [1.5, null, 1.5, true], [3, 'auto', 3, true],
    [3, '3', 3, false], [1, '2', 2, false], [3, 'nonsense', 2, true], [0.75, null, 0.75, true],
  ]) {
    const r = new Resolution({ deviceRatio: device, param });
    check(r.ratio === cap && r.cap === cap && r.dynamic === dynamic,
      `device ${device} dpr=${param}: ratio ${r.ratio}, cap ${r.cap}, dynamic ${r.dynamic}`);
  }
});

test('a device that cannot keep up at any ratio goes down one step at a time to 1, never below', () => {
  const res = new Resolution({ deviceRatio: 3, param: 'auto' });
  const { ratios } = run(res, 30, () => 40);
  check(JSON.stringify(ratios) === JSON.stringify([2.5, 2, 1.75, 1.5, 1.25, 1]), 'steps ' + ratios);
  check(res.ratio === 1, 'ended at ' + res.ratio);
});

test('a device fast enough stays at its cap', () => {
  const res = new Resolution({ deviceRatio: 3, param: null });
  const { changes } = run(res, 60, () => 8);
  check(changes === 0 && res.ratio === 2, `${changes} changes, at ${res.ratio}`);
});

test('between two steps it settles on the higher one that keeps up, with fewer and fewer probes', () => {
  const res = new Resolution({ deviceRatio: 3, param: 'auto' });
  const cost = (r) => (r > 1.8 ? 25 : 12); // 2 misses, 1.75 keeps up
  const first = run(res, 60, cost);
  check(res.ratio === 1.75, 'after a minute at ' + res.ratio);
  const later = run(res, 600, cost, first.now);
  check(later.time[1.75] > 0.98, 'at 1.75 for only ' + JSON.stringify(later.time));
  // Each failed probe of 2 bars it twice as long, up to two minutes: a handful of probes, not hundreds.
  check(later.changes <= 20, later.changes + ' changes in the ten minutes after the first');
});

test('where the drawing can be timed, a step up that would not fit is not even probed', () => {
  const res = new Resolution({ deviceRatio: 3, param: 'auto' });
  const cost = (r) => 14 * (r / 1.75) ** 2; // 1.75 fits in 14 ms, 2 would take 18.3 ms
  const first = run(res, 30, cost, 0, true);
  check(res.ratio === 1.75, 'settled at ' + res.ratio);
  const later = run(res, 300, cost, first.now, true);
  check(later.changes === 0, later.changes + ' changes once settled');
});

test('headroom after a slow spell brings the ratio back up to the cap', () => {
  const res = new Resolution({ deviceRatio: 3, param: 'auto' });
  const slow = run(res, 10, () => 40);
  check(res.ratio === 1, 'slow spell ended at ' + res.ratio);
  run(res, 60, () => 6, slow.now);
  check(res.ratio === 3, 'back at ' + res.ratio);
});

test('held, fixed, or judged on an injected cost', () => {
  const held = new Resolution({ deviceRatio: 3, param: 'auto' });
  held.hold(true);
  check(run(held, 20, () => 40).changes === 0, 'a held ratio changed');
  const fixed = new Resolution({ deviceRatio: 3, param: '3' });
  check(run(fixed, 20, () => 40).changes === 0, 'a fixed ratio changed');
  const injected = new Resolution({ deviceRatio: 3, param: 'auto' });
  injected.inject(50);
  run(injected, 10, () => 8);
  check(injected.ratio === 1, 'an injected slow cost left it at ' + injected.ratio);
});

test('frames not judged (not drawn again, or rasterising) change nothing, unless a cost is injected', () => {
  const still = new Resolution({ deviceRatio: 3, param: 'auto' });
  let now = 0;
  for (let i = 0; i < 1200; ++i) {
    still.frame((now += 40));
    still.skip();
  }
  check(still.ratio === 3, 'a still screen moved the ratio to ' + still.ratio);
  still.inject(50);
  for (let i = 0; i < 1200; ++i) {
    still.frame((now += 16.7));
    still.skip();
  }
  check(still.ratio === 1, 'an injected cost on a still screen left it at ' + still.ratio);
});

test('stalls longer than a quarter second, a scene loading, count for nothing', () => {
  const res = new Resolution({ deviceRatio: 3, param: 'auto' });
  const { changes } = run(res, 30, () => 400);
  check(changes === 0, changes + ' changes');
});

console.log(failed === 0 ? 'all resolution checks passed' : failed + ' resolution checks failed');
process.exit(failed === 0 ? 0 : 1);
