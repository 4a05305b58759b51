// The phone test: the built site in headless Chromium emulating a phone, played by touch through
// what the page draws. Each check is told as it passes or fails; the last line counts them.
//
//   node web/test/phone-test.mjs [--site build-web/site] [--shots build-web/shots]

import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { launchChromium, PHONE } from './browser.mjs';
import { serveSite } from './serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const { values: options } = parseArgs({
  options: {
    site: { type: 'string', default: join(root, 'build-web', 'site') },
    shots: { type: 'string', default: join(root, 'build-web', 'shots') },
    seed: { type: 'string', default: '3' },
  },
});
mkdirSync(options.shots, { recursive: true });

// Lightest first, so an enemy is likely to survive the blow and take its own turn.
const DAMAGE_CARDS = ['Bash', 'Poison Stab', 'Slash', 'Fireball', 'Whirlwind'];
const ENEMY_HEALTH = /^\d+\/\d+ HP$/;  // the player's own reads "10/10          HP"

const server = await serveSite(options.site);
const browser = await launchChromium();
const context = await browser.newContext(PHONE);
const page = await context.newPage();
const consoleErrors = [];
page.on('console', (message) => {
  if (message.type() === 'error') consoleErrors.push(message.text());
});
page.on('pageerror', (error) => consoleErrors.push(error.message));

let passed = 0, failed = 0;
async function check(name, body) {
  try {
    await body();
    passed++;
    console.log(`ok: ${name}`);
  } catch (error) {
    failed++;
    console.log(`FAILED: ${name}: ${error.message}`);
  }
}

// What the page draws as text, with where it stands in CSS pixels.
const texts = () => page.evaluate(() => globalThis.murkhollow?.texts() ?? []);
async function waitFor(what, test, seconds = 10) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const shown = await texts();
    const found = await test(shown);
    if (found) return found;
    if (Date.now() > until) throw new Error(`${what} did not show within ${seconds} s`);
    await page.waitForTimeout(100);
  }
}
const textNamed = (text) => (shown) => shown.find((t) => t.text === text);
const sprites = () => page.evaluate(() => globalThis.murkhollow?.sprites() ?? []);
// The first eight finished runs: a journal header line, then one run per line.
const RUNS_ITEM = 'murkhollow/records/runs-000000';
const SUMMARY_ITEM = 'murkhollow/records/summary.json';
const runsIn = (text) => (text ?? '').split('\n').slice(1).filter((line) => line).map((line) => JSON.parse(line));
const storedItem = (key) => page.evaluate((k) => localStorage.getItem(k), key);
async function tap(item) {
  await page.touchscreen.tap(item.x, item.y);
}
const enemyHealth = (shown) => shown.filter((t) => ENEMY_HEALTH.test(t.text)).map((t) => t.text).join(', ');

// Plays a damage card at the first enemy; returns what was shown before. The cards of the hand
// overlap: each one's name shows at its left end, which is where a player's finger goes.
async function playCardAtEnemy() {
  const shown = await texts();
  const card = DAMAGE_CARDS.map((name) => shown.find((t) => t.text === name)).find(Boolean);
  const health = (t) => Number(t.text.split('/')[0]);
  const enemy = shown.filter((t) => ENEMY_HEALTH.test(t.text)).sort((a, b) => health(b) - health(a))[0];
  if (!card || !enemy) throw new Error(`no damage card or no enemy to play on (${shown.map((t) => t.text).join(' | ')})`);
  await page.touchscreen.tap(card.left + 4, card.y);
  await page.waitForTimeout(200);
  await tap(enemy);
  return shown;
}

// When a blow cleared the floor, the will bar opens the map and a door deals the next one.
async function enemiesStanding() {
  const shown = await texts();
  if (shown.some((t) => ENEMY_HEALTH.test(t.text))) return;
  const goOn = shown.find((t) => t.text === 'Tap the will bar to go on');
  if (goOn) await tap(willBar(shown));
  await tap(await waitFor('a door', (now) => now.find((t) => t.text.startsWith('Difficulty:')), 10));
  await waitFor('the next floor\'s enemies', (now) => now.some((t) => ENEMY_HEALTH.test(t.text)), 20);
}

function willBar(shown) {
  const will = shown.find((t) => t.text === 'Will' || /^\d+\/\d+ +Will$/.test(t.text));
  if (!will) throw new Error('no will bar');
  return will;
}

const url = `${server.url}?seed=${options.seed}`;
let savedHealth = '';
let savedFloor = '';

