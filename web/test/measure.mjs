// Measures the web build (figures for docs/performance.md, not a test):
//   - the sizes of the module, the fonts, the whole site and a first visit, raw and gzipped,
//   - the first frame after a load from the service worker's cache (ms from navigation start),
//   - the page's work per frame (the module's frame plus painting, mean and worst) on the title and
//     in a fight, in Chromium on a phone at 1x and at 4x CPU slowdown,
//   - on screens where the player does nothing (the title, a fight waiting for the player, the
//     settings over it, the tutorial's opening screen): the module's frames a second and the main
//     thread's busy milliseconds a second, beside an empty page that only runs requestAnimationFrame.
//
//   node web/test/measure.mjs [--site build-web/site] [--seconds 5]

import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import { launchChromium, PHONE } from './browser.mjs';
import { serveSite } from './serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const { values: options } = parseArgs({
  options: {
    site: { type: 'string', default: join(root, 'build-web', 'site') },
    seconds: { type: 'string', default: '5' },
  },
});
const seconds = Number(options.seconds);

// Raw and gzip -9 bytes of the site's files under `dir` (all of them when `dir` is the site), but
// for the folders named in `leaving`.
function sizes(dir, leaving = []) {
  let raw = 0, gzipped = 0;
  const walk = (path) => {
    if (statSync(path).isDirectory())
      return readdirSync(path).filter((name) => !leaving.includes(name)).forEach((name) => walk(join(path, name)));
    const bytes = readFileSync(path);
    raw += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
  };
  walk(dir);
  return `${(raw / 1000).toFixed(0)} kB, ${(gzipped / 1000).toFixed(0)} kB gzipped`;
}
console.log(`module: ${sizes(join(options.site, 'murkhollow.wasm'))}`);
console.log(`fonts: ${sizes(join(options.site, 'fonts'))}`);
console.log(`site: ${sizes(options.site)}`);
// The install dialog's screenshots are fetched only when a browser offers to install.
console.log(`a first visit (the site without its screenshots): ${sizes(options.site, ['screenshots'])}`);

const server = await serveSite(options.site);
const browser = await launchChromium();
let context = await browser.newContext(PHONE);
let page = await context.newPage();
let cdp = await context.newCDPSession(page);
const texts = () => page.evaluate(() => globalThis.murkhollow?.texts() ?? []);
async function waitForText(text) {
  for (let i = 0; i < 300; i++) {
    const found = (await texts()).find((t) => t.text === text);
    if (found) return found;
    await page.waitForTimeout(100);
  }
  throw new Error(`"${text}" never showed`);
}

// The first visit installs the service worker and fills its cache; the reload is served from it.
await page.goto(`${server.url}?seed=3`);
await waitForText('Endless Mode');
await page.evaluate(() => navigator.serviceWorker.ready);
const firsts = [];
for (let i = 0; i < 5; i++) {
  await page.reload();
  await waitForText('Endless Mode');
  firsts.push(await page.evaluate(() => globalThis.murkhollow.stats.firstFrameAt));
}
const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
console.log(`first frame, cached load (${controlled ? 'served by the service worker' : 'NOT from the service worker'}): ` +
            `${firsts.map((t) => t.toFixed(0)).join(', ')} ms; best ${Math.min(...firsts).toFixed(0)} ms`);

async function frames(what) {
  await page.evaluate(() => {
    globalThis.murkhollow.stats.frameMs.length = 0;
  });
  await page.waitForTimeout(seconds * 1000);
  const ms = await page.evaluate(() => globalThis.murkhollow.stats.frameMs.slice());
  const mean = ms.reduce((a, b) => a + b, 0) / ms.length;
  const over = ms.filter((t) => t > 16).length;
  console.log(`  ${what}: ${ms.length} frames, mean ${mean.toFixed(2)} ms, worst ${Math.max(...ms).toFixed(2)} ms, ${over} over 16 ms`);
}

