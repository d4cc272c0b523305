// Draws the game's frames into the page's canvas: the commands built by
// platform/web/canvas_renderer.cpp, by the desktop renderer's rules.
//
//   const drawer = new BossfallCanvas(canvasElement, 'BossfallText');
//   drawer.sprite(id, 'art/boss_3.svg', 360, 360);   // once per sprite
//   drawer.present(heapF32, first, count, heapU32, firstText, overlay);
//
// Sprites: each SVG is fetched once (when a frame first draws it, or by preload()) and
// rasterised once per width asked for into a canvas of its own; a tinted copy
// (the colour's red, green and blue multiplying the picture) is made once per
// raster and colour. Alpha is the canvas's global alpha. Texts: the game's
// font (DejaVu Sans Bold, subset), wrapped at spaces to the rectangle's width
// like the desktop's, never breaking a word.
//
// Scale: the commands are in the game's device pixels; `setScale(scale,
// rasterScale)` draws them into a backing store of `scale` canvas pixels per
// device pixel (the render resolution, platform/web/page/resolution.js), with
// the pictures rasterised at `rasterScale` of their device width (the highest
// scale the page will use, so a step of the resolution rasterises nothing anew).
'use strict';

class BossfallCanvas {
  static RECORD = 14;
  // Ascent and line skip of DejaVu Sans Bold per pixel of size.
  static ASCENT = 1901 / 2048;
  static LINE_SKIP = 2384 / 2048;

  constructor(canvas, fontFamily) {
    this.canvas = canvas;
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.fontFamily = fontFamily;
    this.images = new Map(); // file -> HTMLImageElement (decoded or not)
    this.sprites = []; // id -> {file, width, height}
    this.rasters = new Map(); // "id:width" -> canvas
    this.tinted = new Map(); // "id:width:r,g,b" -> canvas
    this.framesDrawn = 0;
    this.framesUnchanged = 0; // of them, frames the canvas showed already
    this.last = { commands: new Float32Array(0), texts: [], missing: true }; // the frame on the canvas
    this.rastersMade = 0; // pictures rasterised or tinted so far (a frame that made one was slow for it)
    this.scale = 1;
    this.rasterScale = 1;
  }

  setScale(scale, rasterScale = scale) {
    this.scale = scale > 0 ? scale : 1;
    if (rasterScale > 0 && rasterScale !== this.rasterScale) {
      this.rasterScale = rasterScale;
      this.rasters.clear();
      this.tinted.clear();
    }
  }

  // The canvas's transform: device pixels scaled by `a, b, c, d` and moved to (e, f).
  transform(a, b, c, d, e, f) {
    const k = this.scale;
    this.ctx.setTransform(a * k, b * k, c * k, d * k, e * k, f * k);
  }

  // Loads and decodes every picture, `inFlight` at a time (a page that plays meanwhile keeps its
  // frames); resolves once all are decoded (or failed), calling progress(done, total).
  preload(files, progress = () => {}, inFlight = files.length) {
    let done = 0;
    let next = 0;
    const lane = async () => {
      while (next < files.length) {
        await this.decoded(files[next++]);
        progress(++done, files.length);
      }
    };
    return Promise.all(Array.from({ length: Math.max(1, Math.min(inFlight, files.length)) }, lane));
  }

  image(file) {
    let img = this.images.get(file);
    if (!img) {
      img = new Image();
      img.decoding = 'async';
      img.src = file;
      this.images.set(file, img);
      // Settled once the picture can be drawn, or never will be (a failed one draws nothing).
      img.settled = false;
      img.ready = img
        .decode()
        .catch(() => {})
        .then(() => {
          img.settled = true;
        });
    }
    return img;
  }

  decoded(file) {
    return this.image(file).ready;
  }

  // The pictures the frame's commands draw that are not decoded yet: a promise of them
  // all, or null when every one is there (the page waits instead of drawing a blank sprite).
  unready(f32, at, count) {
    let waits = null;
    for (let i = 0; i < count; ++i) {
      const p = at + i * BossfallCanvas.RECORD;
      if (f32[p] !== 1 && f32[p] !== 2) continue;
      const sprite = this.sprites[f32[p + 1]];
      const img = sprite && this.images.get(sprite.file);
      if (img && !img.settled) (waits = waits || new Set()).add(img.ready);
    }
    return waits && Promise.all(waits);
  }

  sprite(id, file, width, height) {
    this.sprites[id] = { file, width, height };
    this.image(file);
  }

  raster(id, deviceWidth) {
    const width = Math.max(1, Math.round(deviceWidth * this.rasterScale));
    const key = id + ':' + width;
    let raster = this.rasters.get(key);
    if (raster) return raster;
    const sprite = this.sprites[id];
    const img = sprite && this.images.get(sprite.file);
    if (!img || !img.complete || img.naturalWidth === 0) return null; // not loaded yet: drawn later
    const ratio = img.naturalHeight > 0 ? img.naturalHeight / img.naturalWidth : sprite.height / sprite.width;
    raster = document.createElement('canvas');
    raster.width = width;
    raster.height = Math.max(1, Math.round(width * ratio));
    raster.getContext('2d').drawImage(img, 0, 0, raster.width, raster.height);
    this.rasters.set(key, raster);
    ++this.rastersMade;
    return raster;
  }

