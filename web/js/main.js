// The page: loads the module, the assets and the fonts, owns the frame loop, hands the module the
// frame time, the pointers and the keys, and paints what it draws.

import { RecordsBackup, sayIfRestored } from './backup.js';
import { pageImports } from './page-imports.js';
import { PageStorage } from './page-storage.js';
import { FrameScheduler } from './frame-scheduler.js';
import { FONT_FAMILY, Painter, readDrawList } from './painter.js';
import { PageSound } from './sound.js';
import { StorageKeeping } from './storage-keeping.js';
import { TabLock } from './tab-lock.js';
import { prefersLargeText } from './text-size.js';
import { NewVersion } from './update.js';
import { MemoryTree, Wasi } from './wasi.js';

// The canvas draws with the WOFF2 faces; the module measures with the .ttf files, the same faces
// without outlines (the build makes both from one cut and checks they give the same advances).
const FACES = { regular: 'fonts/DejaVuSans.woff2', bold: 'fonts/DejaVuSans-Bold.woff2' };
const FONTS = { regular: 'fonts/DejaVuSans.ttf', bold: 'fonts/DejaVuSans-Bold.ttf' };

async function fetchBytes(path) {
  const response = await fetch(path);
  if (!response.ok) throw new Error(`${path}: ${response.status} ${response.statusText}`);
  return new Uint8Array(await response.arrayBuffer());
}

// The assets travel as one file: {"scenes/Title.json": "text", ...}.
async function fetchAssets() {
  const response = await fetch('assets.json');
  if (!response.ok) throw new Error(`assets.json: ${response.status} ${response.statusText}`);
  const encoder = new TextEncoder();
  const files = {};
  for (const [path, text] of Object.entries(await response.json())) files[`assets/${path}`] = encoder.encode(text);
  return files;
}

async function loadFaces(regular, bold) {
  const faces = [
    new FontFace(FONT_FAMILY, regular, { weight: '400' }),
    new FontFace(FONT_FAMILY, bold, { weight: '700' }),
  ];
  for (const face of faces) document.fonts.add(await face.load());
}

// Which key the game knows this as ("1", "Q", "Space", "Escape", "Return"), or null.
function keyName(event) {
  if (event.key === ' ') return 'Space';
  if (event.key === 'Enter') return 'Return';
  if (event.key === 'Escape') return 'Escape';
  if (event.key === 'ArrowLeft') return 'Left';
  if (event.key === 'ArrowRight') return 'Right';
  if (event.key.length === 1) return event.key.toUpperCase();
  return null;
}

class Game {
  constructor(instance, wasi, canvas, sound, storage) {
    this.exports = instance.exports;
    this.storage = storage;
    this.wasi = wasi;
    this.canvas = canvas;
    this.sound = sound;
    this.images = new Map();
    this.painter = new Painter(canvas, (name) => this.image(name));
    this.list = null;
    this.last = null;
    this.sized = false;
    this.scheduler = new FrameScheduler((now) => this.tick(now));
    this.stopped = false;     // another tab took over: no more frames, input or writes
    this.keeping = new StorageKeeping(navigator.storage);
    this.backup = new RecordsBackup(this, this.keeping, storage);
    this.newVersion = new NewVersion();
    this.stats = { frames: 0, painted: 0, buzzes: 0, firstFrameAt: null, frameMs: [] };
    this.wakeLock = null;    // the screen kept on while a fight waits
    this.wakeAsked = false;
  }

  writeText(text) {
    const bytes = new TextEncoder().encode(text);
    const at = this.exports.mh_text_buffer(bytes.length);
    new Uint8Array(this.exports.memory.buffer, at, bytes.length).set(bytes);
    return bytes.length;
  }

  words(address, count) {
    return new Uint32Array(this.exports.memory.buffer, address, count);
  }