for (const rate of [1, 4]) {
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  console.log(`CPU ${rate}x:`);
  await page.reload();
  await waitForText('Endless Mode');
  await frames('title');
  const close = (await texts()).find((t) => t.text === 'Close');
  if (close) await page.touchscreen.tap(close.x, close.y);
  await page.waitForTimeout(300);
  const endless = await waitForText('Endless Mode');
  await page.touchscreen.tap(endless.x, endless.y);
  await page.waitForTimeout(3000);
  // A fight: a card played at an enemy while the frames are timed.
  const timed = frames('fight, a card played');
  await page.waitForTimeout(500);
  const shown = await texts();
  const card = shown.find((t) => ['Slash', 'Bash', 'Fireball', 'Poison Stab', 'Whirlwind'].includes(t.text));
  const enemy = shown.find((t) => /^\d+\/\d+ HP$/.test(t.text));
  if (card && enemy) {
    await page.touchscreen.tap(card.x, card.y);
    await page.waitForTimeout(200);
    await page.touchscreen.tap(enemy.x, enemy.y);
  }
  await timed;
}

// The processor time of the browser, all its processes (this script's children, from Linux's
// /proc), in seconds: what the page costs beyond its main thread, the compositor and the
// raster threads among it.
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
function browserSeconds() {
  const parents = new Map();
  const ticks = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      // The command name may hold spaces; the fields after its closing parenthesis do not.
      const fields = readFileSync(`/proc/${name}/stat`, 'utf8').split(') ')[1].split(' ');
      parents.set(Number(name), Number(fields[1]));
      ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  for (const [pid, count] of ticks) {
    for (let p = parents.get(pid); p > 1; p = parents.get(p) ?? 0) {
      if (p !== process.pid) continue;
      total += count;
      break;
    }
  }
  return total / ticksPerSecond;
}

// The main thread's busy time, from the browser's own count of its tasks.
async function busySeconds() {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}
async function idle(what) {
  await page.waitForTimeout(1000);  // what the last tap started has settled
  const frames0 = await page.evaluate(() => globalThis.murkhollow.stats.frames);
  const busy0 = await busySeconds();
  const cpu0 = browserSeconds();
  await page.waitForTimeout(seconds * 1000);
  const frames = (await page.evaluate(() => globalThis.murkhollow.stats.frames)) - frames0;
  const busy = (await busySeconds()) - busy0;
  const cpu = browserSeconds() - cpu0;
  console.log(`  ${what}: ${(frames / seconds).toFixed(1)} frames a second, main thread busy ` +
              `${((busy * 1000) / seconds).toFixed(1)} ms a second, the whole browser ` +
              `${((cpu * 1000) / seconds).toFixed(0)} ms a second`);
}
async function titleWithoutAdvert() {
  await page.goto(`${server.url}?seed=3`);
  await waitForText('Endless Mode');
  const close = await waitForText('Close');
  await page.touchscreen.tap(close.x, close.y);
  await page.waitForTimeout(300);
}

await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
await cdp.send('Performance.enable');
console.log('nothing done, CPU 1x:');
await titleWithoutAdvert();
await idle('title');
const endless = await waitForText('Endless Mode');
await page.touchscreen.tap(endless.x, endless.y);
await waitForText('Your turn');
await idle('fight waiting for the player');
const gear = (await page.evaluate(() => globalThis.murkhollow.sprites())).find((s) => s.text === 'HUD/Gear');
await page.touchscreen.tap(gear.x, gear.y);
await waitForText('Abandon the run');
await idle('settings over the fight');
await titleWithoutAdvert();
const tutorial = await waitForText('Tutorial');
await page.touchscreen.tap(tutorial.x, tutorial.y);
await waitForText('Tap to begin.');  // a touch screen is told to tap
await idle("still screen (the tutorial's opening)");

