import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PageStorage } from '../../js/page-storage.js';
import { RecordsBackup } from '../../js/backup.js';
import { FakeIndexedDB, FakeLocalStorage, turn, until } from './fake-storage.mjs';

const RUNS = 'murkhollow/records/runs-000000';
const SUMMARY = 'murkhollow/records/summary.json';
const IN_PLAY = 'murkhollow/records/in-play.json';
const PREFS = 'murkhollow/preferences.json';

// A page that kept its records in localStorage: two runs, their summary and last good copies, the
// run in play, the preferences with the saved run.
const OLD_PAGE = {
  [RUNS]: '{"murkhollow-records-journal": 1}\n{"seed": 1}\n{"seed": 2}\n',
  [SUMMARY]: '{"entries": 2}',
  [`${SUMMARY}.last-good`]: '{"entries": 1}',
  [IN_PLAY]: '{"follows": 2}',
  [PREFS]: '{"BETA_SaveData": "floor 3"}',
};
const HISTORY_KEYS = Object.keys(OLD_PAGE).filter((k) => k !== PREFS);

function opened({ db = new FakeIndexedDB(), local = new FakeLocalStorage(), ...given } = {}) {
  const indexedDB = 'indexedDB' in given ? given.indexedDB : db;
  const said = [];
  return PageStorage.open({ indexedDB, local, log: (line) => said.push(line) }).then((storage) => ({ storage, db, local, said }));
}

test('old records in localStorage move into the database, and leave localStorage only once they are stored there', async () => {
  const db = new FakeIndexedDB();
  db.held = true;
  const local = new FakeLocalStorage(OLD_PAGE);
  const opening = opened({ db, local });
  await until(() => db.waiting.length === 1);
  // A close here, with the move not yet committed: localStorage still has everything.
  assert.deepEqual(local.snapshot(), OLD_PAGE);
  assert.deepEqual(db.killed().items, new Map());
  db.commitNext();
  const { storage, said } = await opening;
  assert.equal(storage.kind, 'database');
  assert.deepEqual(local.snapshot(), { [PREFS]: OLD_PAGE[PREFS] }, 'only the preferences stay in localStorage');
  for (const key of HISTORY_KEYS) {
    assert.equal(db.items.get(key), OLD_PAGE[key], key);
    assert.equal(storage.getItem(key), OLD_PAGE[key], key);
  }
  assert.equal(storage.getItem(PREFS), OLD_PAGE[PREFS]);
  assert.deepEqual(said, []);
});

test('a second start after a move cut short takes each state right', async () => {
  const moved = Object.fromEntries(HISTORY_KEYS.map((k) => [k, OLD_PAGE[k]]));
  const cases = [
    // The move committed, the close came before localStorage was cleared: the same items twice.
    { what: 'the same items in both', db: moved, local: OLD_PAGE, reports: 0, aside: 0 },
    // A start where the database was refused played on in localStorage: that history is kept aside.
    { what: 'another history in localStorage', db: moved, local: { [RUNS]: '{"murkhollow-records-journal": 1}\n{"seed": 9}\n', [PREFS]: '{}' },
      reports: 1, aside: 1 },
  ];
  for (const c of cases) {
    const { storage, db, local, said } = await opened({ db: new FakeIndexedDB({ items: c.db }), local: new FakeLocalStorage(c.local) });
    assert.equal(said.length, c.reports, `${c.what}: ${said}`);
    for (const key of HISTORY_KEYS) assert.equal(storage.getItem(key), OLD_PAGE[key], `${c.what}: ${key}`);
    assert.equal([...local.items.keys()].filter((k) => k.startsWith('murkhollow/records')).length, 0, c.what);
    const aside = [...db.items.keys()].filter((k) => k.includes('.from-localStorage-'));
    assert.equal(aside.length, c.aside, c.what);
    if (c.aside) {
      assert.equal(db.items.get(aside[0]), c.local[RUNS]);
      assert.match(said[0], new RegExp(`kept them aside as NAME\\.from-localStorage-\\d{8}-\\d{6}`));
    }
  }
});

test('a kill at any moment finds the saved run never ahead of the finished run it follows', async () => {
  // Runs end one after another, each frame as the module flushes them: the run's entry, the run
  // in play and the summary, then the saved run that follows it.
  const { storage, db, local } = await opened();
  db.held = true;
  const frame = (n) => {
    storage.setItem(RUNS, `runs ${n}`);
    storage.setItem(IN_PLAY, `in play after ${n}`);
    storage.setItem(SUMMARY, `summary of ${n}`);
    storage.setItem(PREFS, `saved run after ${n}`);
  };
  const kills = [];
  const kill = () => kills.push({ db: db.killed().items, local: local.snapshot() });
  for (let n = 1; n <= 3; n++) {
    frame(n);
    kill();
    assert.equal(storage.getItem(PREFS), `saved run after ${n}`, 'the module reads what it wrote');
    await until(() => db.waiting.length > 0);
    kill();
    if (n === 2) continue;  // frame 3 comes before frame 2's commit: they are stored in order
    while (db.commitNext()) kill();
  }
  for (let turns = 0; (db.waiting.length || storage.flight) && turns < 100; turns++) {
    db.commitNext();
    kill();
    await turn();
  }
  assert.equal(await storage.settled(), true);
  kill();
  for (const [i, state] of kills.entries()) {
    const runs = Number((state.db.get(RUNS) ?? 'runs 0').split(' ')[1]);
    const saved = Number((state.local[PREFS] ?? 'saved run after 0').split(' ').pop());
    assert.ok(saved <= runs, `kill ${i}: the saved run follows ${saved} runs, ${runs} stored`);
    assert.equal(state.db.get(SUMMARY) ?? 'summary of 0', `summary of ${runs}`, `kill ${i}: the summary commits with the runs`);
  }
  assert.deepEqual(kills.at(-1), { db: new Map([[IN_PLAY, 'in play after 3'], [RUNS, 'runs 3'], [SUMMARY, 'summary of 3']]),
                                   local: { [PREFS]: 'saved run after 3' } });
  assert.ok(db.commits.every((writes) => writes.length <= 6), 'one frame\'s writes go in one transaction');
  assert.ok(db.options.every((o) => o?.durability === 'strict'));
});