await check('the title shows', async () => {
  await page.goto(url);
  await waitFor('Endless Mode', textNamed('Endless Mode'), 20);
  await page.screenshot({ path: join(options.shots, 'phone-title.png') });
});

await check('a tap closes the advert', async () => {
  const close = await waitFor('the advert', textNamed('Close'), 10);
  await page.screenshot({ path: join(options.shots, 'phone-advert.png') });
  await tap(close);
  await waitFor('the title without the advert', (shown) => !shown.some((t) => t.text === 'Close'), 5);
});

await check('the first touch unlocks the sound and a press is heard', async () => {
  const sound = await page.evaluate(() => ({
    state: globalThis.murkhollow.sound.context?.state, played: globalThis.murkhollow.sound.played,
  }));
  if (sound.state !== 'running') throw new Error(`the sound is ${sound.state ?? 'not started'} after a touch`);
  if (!(sound.played > 0)) throw new Error('the advert\'s Close was pressed without a sound');
});

await check('a tap on Endless Mode deals a floor', async () => {
  await tap(await waitFor('Endless Mode', textNamed('Endless Mode')));
  await waitFor('the enemies of a floor', (shown) => shown.some((t) => ENEMY_HEALTH.test(t.text)), 20);
});

await check('a card and an enemy tapped by touch change the enemy\'s health and the feed', async () => {
  await waitFor('the player\'s turn', textNamed('Your turn'), 10);
  const before = await playCardAtEnemy();
  const seen = new Set(before.map((t) => t.text));
  // A feed line is a sentence the screen did not show before ("Bash hits the Zombie ...").
  const feedLine = (t) => !seen.has(t.text) && /[a-z] [a-z]/i.test(t.text) && !ENEMY_HEALTH.test(t.text);
  await waitFor('a change of health and a feed line', (shown) =>
    enemyHealth(shown) !== enemyHealth(before) && shown.some(feedLine), 5);
  await page.screenshot({ path: join(options.shots, 'phone-fight.png') });
});

await check('a wait hands the turn to the enemies and back', async () => {
  await page.waitForTimeout(2000);  // the card's own 1.5 s
  await enemiesStanding();
  await waitFor('the player\'s turn', textNamed('Your turn'), 20);
  await tap(willBar(await texts()));
  await waitFor('the enemies\' turn', (shown) => shown.some((t) => t.text === 'Enemies\' turn'), 10);
  await waitFor('the player\'s turn again', textNamed('Your turn'), 20);
  await page.waitForTimeout(500);  // the turn's save is written
  const shown = await texts();
  savedHealth = enemyHealth(shown);
  savedFloor = shown.find((t) => t.text.startsWith('Floors Cleared'))?.text ?? '';
});

await check('a reload restores the run', async () => {
  await page.reload();
  const endless = await waitFor('the title', textNamed('Endless Mode'), 20);
  const close = (await texts()).find((t) => t.text === 'Close');
  if (close) await tap(close);
  await page.waitForTimeout(300);
  await tap((await texts()).find((t) => t.text === 'Endless Mode') ?? endless);
  await waitFor(`the saved enemies (${savedHealth})`, (shown) => enemyHealth(shown) === savedHealth, 20);
  const floor = (await texts()).find((t) => t.text.startsWith('Floors Cleared'))?.text ?? '';
  if (floor !== savedFloor) throw new Error(`floor reads "${floor}", was "${savedFloor}"`);
});

await check('a run abandoned by touch is a record that a reload keeps and the Records screen shows', async () => {
  const gear = (await sprites()).find((s) => s.text === 'HUD/Gear');
  if (!gear) throw new Error('no settings gear on the game screen');
  await tap(gear);
  await tap(await waitFor('the abandon button', textNamed('Abandon the run'), 5));
  await tap(await waitFor('the abandon button asking again', textNamed('Tap again to abandon the run'), 5));
  const stored = await waitFor('the record in the page\'s storage', async () => {
    const runs = runsIn(await storedItem(RUNS_ITEM));
    return runs.length > 0 && runs;
  }, 5);
  if (stored.length !== 1 || stored[0].ending !== 'abandon') throw new Error(`stored ${JSON.stringify(stored)}`);
  await page.reload();
  await waitFor('the title', textNamed('Endless Mode'), 20);
  const close = (await texts()).find((t) => t.text === 'Close');
  if (close) await tap(close);
  await page.waitForTimeout(300);
  await tap(await waitFor('the Records button', textNamed('Records'), 5));
  await waitFor('the run in the totals', textNamed('Runs: 1 (0 deaths, 1 abandoned)'), 10);
  // The row stands in columns: its floor and its ending on one line.
  await waitFor('the run\'s row', (shown) => {
    const ending = shown.find((t) => t.text === 'abandoned');
    return ending && shown.find((t) => /^Floor \d+$/.test(t.text) && Math.abs(t.y - ending.y) < 4);
  }, 5);
  await page.screenshot({ path: join(options.shots, 'phone-records.png') });
});