// The same count for a page with nothing but a requestAnimationFrame loop, in the same browser.
await page.goto(`${server.url}manifest.webmanifest`);
await page.setContent('<!doctype html><title>empty</title>');
await page.evaluate(() => {
  const stats = { frames: 0 };
  globalThis.murkhollow = { stats };
  const frame = () => {
    stats.frames++;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
});
await idle('an empty page running only requestAnimationFrame');

// The records at 20,000 runs (a history past localStorage's few megabytes), put in by the module as
// "Restore a backup" does: the start's read of the page's storage and the first frame, beside the
// same with no history, and what a run's end writes.
async function cachedStarts(what) {
  const reads = [], firsts = [];
  for (let i = 0; i < 3; i++) {
    await page.reload();
    await waitForText('Endless Mode');
    const seen = await page.evaluate(() => ({ read: globalThis.murkhollow.storage.readMs, first: globalThis.murkhollow.stats.firstFrameAt }));
    reads.push(seen.read);
    firsts.push(seen.first);
  }
  console.log(`  ${what}: storage read ${Math.min(...reads).toFixed(0)} ms, first frame ${Math.min(...firsts).toFixed(0)} ms (best of 3)`);
}
const run = {
  endedAt: '2026-12-24T18:05:42', ending: 'abandon', floor: 12, killedBy: '', level: 4, coins: 31,
  cardsPlayed: { Slash: 20, Bash: 9, 'Poison Stab': 4 }, enemiesKilled: { Slime: 6, Zombie: 3 }, turns: 80,
  playSeconds: 612.5, secondsToFloor10: 480.25, seed: 1, daily: '', easyMode: false, gameSpeed: 1,
};
console.log('the records on the page, CPU 1x:');
await page.goto(`${server.url}?seed=3`);
await waitForText('Endless Mode');
await cachedStarts('no finished runs');
const backup = JSON.parse(await page.evaluate(() => globalThis.murkhollow.readAnswer(globalThis.murkhollow.exports.mh_backup())));
backup.records.runs = Array.from({ length: 20000 }, (_, i) => ({ ...run, seed: i + 1 }));
const restored = await page.evaluate(async (text) => {
  const game = globalThis.murkhollow;
  const check = JSON.parse(game.readAnswer(game.exports.mh_backup_check(game.writeText(text))));
  return check.error ?? (game.exports.mh_backup_restore() === 1 && (await game.storage.settled()));
}, JSON.stringify(backup));
if (restored !== true) throw new Error(`the 20,000 runs were not stored: ${restored}`);
await page.reload();
await waitForText('Endless Mode');
await page.evaluate(() => globalThis.murkhollow.storage.settled());  // the conversion, stored
const held = await page.evaluate(() => {
  const storage = globalThis.murkhollow.storage;
  let chars = 0;
  for (const key of storage.history.keys()) if (!key.startsWith('murkhollow/records.json')) chars += storage.history.get(key).length;
  return { items: storage.history.size, chars, local: Object.values(localStorage).reduce((n, v) => n + v.length, 0) };
});
console.log(`  20,000 runs: ${held.items} items in IndexedDB, ${(held.chars / 1e6).toFixed(1)} M characters of records ` +
            `(besides the backup's own copy), ${held.local} characters in localStorage`);
await cachedStarts('20,000 finished runs');
// A run's end: the characters handed to the storage from the abandon's tap until it is stored.
await page.evaluate(() => {
  const storage = globalThis.murkhollow.storage;
  const real = storage.setItem.bind(storage);
  globalThis.written = 0;
  storage.setItem = (key, value) => {
    globalThis.written += key.length + value.length;
    return real(key, value);
  };
});
const close = (await texts()).find((t) => t.text === 'Close');
if (close) await page.touchscreen.tap(close.x, close.y);
await page.waitForTimeout(300);
const tapText = async (text) => {
  const found = await waitForText(text);
  await page.touchscreen.tap(found.x, found.y);
};
await tapText('Endless Mode');
await waitForText('Your turn');
const gearAt = (await page.evaluate(() => globalThis.murkhollow.sprites())).find((s) => s.text === 'HUD/Gear');
await page.touchscreen.tap(gearAt.x, gearAt.y);
await tapText('Abandon the run');
await page.evaluate(() => (globalThis.written = 0));
await tapText('Tap again to abandon the run');
while ((await page.evaluate(() => globalThis.murkhollow.exports.mh_finished_runs())) < 20001) await page.waitForTimeout(100);
const ended = await page.evaluate(async () => ((await globalThis.murkhollow.storage.settled()) ? globalThis.written : -1));
console.log(`  a run's end at 20,000 runs: ${ended} characters written (the runs item, the summary, the run in play, ` +
            'their last good copies, and the preferences)');

// A phone that asks for reduced motion starts the game with it, in a browsing context of its own
// (a fresh store): the banner holds still, the torches flicker.
context = await browser.newContext({ ...PHONE, reducedMotion: 'reduce' });
page = await context.newPage();
cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');
await titleWithoutAdvert();
await idle('title, the phone asking for reduced motion');

await browser.close();
await server.close();
