// The phone test: the built site in each browser engine at a phone's size, played by touch through
// what the page draws. Each check is told as it passes or fails; each engine ends on its own count,
// after the things its driver cannot do.
//
//   node web/test/phone-test.mjs [--site build-web/site] [--shots build-web/shots] [--engines chromium,firefox,webkit]

import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { ENGINES, openEngine, PHONE } from './engines.mjs';
import { serveSite } from './serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const { values: options } = parseArgs({
  options: {
    site: { type: 'string', default: join(root, 'build-web', 'site') },
    shots: { type: 'string', default: join(root, 'build-web', 'shots') },
    seed: { type: 'string', default: '3' },
    engines: { type: 'string', default: ENGINES.join(',') },
  },
});
options.shots = resolve(options.shots);  // the drivers take whole paths only
mkdirSync(options.shots, { recursive: true });

// Lightest first, so an enemy is likely to survive the blow and take its own turn.
const DAMAGE_CARDS = ['Bash', 'Poison Stab', 'Slash', 'Fireball', 'Whirlwind'];
const ENEMY_HEALTH = /^\d+\/\d+ HP$/;  // the player's own reads "10/10          HP"
// The first eight finished runs: a journal header line, then one run per line.
const RUNS_ITEM = 'murkhollow/records/runs-000000';
const SUMMARY_ITEM = 'murkhollow/records/summary.json';
const runsIn = (text) => (text ?? '').split('\n').slice(1).filter((line) => line).map((line) => JSON.parse(line));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Where two backups differ, for a failure's message: the preference keys and records that changed.
function historyDifference(expected, actual) {
  const [a, b] = [JSON.parse(expected), JSON.parse(actual ?? 'null') ?? {}];
  const keysA = a.preferences?.keys ?? {}, keysB = b.preferences?.keys ?? {};
  const keys = [...new Set([...Object.keys(keysA), ...Object.keys(keysB)])]
    .filter((k) => JSON.stringify(keysA[k]) !== JSON.stringify(keysB[k]))
    .map((k) => `${k}: ${JSON.stringify(keysA[k])} -> ${JSON.stringify(keysB[k])}`);
  const records = JSON.stringify(a.records) === JSON.stringify(b.records) ? [] : ['the records'];
  return [...keys, ...records].join('; ').slice(0, 400) || 'no key differs';
}

