// Paints the module's draw list (src/web/DrawListBuffer.h gives its layout) on a 2D canvas. Every
// item is already placed in canvas pixels; pixel art (the game's letters among it) is drawn
// nearest-neighbour, what the letters lack in DejaVu Sans at the size and anchor the list gives.

const MAGIC = 0x3144484d;
const HEADER_WORDS = 14;
const ITEM_WORDS = 16;
const KIND = { QUAD: 0, ELLIPSE: 1, SPRITE: 2, TEXT: 3 };
const BAR = 'rgb(7, 6, 10)';
const SCREEN = 'rgb(14, 11, 18)';
export const FONT_FAMILY = 'DejaVu Sans';

const near = (a, b) => Math.abs(a - b) < 0.01;

function rgba(colour) {
  const r = colour & 0xff, g = (colour >>> 8) & 0xff, b = (colour >>> 16) & 0xff, a = colour >>> 24;
  return `rgba(${r}, ${g}, ${b}, ${a / 255})`;
}

// Reads one draw list out of the module's memory; strings are copied out, so it stays valid when
// the module runs on.
export function readDrawList(memory, address, size) {
  const words = new Uint32Array(memory.buffer, address, size / 4);
  const signed = new Int32Array(memory.buffer, address, size / 4);
  const floats = new Float32Array(memory.buffer, address, size / 4);
  if (words[0] !== MAGIC) throw new Error('the module handed out something that is not a draw list');
  const count = words[1];
  const strings = new Uint8Array(memory.buffer, address, size);
  const decoder = new TextDecoder();
  const items = new Array(count);
  for (let i = 0; i < count; i++) {
    const at = HEADER_WORDS + ITEM_WORDS * i;
    const offset = words[at + 14], length = words[at + 15];
    items[i] = {
      kind: words[at] & 0xff,
      bold: ((words[at] >>> 8) & 1) === 1,
      repaint: ((words[at] >>> 9) & 1) === 1,  // reaches the part of the canvas that changed
      lettered: ((words[at] >>> 10) & 1) === 1,  // the letter sprites after it draw it
      colour: words[at + 1],
      x0: floats[at + 2], y0: floats[at + 3],  // bottom-left
      x1: floats[at + 4], y1: floats[at + 5],  // bottom-right
      x2: floats[at + 6], y2: floats[at + 7],  // top-left
      u0: floats[at + 8], v0: floats[at + 9], u1: floats[at + 10], v1: floats[at + 11],
      size: floats[at + 12],
      anchor: floats[at + 13],
      name: length ? decoder.decode(strings.subarray(offset, offset + length)) : '',
    };
  }
  return {
    screen: { left: floats[4], top: floats[5], width: floats[6], height: floats[7] },
    scale: floats[8],
    whole: words[9] === 1,
    area: { left: signed[10], top: signed[11], right: signed[12], bottom: signed[13] },
    items,
  };
}

export class Painter {
  // `image(name)` gives a sprite as a canvas (or null when it will not load).
  constructor(canvas, image) {
    this.canvas = canvas;
    // Not desynchronised: that moves the browser's copy of the canvas off the main thread but not
    // off the phone, and a canvas drawn straight to the screen could show a paint half done.
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.image = image;
    this.tinted = new Map();
    this.fontMetrics = new Map();
  }

  // Paints the part of the canvas that changed (all of it for a whole frame), clipped to it, so
  // items drawn there again meet the untouched pixels around it exactly.
  paint(list) {
    const ctx = this.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.save();
    if (!list.whole) {
      const a = list.area;
      ctx.beginPath();
      ctx.rect(a.left, a.top, a.right - a.left, a.bottom - a.top);
      ctx.clip();
    }
    ctx.fillStyle = BAR;
    ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
    const s = list.screen;
    const left = Math.round(s.left), top = Math.round(s.top);
    const width = Math.round(s.width), height = Math.round(s.height);
    ctx.fillStyle = SCREEN;
    ctx.fillRect(left, top, width, height);
    ctx.beginPath();
    ctx.rect(left, top, width, height);
    ctx.clip();
    ctx.imageSmoothingEnabled = false;
    for (const item of list.items) {
      if (!item.repaint) continue;
      switch (item.kind) {
        case KIND.QUAD: this.quad(item); break;
        case KIND.ELLIPSE: this.ellipse(item); break;
        case KIND.SPRITE: this.sprite(item); break;
        case KIND.TEXT: if (!item.lettered) this.text(item); break;
      }
    }
    ctx.restore();
  }

  // Upright, unmirrored rectangles (most of a frame) are drawn on whole pixels, so parts laid side
  // by side (a frame's nine) meet exactly; the rest through the parallelogram's own transform.
  upright(item) {
    if (!near(item.y0, item.y1) || !near(item.x0, item.x2) || item.x1 <= item.x0 || item.y0 <= item.y2) return null;
    const left = Math.round(item.x2), top = Math.round(item.y2);
    return { left, top, width: Math.round(item.x1) - left, height: Math.round(item.y0) - top };
  }