  // The raster with its colours multiplied by (r, g, b), keeping its alpha.
  tint(id, width, raster, r, g, b) {
    const key = id + ':' + width + ':' + r + ',' + g + ',' + b;
    let out = this.tinted.get(key);
    if (out) return out;
    out = document.createElement('canvas');
    out.width = raster.width;
    out.height = raster.height;
    ++this.rastersMade;
    const c = out.getContext('2d');
    c.drawImage(raster, 0, 0);
    c.globalCompositeOperation = 'multiply';
    c.fillStyle = `rgb(${r},${g},${b})`;
    c.fillRect(0, 0, out.width, out.height);
    c.globalCompositeOperation = 'destination-in';
    c.drawImage(raster, 0, 0);
    this.tinted.set(key, out);
    return out;
  }

  static channel(v) {
    return Math.round(Math.min(1, Math.max(0, v)) * 255);
  }

  picture(id, width, r, g, b) {
    const raster = this.raster(id, width);
    if (!raster) {
      this.last.missing = true; // drawn again once it is there
      return null;
    }
    const R = BossfallCanvas.channel(r), G = BossfallCanvas.channel(g), B = BossfallCanvas.channel(b);
    return R === 255 && G === 255 && B === 255 ? raster : this.tint(id, raster.width, raster, R, G, B);
  }

  // True when the canvas shows this very frame already (a still screen, a paused battle under
  // its popup): the same commands, texts, overlay, size and scale as the last one drawn, which
  // had every picture it asked for.
  unchanged(f32, at, count, texts, overlay) {
    const last = this.last;
    const n = count * BossfallCanvas.RECORD;
    let same =
      last.missing === false && last.count === count && last.overlay === overlay && last.scale === this.scale &&
      last.width === this.canvas.width && last.height === this.canvas.height &&
      last.texts.length === texts.length && texts.every((t, i) => t === last.texts[i]);
    for (let i = 0; same && i < n; ++i) same = f32[at + i] === last.commands[i];
    if (same) return true;
    if (last.commands.length < n) last.commands = new Float32Array(n * 2);
    last.commands.set(f32.subarray(at, at + n));
    Object.assign(last, { missing: false, count, overlay, texts, scale: this.scale, width: this.canvas.width, height: this.canvas.height });
    return false;
  }

  // Draws the frame; false when it was the frame on the canvas already (nothing drawn).
  present(f32, at, count, u32, textsAt, overlay, readText) {
    const texts = [];
    for (let i = 0; i < count; ++i) {
      const p = at + i * BossfallCanvas.RECORD;
      if (f32[p] === 4) texts.push(readText(u32[textsAt + f32[p + 1]]));
    }
    ++this.framesDrawn;
    if (this.unchanged(f32, at, count, texts, overlay)) {
      ++this.framesUnchanged;
      return false;
    }
    let text = 0;
    const ctx = this.ctx;
    const w = this.canvas.width / this.scale, h = this.canvas.height / this.scale; // device pixels
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
    for (let i = 0; i < count; ++i) {
      const p = at + i * BossfallCanvas.RECORD;
      switch (f32[p]) {
        case 1:
          this.worldSprite(f32, p, w, h);
          break;
        case 2:
          this.widgetSprite(f32, p);
          break;
        case 3:
          this.rect(f32, p);
          break;
        case 4:
          this.text(texts[text++], f32, p);
          break;
      }
    }
    if (overlay) {
      this.transform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = 'rgba(0,0,0,0.784)';
      ctx.fillRect(0, 0, w, h);
      this.drawText(overlay, Math.max(8, Math.floor(h / 14)), 0, 0, w, h, 1, 4, [1, 1, 1, 1]);
    }
    ctx.globalAlpha = 1;
    return true;
  }

  worldSprite(f, p, screenW, screenH) {
    const cx = f[p + 3], cy = f[p + 4], w = f[p + 5], h = f[p + 6], angle = f[p + 7];
    const rx = angle === 0 ? w / 2 : Math.hypot(w, h) / 2; // a turned one reaches as far as its corners
    const ry = angle === 0 ? h / 2 : rx;
    if (cx + rx < 0 || cy + ry < 0 || cx - rx > screenW || cy - ry > screenH) return; // wholly off the screen
    const img = this.picture(f[p + 1], f[p + 2], f[p + 9], f[p + 10], f[p + 11]);
    if (!img) return;
    const ctx = this.ctx;
    ctx.globalAlpha = Math.min(1, Math.max(0, f[p + 12]));
    if (angle === 0 && f[p + 8] === 0) {
      this.transform(1, 0, 0, 1, 0, 0);
      ctx.drawImage(img, cx - w / 2, cy - h / 2, w, h);
      return;
    }
    // Mirrored about its own vertical axis first, then turned clockwise, as on the desktop.
    const a = (angle * Math.PI) / 180;
    const cos = Math.cos(a), sin = Math.sin(a), m = f[p + 8] ? -1 : 1;
    this.transform(cos * m, sin * m, -sin, cos, cx, cy);
    ctx.drawImage(img, -w / 2, -h / 2, w, h);
  }