  // A string the module hands out as two words, its address and size.
  readAnswer(header) {
    if (!header) return '';
    const [address, size] = this.words(header, 2);
    return new TextDecoder().decode(new Uint8Array(this.exports.memory.buffer, address, size));
  }

  // Another tab plays now: what changed is written, and this tab does nothing more. Resolves once
  // the writes are stored, so the other tab reads all of them.
  stop() {
    this.exports.mh_flush();
    this.stopped = true;
    this.scheduler.stop();
    this.wakeLock?.release().catch(() => {});
    this.wakeLock = null;
    return this.storage.settled();
  }

  image(name) {
    if (this.images.has(name)) return this.images.get(name);
    let canvas = null;
    const header = this.exports.mh_sprite(this.writeText(name));
    if (header) {
      const [width, height, pixels] = this.words(header, 3);
      canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const data = new Uint8ClampedArray(this.exports.memory.buffer, pixels, width * height * 4);
      canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(data), width, height), 0, 0);
    }
    this.images.set(name, canvas);
    return canvas;
  }

  clip(name) {
    const header = this.exports.mh_sound(this.writeText(name));
    if (!header) return null;
    const [rate, count, samples] = this.words(header, 3);
    return { rate, samples: new Float32Array(this.exports.memory.buffer, samples, count).slice() };
  }

  // The canvas covers the safe area in CSS pixels and holds a pixel for every device pixel. (The
  // observer's device-pixel box is not used: under a browser's phone emulation it reports CSS pixels.)
  resize() {
    const box = this.canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(box.width * ratio)), height = Math.max(1, Math.round(box.height * ratio));
    if (width === this.canvas.width && height === this.canvas.height && this.sized) return;
    this.sized = true;
    this.canvas.width = width;
    this.canvas.height = height;
    this.exports.mh_resize(width, height);
  }

  // Pointer positions in canvas pixels.
  at(event) {
    const box = this.canvas.getBoundingClientRect();
    return [(event.clientX - box.left) * (this.canvas.width / box.width),
            (event.clientY - box.top) * (this.canvas.height / box.height)];
  }

  wake() {
    this.scheduler.wake();
  }

  listen() {
    const c = this.canvas;
    const pressed = new Set();
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'pointerleave', 'contextrestored'])
      c.addEventListener(type, () => this.wake());
    for (const type of ['keydown', 'resize', 'storage']) window.addEventListener(type, () => this.wake());
    c.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (this.stopped) return;
      this.sound.unlock();
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      c.setPointerCapture?.(e.pointerId);
      pressed.add(e.pointerId);
      this.exports.mh_pointer_down(e.pointerId, ...this.at(e));
    });
    c.addEventListener('pointermove', (e) => {
      if (this.stopped) return;
      // A mouse hovers; a finger or a pen only counts while it touches.
      if (e.pointerType !== 'mouse' && !pressed.has(e.pointerId)) return;
      this.exports.mh_pointer_move(e.pointerId, ...this.at(e));
    });
    c.addEventListener('pointerup', (e) => {
      if (this.stopped) return;
      this.sound.unlock();
      if (!pressed.delete(e.pointerId)) return;
      this.exports.mh_pointer_up(e.pointerId, ...this.at(e), e.pointerType === 'mouse' ? 0 : 1);
    });
    c.addEventListener('pointercancel', (e) => {
      if (this.stopped) return;
      pressed.delete(e.pointerId);
      this.exports.mh_pointer_cancel(e.pointerId);
    });
    // A mouse that leaves the canvas leaves the game (a point off every screen says so).
    c.addEventListener('pointerleave', (e) => {
      if (this.stopped) return;
      if (e.pointerType === 'mouse' && !pressed.has(e.pointerId)) this.exports.mh_pointer_move(e.pointerId, -1, -1);
    });
    c.addEventListener('contextmenu', (e) => e.preventDefault());
    // A canvas whose picture the browser dropped (memory pressure, a lost GPU) is painted whole again.
    c.addEventListener('contextrestored', () => this.exports.mh_resize(c.width, c.height));
    this.backup.listen();
    window.addEventListener('keydown', (e) => {
      if (this.stopped) return;
      if (e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;
      const name = keyName(e);
      if (!name) return;
      this.sound.unlock();
      if (this.exports.mh_key(this.writeText(name))) e.preventDefault();
    });
    // A rotation, a browser bar that comes or goes, a zoom that changes the pixel ratio.
    globalThis.ResizeObserver &&
      new ResizeObserver(() => {
        this.resize();
        this.wake();
      }).observe(c);
    window.addEventListener('resize', () => this.resize());
    // A tab brought back starts its clock again, so the pause is not one long frame; hidden, it has no music.
    document.addEventListener('visibilitychange', () => {
      this.sound.setHidden(document.hidden);
      this.last = null;
      this.wake();
    });
  }

  // One frame; answers the seconds until the next is due.
  tick(now) {
    const started = performance.now();
    const seconds = this.last === null ? 1 / 60 : (now - this.last) / 1000;
    this.last = now;
    // The picture is painted only when the module says it changed.
    if (this.exports.mh_frame(seconds)) {
      const [address, size] = this.words(this.exports.mh_draw_list(), 2);
      this.list = readDrawList(this.exports.memory, address, size);
      this.painter.paint(this.list);
      this.stats.painted++;
      if (this.stats.firstFrameAt === null) this.stats.firstFrameAt = performance.now();
      const scene = this.readAnswer(this.exports.mh_scene());
      this.backup.screenShown(scene);
      this.newVersion.screenShown(scene);
      this.keeping.askAfterFirstRun(this.exports.mh_finished_runs());
    }
    this.feel();
    this.stats.frames++;
    this.stats.frameMs.push(performance.now() - started);
    if (this.stats.frameMs.length > 600) this.stats.frameMs.shift();
    return this.exports.mh_idle_seconds();
  }

  // A hit or a death buzzes the phone; the screen is kept on while a fight waits for the player
  // and let go on the title (the Screen Wake Lock, where the browser has it).
  feel() {
    const buzz = this.exports.mh_vibration();
    if (buzz > 0 && navigator.vibrate) {
      navigator.vibrate(buzz);
      this.stats.buzzes++;
    }
    const awake = this.exports.mh_keep_awake() === 1 && document.visibilityState === 'visible';
    if (awake && !this.wakeLock && !this.wakeAsked && navigator.wakeLock) {
      this.wakeAsked = true;
      navigator.wakeLock.request('screen')
        .then((lock) => {
          this.wakeLock = lock;
          lock.addEventListener('release', () => { this.wakeLock = null; });
        })
        .catch(() => {})
        .finally(() => { this.wakeAsked = false; });
    } else if (!awake && this.wakeLock) {
      this.wakeLock.release().catch(() => {});
      this.wakeLock = null;
    }
  }

  // What the player sees written, and where, in CSS pixels from the page's top-left: for the
  // phone test, which taps what it reads as a player would.
  texts() {
    return this.placed(3);
  }

  // The sprites drawn, by name ("HUD/Gear"), placed as texts() places the text.
  sprites() {
    return this.placed(2);
  }

  placed(kind) {
    if (!this.list) return [];
    const box = this.canvas.getBoundingClientRect();
    const css = box.width / this.canvas.width;
    return this.list.items
      .filter((item) => item.kind === kind)
      .map((item) => {
        const xs = [item.x0, item.x1, item.x2], ys = [item.y0, item.y1, item.y2];
        return {
          text: item.name,
          x: box.left + ((item.x1 + item.x2) / 2) * css,
          y: box.top + ((item.y0 + item.y2) / 2) * css,
          left: box.left + Math.min(...xs) * css,
          right: box.left + Math.max(...xs) * css,
          top: box.top + Math.min(...ys) * css,
          bottom: box.top + Math.max(...ys) * css,
        };
      });
  }
}

