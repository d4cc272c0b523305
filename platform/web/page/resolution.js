// The canvas's render resolution, apart from the page's device pixels: the
// game lays out, draws and reads input in device pixels, and the canvas's
// backing store is the CSS size times the render ratio (the canvas is scaled by
// CSS), so a phone of ratio 3 need not fill nine pixels per CSS pixel.
//
//   const res = new BossfallResolution({ deviceRatio: 3, param: 'auto' });
//   res.ratio                 // the render ratio now (starts at the cap)
//   res.frame(now, drawMs)    // once per drawn frame; true when the ratio changed
//
// The cap is 2 (a phone's ratio of 3 looks the same at 2 to most eyes), never
// above the device's ratio. URL parameter `dpr`: a number fixes the ratio there
// (testing; above the device's ratio it supersamples), `auto` starts at the
// device's own ratio with the dynamic policy on.
//
// The dynamic policy watches the intervals between drawn frames against the
// display's (see displayInterval). When a quarter of the
// frames of a half-second window miss it, the ratio goes down one step (never
// below 1). After 3 s without misses it goes up one step, as a probe, unless
// the drawing's own cost (the median of the last second's, where the page can
// measure it) scaled by the step's pixels would not fit in 3/4 of the display's
// interval: a probe
// that misses within 2 s goes back down and bars that step for a while that
// doubles each time (5 s, 10 s, 20 s, ... up to 2 minutes), so the ratio
// settles instead of swinging. Intervals over 250 ms (a scene loading, a hidden page, a stall)
// count for nothing, and so does a frame that rasterised pictures (`skip()`). `hold()` stops every change (screenshots and frame
// comparisons), `inject(ms)` replaces the measured interval of every frame by
// `ms`, skipped ones included (a test's stand-in for a slow or a fast device,
// on any screen; null measures again).
'use strict';

class BossfallResolution {
  static CAP = 2;
  static STEPS = [3, 2.5, 2, 1.75, 1.5, 1.25, 1];
  static WINDOW = 30; // frames judged together for a step down
  static MISS_SHARE = 0.25;
  static MISS_FACTOR = 1.3; // an interval this many display intervals long missed
  static UP_AFTER_MS = 3000;
  static PROBE_MS = 2000;
  static BAR_MS = 5000;
  static MAX_BAR_MS = 120000; // a phone that cooled down gets its step back within two minutes
  static IGNORE_MS = 250;
  static PROBE_BUDGET = 0.75; // of the display's interval, for a step up's predicted drawing

  constructor({ deviceRatio, param }) {
    const device = deviceRatio > 0 ? deviceRatio : 1;
    const fixed = param && param !== 'auto' ? Number(param) : NaN;
    this.floor = Math.min(1, device);
    if (Number.isFinite(fixed) && fixed > 0) {
      this.cap = Math.min(4, Math.max(0.5, fixed));
      this.dynamic = false;
    } else {
      this.cap = param === 'auto' ? device : Math.min(device, BossfallResolution.CAP);
      this.dynamic = true;
    }
    this.steps = [this.cap, ...BossfallResolution.STEPS.filter((s) => s < this.cap && s >= this.floor)];
    if (this.dynamic && this.steps[this.steps.length - 1] > this.floor) this.steps.push(this.floor);
    this.level = 0; // index into steps
    this.held = false;
    this.injected = null;
    this.display = 1000 / 60;
    this.last = null;
    this.window = [];
    this.calmSince = null; // when the last miss (or change) was
    this.probe = null; // {level, until}: a step up on trial
    this.bars = new Map(); // level -> {until, ms}: steps up that failed
    this.changes = 0;
    this.recent = []; // the last intervals measured (ms), for benchmarks and bug reports
    this.draws = []; // the last drawing costs (ms)
  }

  get ratio() {
    return this.steps[this.level];
  }

  hold(on) {
    this.held = !!on;
    this.last = null;
  }

  // The frame just drawn was slow (pictures rasterised) or cheap (not drawn again) for a reason
  // of its own: not judged. An injected cost judges every frame all the same.
  skip() {
    if (this.injected === null) this.last = null;
  }

  inject(ms) {
    this.injected = ms === null || ms === undefined ? null : Number(ms);
  }

  // A drawn frame at `now` (ms); true when the ratio changed for the next one.
  frame(now, drawMs = 0) {
    const previous = this.last;
    this.last = now;
    if (!this.dynamic || this.held || previous === null) return false;
    const measured = now - previous;
    this.recent.push(measured);
    if (this.recent.length > 240) this.recent.shift();
    if (measured > BossfallResolution.IGNORE_MS) return false;
    this.display = this.displayInterval();
    const interval = this.injected !== null ? this.injected : measured;
    this.draws.push(this.injected !== null ? this.injected : drawMs);
    if (this.draws.length > 60) this.draws.shift();
    const missed = interval > this.display * BossfallResolution.MISS_FACTOR;
    if (this.calmSince === null || missed) this.calmSince = now;
    this.window.push(missed);
    if (this.probe && now > this.probe.until) this.probe = null; // the probe held: keep it
    if (this.window.length >= BossfallResolution.WINDOW) {
      const misses = this.window.filter(Boolean).length;
      this.window = [];
      if (misses >= BossfallResolution.WINDOW * BossfallResolution.MISS_SHARE) return this.down(now);
    }
    if (now - this.calmSince >= BossfallResolution.UP_AFTER_MS) return this.up(now);
    return false;
  }

  // The display's interval: at most 1/60 s; shorter (a 90 or 120 Hz screen) only when a tenth
  // of the last 120 intervals were that short, so a few quick frames after a stall fool nobody.
  displayInterval() {
    if (this.recent.length < 60) return 1000 / 60;
    const sorted = this.recent.slice(-120).sort((a, b) => a - b);
    return Math.max(1000 / 144, Math.min(1000 / 60, sorted[Math.floor(sorted.length / 10)]));
  }

  down(now) {
    if (this.level >= this.steps.length - 1) return false;
    if (this.probe && this.probe.level === this.level) {
      const bar = this.bars.get(this.level);
      const ms = bar ? Math.min(bar.ms * 2, BossfallResolution.MAX_BAR_MS) : BossfallResolution.BAR_MS;
      this.bars.set(this.level, { until: now + ms, ms });
    }
    this.probe = null;
    return this.change(this.level + 1, now);
  }

  up(now) {
    const to = this.level - 1;
    const bar = this.bars.get(to);
    const draws = this.draws.slice().sort((a, b) => a - b);
    const drawing = draws.length ? draws[Math.floor(draws.length / 2)] : 0;
    const predicted = to >= 0 ? drawing * (this.steps[to] / this.ratio) ** 2 : 0;
    if (to < 0 || (bar && now < bar.until) || predicted > this.display * BossfallResolution.PROBE_BUDGET) {
      this.calmSince = now;
      return false;
    }
    this.probe = { level: to, until: now + BossfallResolution.PROBE_MS };
    return this.change(to, now);
  }

  change(level, now) {
    this.level = level;
    this.window = [];
    this.calmSince = now;
    this.last = null; // the resize's own frame is not judged
    this.draws = [];
    ++this.changes;
    return true;
  }
}

globalThis.BossfallResolution = BossfallResolution;