  widgetSprite(f, p) {
    const img = this.picture(f[p + 1], f[p + 2], f[p + 9], f[p + 10], f[p + 11]);
    if (!img) return;
    const ctx = this.ctx;
    const x = f[p + 3], y = f[p + 4], w = f[p + 5], h = f[p + 6], fill = f[p + 7];
    this.transform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = Math.min(1, Math.max(0, f[p + 12]));
    if (f[p + 8] === 1 && fill < 1) {
      // A radial fill: a clockwise sweep from twelve o'clock over that share of a turn.
      const cx = x + w / 2, cy = y + h / 2, r = Math.hypot(w, h) / 2, top = -Math.PI / 2;
      ctx.save();
      ctx.beginPath();
      ctx.moveTo(cx, cy);
      ctx.arc(cx, cy, r, top, top + fill * 2 * Math.PI);
      ctx.closePath();
      ctx.clip();
      ctx.drawImage(img, x, y, w, h);
      ctx.restore();
      return;
    }
    if (fill >= 1) {
      ctx.drawImage(img, x, y, w, h);
      return;
    }
    // Filled from the left: that share of the picture over that share of the rectangle.
    const sw = Math.max(1, Math.round(img.width * fill));
    ctx.drawImage(img, 0, 0, sw, img.height, x, y, w * fill, h);
  }

  rect(f, p) {
    const ctx = this.ctx;
    this.transform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = Math.min(1, Math.max(0, f[p + 8]));
    const c = BossfallCanvas.channel;
    ctx.fillStyle = `rgb(${c(f[p + 5])},${c(f[p + 6])},${c(f[p + 7])})`;
    ctx.fillRect(f[p + 1], f[p + 2], f[p + 3], f[p + 4]);
  }

  text(text, f, p) {
    this.drawText(text, f[p + 2], f[p + 3], f[p + 4], f[p + 5], f[p + 6], f[p + 7], f[p + 8], [
      f[p + 9],
      f[p + 10],
      f[p + 11],
      f[p + 12],
    ]);
  }

  // Lines broken at spaces and line breaks to fit `width / scale` (a word wider than that stays whole).
  wrap(text, wrapWidth) {
    const ctx = this.ctx;
    const lines = [];
    for (const paragraph of text.split('\n')) {
      const words = paragraph.split(' ');
      let line = '';
      for (const word of words) {
        const candidate = line === '' ? word : line + ' ' + word;
        if (line !== '' && ctx.measureText(candidate).width > wrapWidth) {
          lines.push(line);
          line = word;
        } else {
          line = candidate;
        }
      }
      lines.push(line);
    }
    return lines;
  }

  // alignment: the engine's TextAlignment (0 TopLeft ... 4 Center ... 8 BottomRight).
  drawText(text, pixelSize, x, y, width, height, scale, alignment, color) {
    if (!text || !(scale > 0) || color[3] <= 0) return;
    const size = Math.min(400, Math.max(4, pixelSize));
    const ctx = this.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0); // measured at the device's size: wrapped as at every scale
    ctx.font = `${size}px ${this.fontFamily}`;
    let widest = 0;
    for (const word of text.split(/[ \n]/)) widest = Math.max(widest, ctx.measureText(word).width);
    const wrapWidth = Math.max(Math.round(width / scale), widest, 1);
    const lines = this.wrap(text, wrapWidth);
    const widths = lines.map((line) => ctx.measureText(line).width);
    const pictureWidth = lines.length > 1 ? wrapWidth : widths[0];
    const lineSkip = Math.ceil(size * BossfallCanvas.LINE_SKIP);
    const pictureHeight = lineSkip * lines.length;
    const column = alignment % 3, row = Math.floor(alignment / 3);
    const w = pictureWidth * scale, h = pictureHeight * scale;
    const left = column === 0 ? x : column === 2 ? x + width - w : x + (width - w) / 2;
    const top = row === 0 ? y : row === 2 ? y + height - h : y + (height - h) / 2;
    const c = BossfallCanvas.channel;
    ctx.fillStyle = `rgb(${c(color[0])},${c(color[1])},${c(color[2])})`;
    ctx.globalAlpha = Math.min(1, color[3]);
    this.transform(scale, 0, 0, scale, left, top);
    ctx.textBaseline = 'alphabetic';
    const ascent = Math.round(size * BossfallCanvas.ASCENT);
    lines.forEach((line, i) => {
      const lx = column === 0 ? 0 : column === 2 ? pictureWidth - widths[i] : (pictureWidth - widths[i]) / 2;
      ctx.fillText(line, lx, i * lineSkip + ascent);
    });
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  }
}

globalThis.BossfallCanvas = BossfallCanvas;