  // Maps the unit square (0,0 top-left .. 1,1 bottom-right) onto the item's parallelogram.
  transformTo(item) {
    this.ctx.setTransform(item.x1 - item.x0, item.y1 - item.y0, item.x0 - item.x2, item.y0 - item.y2, item.x2, item.y2);
  }

  quad(item) {
    const ctx = this.ctx;
    ctx.fillStyle = rgba(item.colour);
    const box = this.upright(item);
    if (box) {
      if (box.width > 0 && box.height > 0) ctx.fillRect(box.left, box.top, box.width, box.height);
      return;
    }
    this.transformTo(item);
    ctx.fillRect(0, 0, 1, 1);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  }

  ellipse(item) {
    const ctx = this.ctx;
    ctx.fillStyle = rgba(item.colour);
    this.transformTo(item);
    ctx.beginPath();
    ctx.ellipse(0.5, 0.5, 0.5, 0.5, 0, 0, 2 * Math.PI);
    ctx.fill();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  }

  // The sprite multiplied by the item's colour, as the desktop's colour modulation does; white
  // (the usual case) is the sprite itself.
  tintedImage(name, colour) {
    const image = this.image(name);
    if (!image || (colour & 0xffffff) === 0xffffff) return image;
    const key = `${name}|${colour & 0xffffff}`;
    let tinted = this.tinted.get(key);
    if (!tinted) {
      tinted = document.createElement('canvas');
      tinted.width = image.width;
      tinted.height = image.height;
      const t = tinted.getContext('2d');
      t.drawImage(image, 0, 0);
      t.globalCompositeOperation = 'multiply';
      t.fillStyle = rgba((colour & 0xffffff) | 0xff000000);
      t.fillRect(0, 0, image.width, image.height);
      t.globalCompositeOperation = 'destination-in';
      t.drawImage(image, 0, 0);
      this.tinted.set(key, tinted);
    }
    return tinted;
  }

  sprite(item) {
    const image = this.tintedImage(item.name, item.colour);
    // A sprite that will not load is drawn as its plain colour, as on the desktop.
    if (!image) return this.quad(item);
    const ctx = this.ctx;
    ctx.globalAlpha = (item.colour >>> 24) / 255;
    const w = image.width, h = image.height;
    const mirrored = item.u1 < item.u0;
    const sx = Math.min(item.u0, item.u1) * w, sw = Math.abs(item.u1 - item.u0) * w;
    const sy = item.v0 * h, sh = (item.v1 - item.v0) * h;
    const box = mirrored ? null : this.upright(item);
    if (box) {
      if (box.width > 0 && box.height > 0 && sw > 0 && sh > 0)
        ctx.drawImage(image, sx, sy, sw, sh, box.left, box.top, box.width, box.height);
    } else if (sw > 0 && sh > 0) {
      this.transformTo(item);
      if (mirrored) ctx.transform(-1, 0, 0, 1, 1, 0);
      ctx.drawImage(image, sx, sy, sw, sh, 0, 0, 1, 1);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
    }
    ctx.globalAlpha = 1;
  }

  font(px, bold) {
    return `${bold ? 'bold ' : ''}${px}px "${FONT_FAMILY}"`;
  }

  // Ascent and descent of the face at `px`, as the font itself gives them.
  metrics(font) {
    let m = this.fontMetrics.get(font);
    if (!m) {
      const probe = this.ctx.measureText('Hg');
      m = { ascent: probe.fontBoundingBoxAscent, descent: probe.fontBoundingBoxDescent };
      this.fontMetrics.set(font, m);
    }
    return m;
  }

  // The line's box runs from its bottom-left along its baseline direction; the glyphs keep their
  // own width, held at the line's anchor, and the font's height fills the box, as on the desktop.
  text(item) {
    const px = Math.min(400, Math.round(item.size));
    if (px < 1 || !item.name) return;
    const ctx = this.ctx;
    const ax = item.x1 - item.x0, ay = item.y1 - item.y0;  // along the line
    const dx = item.x0 - item.x2, dy = item.y0 - item.y2;  // down the line
    const along = Math.hypot(ax, ay), down = Math.hypot(dx, dy);
    if (along <= 0 || down <= 0) return;
    ctx.font = this.font(px, item.bold);
    const { ascent, descent } = this.metrics(ctx.font);
    const drawn = ctx.measureText(item.name).width * (item.size / px);
    const start = item.anchor * (along - drawn);
    const yScale = down / (ascent + descent);
    const xScale = item.size / px;
    // Unit vectors along and down, scaled so one font pixel lands as the desktop draws it.
    ctx.setTransform((ax / along) * xScale, (ay / along) * xScale, (dx / down) * yScale, (dy / down) * yScale,
                     item.x2 + (ax / along) * start, item.y2 + (ay / along) * start);
    ctx.fillStyle = rgba(item.colour);
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(item.name, 0, ascent);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  }
}