// One engine's run of the scenario: its checks, counted. `backups` holds what each engine before
// it saved, so each restores the last one's.
async function playIn(engine, server, backups) {
  const shot = (name) => join(options.shots, `${engine.name}-${name}.png`);
  let page = await engine.newPage();
  // Null where the driver reads no console.
  const consoleErrors = () => page.consoleErrors;

  let passed = 0, failed = 0;
  async function check(name, body) {
    try {
      await body();
      passed++;
      console.log(`ok: ${engine.name}: ${name}`);
    } catch (error) {
      failed++;
      console.log(`FAILED: ${engine.name}: ${name}: ${error.message}`);
    }
  }

  // What the page draws as text, with where it stands in CSS pixels.
  const textsIn = (p) => p.evaluate(() => globalThis.murkhollow?.texts() ?? []);
  const texts = () => textsIn(page);
  // `probe()` again and again until `test` finds something in what it gives.
  async function waitUntil(what, probe, test, seconds) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      // A page between two documents (a reload under way) has nothing to say yet.
      const seen = await probe().catch(() => null);
      const found = seen !== null && (await test(seen));
      if (found) return found;
      if (Date.now() > until) throw new Error(`${what} did not show within ${seconds} s (${JSON.stringify(seen).slice(0, 300)})`);
      await sleep(100);
    }
  }
  const waitFor = (what, test, seconds = 10) => waitUntil(what, texts, test, seconds);
  // Taps what `target` finds until `test` holds: a tap that lands while a screen is still coming in
  // (a panel fading out, a slow machine's late frame) is not taken, and a player would tap again.
  async function tapUntil(what, target, test, seconds) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      const shown = await texts().catch(() => null);
      const found = shown !== null && test(shown);
      if (found) return found;
      const item = shown && target(shown);
      if (item) await tap(item);
      if (Date.now() > until) throw new Error(`${what} did not show within ${seconds} s (${JSON.stringify(shown).slice(0, 300)})`);
      await waitUntil(what, texts, (now) => test(now) || !target(now), 2).catch(() => null);
      await sleep(100);
    }
  }

  // The page's own controls (the backup, the other-tab notice), tapped where they stand.
  const shownControl = (p, id) => p.evaluate((name) => {
    const element = document.getElementById(name);
    if (!element || element.hidden || element.closest('[hidden]')) return null;
    const box = element.getBoundingClientRect();
    return box.width > 0 ? { x: box.x + box.width / 2, y: box.y + box.height / 2 } : null;
  }, id);
  async function tapControl(p, id) {
    const at = await waitUntil(`#${id}`, () => shownControl(p, id), (found) => found, 5);
    await p.tap(at.x, at.y);
  }
  const saidIn = (p, id) => p.evaluate((name) => document.getElementById(name).textContent, id);
  const historyIn = (p) => p.evaluate(() => globalThis.murkhollow?.readAnswer(globalThis.murkhollow.exports.mh_backup()) ?? null);
  const textNamed = (text) => (shown) => shown.find((t) => t.text === text);
  const sprites = () => page.evaluate(() => globalThis.murkhollow?.sprites() ?? []);
  // The page's history as its next start finds it, in its IndexedDB: `ask` is {get: key}, {put: [key,
  // text]}, {aside: true} (the texts kept aside as damaged) or {size: true} (items and characters).
  const database = (ask) => page.evaluate((q) => new Promise((resolve, reject) => {
    const open = indexedDB.open('murkhollow');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction('items', q.put ? 'readwrite' : 'readonly');
      const items = transaction.objectStore('items');
      const answer = (request, make) => (request.onsuccess = () => resolve(make(request.result)));
      transaction.oncomplete = () => open.result.close();
      if (q.get) answer(items.get(q.get), (value) => value ?? null);
      if (q.put) answer(items.put(q.put[1], q.put[0]), () => true);
      if (q.size) answer(items.getAll(), (all) => ({ items: all.length, chars: all.reduce((n, v) => n + v.length, 0) }));
      if (q.aside) {
        const keys = items.getAllKeys();
        answer(items.getAll(), (all) => all.filter((_, i) => keys.result[i].includes('.damaged-')));
      }
    };
  }), ask);
  const storedItem = (key) => database({ get: key });
  const tap = (item) => page.tap(item.x, item.y);
  const enemyHealth = (shown) => shown.filter((t) => ENEMY_HEALTH.test(t.text)).map((t) => t.text).join(', ');

  // Plays a damage card at the first enemy; returns what was shown before. The cards of the hand
  // overlap: each one's name shows at its left end, which is where a player's finger goes.
  async function playCardAtEnemy() {
    const shown = await texts();
    const card = DAMAGE_CARDS.map((name) => shown.find((t) => t.text === name)).find(Boolean);
    const health = (t) => Number(t.text.split('/')[0]);
    const enemy = shown.filter((t) => ENEMY_HEALTH.test(t.text)).sort((a, b) => health(b) - health(a))[0];
    if (!card || !enemy) throw new Error(`no damage card or no enemy to play on (${shown.map((t) => t.text).join(' | ')})`);
    await page.tap(card.left + 4, card.y);
    await sleep(200);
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

  // The title after a load in `p`, with its advert closed. The advert comes about a second after the
  // title (on a slow machine later), so a tap made before it shows could land on it: wait for it.
  async function title(p = page) {
    const shownIn = () => textsIn(p);
    await waitUntil('the title', shownIn, textNamed('Endless Mode'), 20);
    const close = await waitUntil('the title\'s advert', shownIn, textNamed('Close'), 10);
    await p.tap(close.x, close.y);
    return waitUntil('the title without its advert', shownIn,
                     (shown) => !shown.some((t) => t.text === 'Close') && textNamed('Endless Mode')(shown), 5);
  }

  const url = `${server.url}?seed=${options.seed}`;
  let savedHealth = '';
  let savedFloor = '';

  await check('the title shows', async () => {
    await page.goto(url);
    await waitFor('Endless Mode', textNamed('Endless Mode'), 20);
    await page.screenshot(shot('title'));
  });

  await check('a tap closes the advert', async () => {
    const close = await waitFor('the advert', textNamed('Close'), 10);
    await page.screenshot(shot('advert'));
    await tap(close);
    await waitFor('the title without the advert', (shown) => !shown.some((t) => t.text === 'Close'), 5);
  });

  await check('the first touch unlocks the sound and a press is heard', async () => {
    const sound = () => page.evaluate(() => ({
      state: globalThis.murkhollow.sound.context?.state, played: globalThis.murkhollow.sound.played,
      asked: globalThis.murkhollow.sound.asked,
    }));
    // Without a sound to start, the touch's start and its end each asked for it.
    if (!engine.soundStarts) await waitUntil('two asks for the sound', sound, (s) => s.asked >= 2, 2);
    else await waitUntil('the sound running and the Close heard', sound, (s) => s.state === 'running' && s.played > 0, 2);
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
    await page.screenshot(shot('fight'));
  });

  await check('a wait hands the turn to the enemies and back', async () => {
    await sleep(2000);  // the card's own 1.5 s
    await enemiesStanding();
    await waitFor('the player\'s turn', textNamed('Your turn'), 20);
    await tap(willBar(await texts()));
    await waitFor('the enemies\' turn', (shown) => shown.some((t) => t.text === 'Enemies\' turn'), 10);
    await waitFor('the player\'s turn again', textNamed('Your turn'), 20);
    await sleep(500);  // the turn's save is written
    const shown = await texts();
    savedHealth = enemyHealth(shown);
    savedFloor = shown.find((t) => t.text.startsWith('Floors Cleared'))?.text ?? '';
  });

  await check('a reload restores the run', async () => {
    await page.reload();
    await tap(await title());
    await waitFor(`the saved enemies (${savedHealth})`, (shown) => enemyHealth(shown) === savedHealth, 20);
    const floor = (await texts()).find((t) => t.text.startsWith('Floors Cleared'))?.text ?? '';
    if (floor !== savedFloor) throw new Error(`floor reads "${floor}", was "${savedFloor}"`);
  });

  await check('the service worker controls the reloaded page and both faces are loaded', async () => {
    const seen = await page.evaluate(() => ({
      controlled: navigator.serviceWorker?.controller != null,
      faces: [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.weight).sort(),
    }));
    if (!seen.controlled) throw new Error('no service worker controls the page');
    if (seen.faces.join() !== '400,700') throw new Error(`faces loaded: ${seen.faces.join(', ') || 'none'}`);
  });

  await check('the settings offer Vibration only where the browser can vibrate', async () => {
    const vibrates = await page.evaluate(() => typeof navigator.vibrate === 'function');
    const gear = (await sprites()).find((s) => s.text === 'HUD/Gear');
    if (!gear) throw new Error('no settings gear on the game screen');
    await tap(gear);
    await waitFor('the settings', textNamed('Abandon the run'), 5);
    const offered = (await texts()).some((t) => t.text.startsWith('Vibration'));
    await tap(await waitFor('the settings\' Close', textNamed('Close'), 5));
    await waitFor('the settings closed', (shown) => !shown.some((t) => t.text === 'Abandon the run'), 5);
    if (offered !== vibrates) throw new Error(`Vibration ${offered ? 'offered' : 'missing'}, navigator.vibrate ${vibrates ? 'there' : 'absent'}`);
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
    await title();
    await tap(await waitFor('the Records button', textNamed('Records'), 5));
    await waitFor('the run in the totals', textNamed('Runs: 1 (0 deaths, 1 abandoned)'), 10);
    // The row stands in columns: its floor and its ending on one line.
    await waitFor('the run\'s row', (shown) => {
      const ending = shown.find((t) => t.text === 'abandoned');
      return ending && shown.find((t) => /^Floor \d+$/.test(t.text) && Math.abs(t.y - ending.y) < 4);
    }, 5);
    await page.screenshot(shot('records'));
  });

  await check('the Records screen saves a backup as a file and says where the records live', async () => {
    await tapControl(page, 'backup-open');
    const where = await waitUntil('the backup dialog', () => saidIn(page, 'backup-where'), (text) => text, 5);
    if (!/live in this browser/.test(where)) throw new Error(`it says "${where}"`);
    // The file handed to the browser's download, as it is made.
    await page.evaluate(() => {
      const made = (globalThis.madeBackups = []);
      const real = URL.createObjectURL.bind(URL);
      URL.createObjectURL = (blob) => {
        made.push(blob);
        return real(blob);
      };
    });
    await tapControl(page, 'backup-save');
    const saved = await waitUntil('the backup file', () => page.evaluate(async () =>
      (globalThis.madeBackups.length ? globalThis.madeBackups[0].text() : null)), (text) => text, 5);
    const history = await historyIn(page);
    if (saved !== history) throw new Error('the file is not the history the game holds');
    const runs = JSON.parse(saved).records.runs;
    if (runs.length !== 1 || runs[0].ending !== 'abandon') throw new Error(`the file holds ${JSON.stringify(runs)}`);
    backups.push({ engine: engine.name, text: saved });
  });

  const previous = backups.length > 1 ? backups[backups.length - 2] : null;
  if (previous) {
    await check(`a backup saved in ${previous.engine} is restored after a yes, with the same records and run`, async () => {
      const file = join(options.shots, `${previous.engine}-backup.json`);
      const damaged = join(options.shots, `${previous.engine}-backup-cut.json`);
      writeFileSync(file, previous.text);
      writeFileSync(damaged, previous.text.slice(0, 80));
      const before = await historyIn(page);
      const says = (pattern) => waitUntil(`"${pattern.source}"`, () => saidIn(page, 'backup-said'), (text) => pattern.test(text), 5);
      await page.setFiles('#backup-file', damaged);
      await says(/^This file cannot be restored: it is not valid JSON.*Nothing was changed\.$/);
      await page.setFiles('#backup-file', file);
      await says(/^Replace this browser's 1 finished run\b.* with the backup's 1 finished run\b.*\?$/);
      if ((await historyIn(page)) !== before) throw new Error('the history changed before a yes');
      await tapControl(page, 'backup-no');
      await says(/^Nothing was changed\.$/);
      if ((await historyIn(page)) !== before) throw new Error('the history changed after a no');
      await page.setFiles('#backup-file', file);
      await says(/^Replace/);
      await page.evaluate(() => (globalThis.beforeRestore = true));
      await tapControl(page, 'backup-yes');
      await waitUntil('the game started again', () => page.evaluate(() => !globalThis.beforeRestore && globalThis.murkhollow !== undefined),
                      (started) => started, 20);
      const said = await waitUntil('the restore said', () => saidIn(page, 'message'), (text) => text, 5);
      if (said !== 'Your backup was restored.') throw new Error(`it says "${said}"`);
      if ((await historyIn(page)) !== previous.text) throw new Error(`the history is not ${previous.engine}'s`);
      const stored = runsIn(await storedItem(RUNS_ITEM));
      if (stored[0].seed !== JSON.parse(previous.text).records.runs[0].seed) throw new Error('the stored run is not the backup\'s');
      await title();
      await tap(await waitFor('the Records button', textNamed('Records'), 5));
      await waitFor('the restored run in the totals', textNamed('Runs: 1 (0 deaths, 1 abandoned)'), 5);
    });
  }

  await check('a reload with the network cut still starts the game', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    server.setOffline(true);
    await page.reload();
    await waitFor('the title, offline', textNamed('Endless Mode'), 20);
    await page.screenshot(shot('offline-title'));
    server.setOffline(false);
  });

  await check('a still screen asks for no frames for a second, and a tap wakes it and takes effect', async () => {
    await page.goto(url);
    await waitFor('the title', textNamed('Tutorial'), 20);
    const close = await waitFor('the advert', textNamed('Close'), 10);
    await tap(close);
    await waitFor('the title without the advert', (shown) => !shown.some((t) => t.text === 'Close'), 5);
    // A touch screen is told to tap; WebKitGTK's driver touches as a mouse, and is told of Enter too.
    await tapUntil('the tutorial\'s opening screen', textNamed('Tutorial'),
                   (shown) => shown.find((t) => t.text === 'Tap to begin.' || t.text === 'Tap or press Enter to begin.'), 10);
    const frames = () => page.evaluate(() => globalThis.murkhollow.stats.frames);
    // Come to rest first (what the tap started, the browser's own late layout), then stay there.
    let before = await frames();
    for (const until = Date.now() + 5000; Date.now() < until;) {
      await sleep(300);
      const now = await frames();
      if (now === before) break;
      before = now;
    }
    await sleep(1000);
    const still = (await frames()) - before;
    if (still !== 0) throw new Error(`the still message asked for ${still} frames in a second`);
    const box = await page.evaluate(() => globalThis.murkhollow.canvas.getBoundingClientRect().toJSON());
    await page.tap(box.left + box.width / 2, box.top + box.height / 2);
    await waitFor('the first message', textNamed('Welcome to Murkhollow!'), 5);
    if ((await frames()) === before) throw new Error('the tap was taken without a frame');
  });

  if (engine.coarsePointer) {
    await check('a phone held sideways asks to be turned upright; a tablet and a desktop window keep the column', async () => {
      const shownIn = (p, selector) => p.evaluate((sel) => {
        const style = getComputedStyle(document.querySelector(sel));
        return style.display !== 'none' && style.visibility !== 'hidden';
      }, selector);
      const cases = [
        { what: 'a phone sideways', size: { width: 844, height: 390 }, asks: true },
        { what: 'a tablet sideways', size: { width: 1180, height: 820 }, asks: false },
        { what: 'the phone upright again', size: { width: PHONE.width, height: PHONE.height }, asks: false },
      ];
      for (const c of cases) {
        await page.setViewport(c.size);
        await sleep(100);
        if ((await shownIn(page, '#turn-upright')) !== c.asks || (await shownIn(page, '#stage')) === c.asks)
          throw new Error(`${c.what}: the request to turn ${c.asks ? 'did not show' : 'showed'}`);
        if (c.asks) await page.screenshot(shot('sideways'));
      }
      if (!engine.finePointerPages) return;
      // A desktop browser's window of the same shape: a mouse, so the column stays.
      const window = await engine.newPage({ touch: false });
      try {
        await window.setViewport({ width: 844, height: 390 }, 1);
        await window.goto(`${url}&desktop`);
        if (await shownIn(window, '#turn-upright')) throw new Error('a desktop window asked to be turned');
      } finally {
        await window.close().catch(() => {});
      }
    });
  }

  await check('a second tab says the game is open in another; "Play here" takes over and the first stops and says so, both ways, nothing lost', async () => {
    const second = await engine.newPage();
    try {
      const noticeIn = (p, text) => waitUntil(`"${text}"`, () => shownControl(p, 'tab-play-here').then(
        (shown) => (shown ? saidIn(p, 'tab-said') : null)), (said) => said === text, 10);
      const history = await historyIn(page);
      await second.goto(url);
      await noticeIn(second, 'Murkhollow is open in another tab.');
      if ((await historyIn(second)) !== null) throw new Error('the second tab started a game of its own');
      await tapControl(second, 'tab-play-here');
      await noticeIn(page, 'Murkhollow is now open in another tab.');
      const endless = await title(second);
      if ((await historyIn(second)) !== history) throw new Error('the second tab does not have the first one\'s history');
      // The second tab plays a run; the first, taking over again, has it.
      await second.tap(endless.x, endless.y);
      await waitUntil('the game in the second tab', () => textsIn(second), (shown) => shown.some((t) => /Will$/.test(t.text)), 20);
      await tapControl(page, 'tab-play-here');
      await noticeIn(second, 'Murkhollow is now open in another tab.');
      // What the second tab held when it stopped (its run in play moves on with the clock until then).
      const played = await historyIn(second);
      if (!JSON.parse(played).preferences.keys.BETA_SaveData) throw new Error('no saved run in the second tab');
      await waitFor('the title in the first tab again', textNamed('Endless Mode'), 20);
      const taken = await historyIn(page);
      if (taken !== played) throw new Error(`the first tab does not have the run the second played (${historyDifference(played, taken)})`);
    } finally {
      await second.close().catch(() => {});
    }
  });

  await check('a new build\'s worker waiting is offered on the title, and a tap updates the page to it', async () => {
    await waitFor('the title', textNamed('Endless Mode'), 20);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const next = 'murkhollow-0000000000000next';
    server.rewrite('/sw.js', (text) => text.replace(/murkhollow-[0-9a-f]{16}/, next));
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => true));
    const offer = await waitUntil('the offer', () => shownControl(page, 'update').then((shown) => shown && saidIn(page, 'update')),
                                  (said) => said, 20);
    if (offer !== 'A new version is ready: tap to update') throw new Error(`the offer reads "${offer}"`);
    await page.evaluate(() => (globalThis.oldBuild = true));
    await tapControl(page, 'update');
    await waitUntil('a reload', () => page.evaluate(() => globalThis.oldBuild ?? false), (old) => !old, 20);
    await waitUntil('the new build\'s cache alone', () => page.evaluate(() => caches.keys()), (keys) => keys.join() === next, 20);
    await waitFor('the title from the new build', textNamed('Endless Mode'), 20);
    if (await shownControl(page, 'update')) throw new Error('the offer still stands after the update');
  });

  await check('a history of 20,000 runs, past localStorage\'s 5 MB, is restored through the page and a reload keeps it', async () => {
    const own = backups.find((b) => b.engine === engine.name);
    if (!own) throw new Error('no backup of this engine\'s to grow');
    const backup = JSON.parse(own.text);
    const run = backup.records.runs[0];
    backup.records.runs = Array.from({ length: 20000 }, (_, i) => ({ ...run, seed: i + 1, floor: i % 40 }));
    const file = join(options.shots, `${engine.name}-backup-20000.json`);
    writeFileSync(file, JSON.stringify(backup));
    await title();
    await tap(await waitFor('the Records button', textNamed('Records'), 5));
    await tapControl(page, 'backup-open');
    await page.setFiles('#backup-file', file);
    await waitUntil('the question', () => saidIn(page, 'backup-said'), (text) => / with the backup's 20000 finished runs\b/.test(text), 60);
    await page.evaluate(() => (globalThis.beforeRestore = true));
    await tapControl(page, 'backup-yes');
    await waitUntil('the game started again', () => page.evaluate(() => !globalThis.beforeRestore && globalThis.murkhollow !== undefined),
                    (started) => started, 60);
    const said = await waitUntil('the restore said', () => saidIn(page, 'message'), (text) => text, 10);
    if (said !== 'Your backup was restored.') throw new Error(`it says "${said}"`);
    for (const when of ['after the restore', 'after a reload']) {
      if (when === 'after a reload') await page.reload();
      await title();
      await tap(await waitFor('the Records button', textNamed('Records'), 5));
      await waitFor(`the 20,000 runs in the totals ${when}`, (shown) => shown.find((t) => /^Runs: 20,?000 /.test(t.text)), 60);
    }
    const stored = await database({ size: true });
    if (stored.chars < 5e6) throw new Error(`the database holds ${stored.chars} characters`);
    const local = await page.evaluate(() => Object.values(localStorage).reduce((n, v) => n + v.length, 0));
    if (local > 1e5) throw new Error(`localStorage holds ${local} characters`);
    const newest = runsIn(await storedItem(`murkhollow/records/runs-${String(19999 / 8 | 0).padStart(6, '0')}`)).at(-1);
    if (newest?.seed !== 20000) throw new Error(`the last runs item ends on ${JSON.stringify(newest)}`);
  });

  if (consoleErrors() !== null) {
    await check('no console error', async () => {
      if (consoleErrors().length) throw new Error(consoleErrors().join(' / '));
    });
  }

  // Last, as the report it checks is itself a console error.
  await check('a damaged records value is reported in one line, kept aside, and the game starts', async () => {
    const damaged = (await storedItem(SUMMARY_ITEM)).slice(0, 40);
    await database({ put: [SUMMARY_ITEM, damaged] });
    page.consoleErrors?.splice(0);
    await page.reload();
    await waitFor('the title', textNamed('Endless Mode'), 20);
    if (consoleErrors() !== null) {
      const reports = consoleErrors().filter((line) => line.includes('records summary in the page\'s storage'));
      if (reports.length !== 1 || !/is damaged \(.*\); kept it as murkhollow\/records\/summary\.json\.damaged-/.test(reports[0]))
        throw new Error(`reported: ${JSON.stringify(consoleErrors())}`);
    }
    const kept = await database({ aside: true });
    if (!kept.includes(damaged)) throw new Error(`the damaged value was not kept (${kept.length} kept)`);
  });

  await page.close().catch(() => {});
  server.rewrite('/sw.js', null);
  return { passed, failed };
}

const server = await serveSite(options.site);
const backups = [];
let anyFailed = false;
for (const name of options.engines.split(',')) {
  let engine = null, counts;
  try {
    engine = await openEngine(name);
    counts = await playIn(engine, server, backups);
  } catch (error) {
    console.log(`FAILED: ${name}: the scenario did not run: ${error.message}`);
    counts = { passed: 0, failed: 1 };
  }
  await engine?.close();
  for (const limit of engine?.limits ?? []) console.log(`not tested in ${name}: ${limit}`);
  console.log(`${name}: ${counts.passed} passed, ${counts.failed} failed`);
  anyFailed ||= counts.failed > 0;
}
await server.close();
process.exit(anyFailed ? 1 : 0);