// This tab does not hold the game: it says so and offers to play here, which starts afresh from
// what the other tab wrote.
function otherTabPlays(lock, said) {
  document.getElementById('tab-said').textContent = said;
  document.getElementById('tab-notice').hidden = false;
  document.getElementById('tab-play-here').onclick = async () => {
    document.getElementById('tab-play-here').disabled = true;
    await lock.askToPlay();
    location.reload();
  };
}

function fail(error) {
  console.error(`murkhollow: ${error.message ?? error}`);
  const message = document.getElementById('message');
  message.textContent = `Murkhollow could not start: ${error.message ?? error}`;
  message.hidden = false;
}

async function start() {
  const registered = 'serviceWorker' in navigator
    ? navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`murkhollow: no offline copy (${e.message})`))
    : Promise.resolve(null);
  const lock = new TabLock();
  let game = null;
  let storage = null;
  let handedOver = false;
  const lost = async () => {
    handedOver = true;
    await (game ? game.stop() : storage?.settled());
    otherTabPlays(lock, 'Murkhollow is now open in another tab.');
  };
  if (!(await lock.take(lost))) {
    otherTabPlays(lock, 'Murkhollow is open in another tab.');
    return;
  }
  lock.whenAsked(lost);

  const opening = PageStorage.open();
  const [wasm, assets, regular, bold, drawnRegular, drawnBold] = await Promise.all([
    fetchBytes('murkhollow.wasm'), fetchAssets(), fetchBytes(FONTS.regular), fetchBytes(FONTS.bold),
    fetchBytes(FACES.regular), fetchBytes(FACES.bold), opening,
  ]);
  storage = await opening;
  await loadFaces(drawnRegular, drawnBold);
  const module = await WebAssembly.compile(wasm);
  const tree = new MemoryTree({ ...assets, [FONTS.regular]: regular, [FONTS.bold]: bold });
  const wasi = new Wasi({
    tree,
    log: (stream, line) => (stream === 2 ? console.error(line) : console.log(line)),
  });
  const sound = new PageSound((name) => game.clip(name));
  const instance = await WebAssembly.instantiate(module, {
    wasi_snapshot_preview1: wasi.imports(module),
    page: pageImports({ module: () => instance.exports, sound, storage }),
  });
  wasi.bind(instance);
  instance.exports._initialize?.();
  if (handedOver) return;  // asked to hand over while loading: nothing was read or written
  const canvas = document.getElementById('screen');
  game = new Game(instance, wasi, canvas, sound, storage);
  // ?seed=N replays a run exactly (the phone test uses it); otherwise every run is new.
  const asked = Number.parseInt(new URLSearchParams(location.search).get('seed') ?? '', 10);
  const seed = Number.isFinite(asked) && asked >= 0 ? asked : Math.floor(Math.random() * 2 ** 32);
  if (!instance.exports.mh_init(seed)) throw new Error('the game did not start (see above)');
  // A phone set to reduce motion gets reduced motion at the first start; the settings change it.
  if (globalThis.matchMedia?.('(prefers-reduced-motion: reduce)').matches) instance.exports.mh_prefer_reduced_motion();
  // So does one set to larger text get large text.
  if (prefersLargeText(document, getComputedStyle)) instance.exports.mh_prefer_large_text();
  // Only a device that can vibrate is offered the Vibration button.
  if (typeof navigator.vibrate === 'function') instance.exports.mh_device_vibrates();
  game.listen();
  game.resize();
  globalThis.murkhollow = game;
  sayIfRestored((text) => {
    const message = document.getElementById('message');
    message.textContent = text;
    message.hidden = false;
    setTimeout(() => (message.hidden = true), 4000);
  });
  registered.then((registration) => registration && game.newVersion.watch(registration));
  game.wake();
}

start().catch(fail);