test('a write the browser refuses holds every later write back until it is stored', async () => {
  const { storage, db, local, said } = await opened();
  db.refuseNext = 1;
  storage.setItem(RUNS, 'runs 1');
  storage.setItem(PREFS, 'saved run after 1');
  assert.equal(await storage.settled(), false);
  assert.equal(said.length, 1);
  assert.match(said[0], /refused to store the records \(QuotaExceededError\)/);
  assert.equal(local.getItem(PREFS), null, 'the saved run is not stored past its run');
  assert.equal(storage.getItem(RUNS), 'runs 1', 'what was taken is kept in the tab');
  // The module's next flush is refused (it keeps its run and tries again), and starts the retry.
  assert.throws(() => storage.setItem(RUNS, 'runs 2'));
  assert.throws(() => storage.setItem(PREFS, 'saved run after 2'));
  assert.equal(await storage.settled(), true);
  assert.equal(db.items.get(RUNS), 'runs 1');
  assert.equal(local.getItem(PREFS), 'saved run after 1');
  storage.setItem(RUNS, 'runs 2');
  assert.equal(await storage.settled(), true);
  assert.equal(db.items.get(RUNS), 'runs 2');
  assert.equal(said.length, 1, 'one line for the refusal');
});

test('without IndexedDB, or with one the browser refuses, the history stays in localStorage and the Records screen says so', async () => {
  const cases = [
    { what: 'no IndexedDB', indexedDB: undefined, says: /this browser has no IndexedDB; the records are kept in localStorage/ },
    { what: 'open refused (a private mode)', indexedDB: new FakeIndexedDB({ refuseOpen: 'InvalidStateError' }),
      says: /refused its IndexedDB \(InvalidStateError\); the records are kept in localStorage/ },
  ];
  for (const c of cases) {
    const local = new FakeLocalStorage(OLD_PAGE);
    const { storage, said } = await opened({ indexedDB: c.indexedDB, local });
    assert.equal(storage.kind, 'localStorage', c.what);
    assert.equal(said.length, 1, c.what);
    assert.match(said[0], c.says, c.what);
    assert.equal(storage.getItem(RUNS), OLD_PAGE[RUNS], c.what);
    storage.setItem(RUNS, 'runs 3');
    assert.equal(local.getItem(RUNS), 'runs 3', `${c.what}: written at once`);
    local.quota = 0;
    assert.throws(() => storage.setItem(SUMMARY, 'x'), /full/, `${c.what}: a full localStorage refuses`);

    const elements = new Map();
    const doc = { getElementById: (id) => (elements.has(id) ? elements.get(id) : elements.set(id, { hidden: true }).get(id)) };
    const backup = new RecordsBackup({}, { state: async () => 'kept' }, storage, doc);
    await backup.screenShown('Records');
    assert.equal(elements.get('records-small-storage').hidden, false, c.what);
    await backup.screenShown('Title');
    assert.equal(elements.get('records-small-storage').hidden, true, c.what);
  }
  const { storage } = await opened();
  const elements = new Map();
  const doc = { getElementById: (id) => (elements.has(id) ? elements.get(id) : elements.set(id, { hidden: true }).get(id)) };
  await new RecordsBackup({}, { state: async () => 'kept' }, storage, doc).screenShown('Records');
  assert.equal(elements.get('records-small-storage').hidden, true, 'with the database, no line');
});

test('a database value that is not text is reported in one line, kept aside, and its key left free', async () => {
  const { storage, db, said } = await opened({ db: new FakeIndexedDB({ items: { [SUMMARY]: { not: 'text' }, [RUNS]: OLD_PAGE[RUNS] } }) });
  assert.equal(said.length, 1);
  assert.match(said[0], /1 records item\(s\) .* not text \(murkhollow\/records\/summary\.json\); kept them aside as NAME\.damaged-/);
  assert.equal(storage.getItem(SUMMARY), null);
  assert.equal(storage.getItem(RUNS), OLD_PAGE[RUNS]);
  const aside = [...db.items.keys()].find((k) => k.startsWith(`${SUMMARY}.damaged-`));
  assert.deepEqual(db.items.get(aside), { not: 'text' });
  assert.equal(db.items.has(SUMMARY), false);
});