await check('a reload with the network cut still starts the game', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  await waitFor('the title, offline', textNamed('Endless Mode'), 20);
  await page.screenshot({ path: join(options.shots, 'phone-offline-title.png') });
  await context.setOffline(false);
});

await check('a still screen asks for no frames for a second, and a tap wakes it and takes effect', async () => {
  await page.goto(url);
  await waitFor('the title', textNamed('Tutorial'), 20);
  const close = await waitFor('the advert', textNamed('Close'), 10);
  await tap(close);
  await tap(await waitFor('the title without the advert', textNamed('Tutorial'), 5));
  await waitFor('the tutorial\'s opening screen', textNamed('Tap to begin.'), 10);  // a touch screen is told to tap
  await page.waitForTimeout(500);
  const frames = () => page.evaluate(() => globalThis.murkhollow.stats.frames);
  const before = await frames();
  await page.waitForTimeout(1000);
  const still = (await frames()) - before;
  if (still !== 0) throw new Error(`the still message asked for ${still} frames in a second`);
  const box = await page.evaluate(() => globalThis.murkhollow.canvas.getBoundingClientRect().toJSON());
  await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
  await waitFor('the first message', textNamed('Welcome to Murkhollow!'), 2);
  if ((await frames()) === before) throw new Error('the tap was taken without a frame');
});

await check('a phone held sideways asks to be turned upright; a tablet and a desktop window keep the column', async () => {
  const shown = (selector) => page.evaluate((sel) => {
    const element = document.querySelector(sel);
    const style = getComputedStyle(element);
    return style.display !== 'none' && style.visibility !== 'hidden';
  }, selector);
  const cases = [
    { what: 'a phone sideways', size: { width: 844, height: 390 }, asks: true },
    { what: 'a tablet sideways', size: { width: 1180, height: 820 }, asks: false },
    { what: 'the phone upright again', size: PHONE.viewport, asks: false },
  ];
  for (const c of cases) {
    await page.setViewportSize(c.size);
    await page.waitForTimeout(100);
    if ((await shown('#turn-upright')) !== c.asks || (await shown('#stage')) === c.asks)
      throw new Error(`${c.what}: the request to turn ${c.asks ? 'did not show' : 'showed'}`);
    if (c.asks) await page.screenshot({ path: join(options.shots, 'phone-sideways.png') });
  }
  // A desktop browser's window of the same shape: a mouse, so the column stays.
  const desktop = await browser.newContext({ viewport: { width: 844, height: 390 } });
  const window = await desktop.newPage();
  await window.goto(url);
  const asked = await window.evaluate(() => getComputedStyle(document.querySelector('#turn-upright')).display !== 'none');
  await desktop.close();
  if (asked) throw new Error('a desktop window asked to be turned');
});

await check('no console error', async () => {
  if (consoleErrors.length) throw new Error(consoleErrors.join(' / '));
});

// Last, as the report it checks is itself a console error.
await check('a damaged records value is reported in one line, kept aside, and the game starts', async () => {
  const damaged = (await storedItem(SUMMARY_ITEM)).slice(0, 40);
  await page.evaluate(([k, v]) => localStorage.setItem(k, v), [SUMMARY_ITEM, damaged]);
  consoleErrors.length = 0;
  await page.reload();
  await waitFor('the title', textNamed('Endless Mode'), 20);
  const reports = consoleErrors.filter((line) => line.includes('records summary in the page\'s storage'));
  if (reports.length !== 1 || !/is damaged \(.*\); kept it as murkhollow\/records\/summary\.json\.damaged-/.test(reports[0]))
    throw new Error(`reported: ${JSON.stringify(consoleErrors)}`);
  const kept = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('.damaged-'))
    .map((k) => localStorage.getItem(k)));
  if (!kept.includes(damaged)) throw new Error(`the damaged value was not kept (${kept.length} kept)`);
});

await browser.close();
await server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
