// The page's storage as the module sees it: items read and written at once, by key. The history
// (every item under "murkhollow/records") lives in IndexedDB, whose room grows with the site's
// quota instead of localStorage's few megabytes; the rest (the preferences and the saved run) stays
// in localStorage. Everything is read into memory before the module starts, so its reads need no
// waiting, and every write goes through to the database in order:
//
// - the writes of one turn of the page (one frame of the module) commit as one transaction, and
//   the next transaction starts only when the last one is complete, so what is stored after a kill
//   is always the writes up to some point, never a later one without an earlier one;
// - a localStorage write waits behind every database write made before it: the saved run that
//   follows a finished run is stored only once the run is. (A later database write may land before
//   an earlier localStorage one; the records ahead of the saved run is a state the game takes.)
// - a transaction the browser refuses (its quota) is kept and tried again at the next write; until
//   it goes through every write is refused, so nothing written after it can be stored before it.
//
// Without IndexedDB (or where the browser refuses to open it, as some private modes do) everything
// stays in localStorage as before, and the Records screen says so. Old records in localStorage are
// moved into the database at the first start with it: stored there first, removed after.

const DATABASE = 'murkhollow';
const VERSION = 1;
const STORE = 'items';
const HISTORY = 'murkhollow/records';

export const isHistory = (key) => key.startsWith(HISTORY);

// "20261224-180542", as the module names the copies it keeps aside.
function stamp(now = new Date()) {
  const two = (n) => String(n).padStart(2, '0');
  return `${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-` +
         `${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}`;
}

// localStorage, or null where the browser has it switched off (the game then starts afresh each time).
export function pageLocalStorage() {
  try {
    const storage = globalThis.localStorage;
    storage.getItem('murkhollow/probe');
    return storage;
  } catch {
    return null;
  }
}

const done = (request) => new Promise((resolve, reject) => {
  request.onsuccess = () => resolve(request.result);
  request.onerror = () => reject(request.error);
});

const committed = (transaction) => new Promise((resolve, reject) => {
  transaction.oncomplete = () => resolve();
  transaction.onerror = () => reject(transaction.error);
  transaction.onabort = () => reject(transaction.error ?? new Error('the transaction was aborted'));
});

function openDatabase(indexedDB) {
  const request = indexedDB.open(DATABASE, VERSION);
  request.onupgradeneeded = () => request.result.createObjectStore(STORE);
  return done(request);
}

function localKeys(local) {
  const keys = [];
  for (let i = 0; i < local.length; i++) keys.push(local.key(i));
  return keys;
}

// Writes waiting for their turn: puts (a text) and removes (null) by key, last one wins.
class Batch {
  constructor() {
    this.database = new Map();
    this.local = new Map();
  }
  get empty() {
    return this.database.size === 0 && this.local.size === 0;
  }
}

export class Refused extends Error {}

export class PageStorage {
  // Opens the database and reads the history into memory; `log` takes the one-line reports.
  // `readMs` says how long that took.
  static async open(options) {
    const started = performance.now();
    const storage = await PageStorage.read(options);
    storage.readMs = performance.now() - started;
    return storage;
  }

  static async read({ indexedDB = globalThis.indexedDB, local = pageLocalStorage(), log = console.error } = {}) {
    const storage = new PageStorage(local, log);
    const fallBack = (why) => {
      storage.fellBack = why;
      log(`murkhollow: ${why}; the records are kept in localStorage, which holds a few thousand runs`);
      return storage;
    };
    if (!indexedDB) return fallBack('this browser has no IndexedDB');
    try {
      storage.database = await openDatabase(indexedDB);
      await storage.readHistory();
    } catch (error) {
      storage.database?.close();
      storage.database = null;
      storage.history.clear();
      return fallBack(`the browser refused its IndexedDB (${error?.name ?? error})`);
    }
    if (local) await storage.moveOldHistory();
    return storage;
  }

  constructor(local, log) {
    this.local = local;
    this.log = log;
    this.database = null;
    this.fellBack = null;        // why the history is in localStorage, or null
    this.history = new Map();    // every history item, as the module last wrote it
    this.open = new Batch();     // this turn's writes
    this.flight = null;          // the batch being stored
    this.held = null;            // a batch the browser refused, tried again at the next write
    this.scheduled = false;      // a pump is due at the end of this turn
    this.pumping = false;
    this.waiting = [];           // settled() calls to answer
    this.refusalReported = false;
    this.readMs = 0;
  }

  // 'database' or 'localStorage': where the history is kept.
  get kind() {
    return this.database ? 'database' : 'localStorage';
  }

  getItem(key) {
    if (!this.database) return this.local?.getItem(key) ?? null;
    if (isHistory(key)) return this.history.get(key) ?? null;
    for (const batch of [this.open, this.flight, this.held]) {
      if (batch?.local.has(key)) return batch.local.get(key);
    }
    return this.local?.getItem(key) ?? null;
  }

  // Throws when the storage refuses (full, switched off, or a refused write not yet stored).
  setItem(key, value) {
    this.change(key, String(value));
  }

  removeItem(key) {
    this.change(key, null);
  }

  // Resolves true once every write accepted so far is stored, false while the browser refuses one.
  settled() {
    if (!this.flight && this.open.empty && !this.held) return Promise.resolve(true);
    if (this.held && !this.pumping) return Promise.resolve(false);
    return new Promise((resolve) => this.waiting.push(resolve));
  }

  change(key, value) {
    if (!this.database) {
      this.writeLocal(key, value);
      return;
    }
    if (this.held) {
      this.pump();
      throw new Refused('an earlier write is not stored yet');
    }
    if (isHistory(key)) {
      if (value === null) this.history.delete(key);
      else this.history.set(key, value);
      this.open.database.set(key, value);
      this.schedule();
    } else if (!this.flight && this.open.empty) {
      // Nothing is waiting ahead of it: written now, and a refusal is told now.
      this.writeLocal(key, value);
    } else {
      this.open.local.set(key, value);
    }
  }

  // The rest of this turn's writes join the same transaction.
  schedule() {
    if (this.scheduled) return;
    this.scheduled = true;
    queueMicrotask(() => {
      this.scheduled = false;
      this.pump();
    });
  }

  async pump() {
    if (this.pumping) return;
    this.pumping = true;
    for (;;) {
      const batch = this.held ?? (this.open.empty ? null : this.open);
      if (!batch) break;
      if (batch === this.open) this.open = new Batch();
      this.flight = batch;
      try {
        await this.store(batch);
        // Taken only now: while a refused batch is tried again, writes are still refused.
        this.held = null;
        this.refusalReported = false;
      } catch (error) {
        this.held = batch;
        this.flight = null;
        if (!this.refusalReported)
          this.log(`murkhollow: the browser refused to store the records (${error?.name ?? error}); they are kept in this tab and tried again`);
        this.refusalReported = true;
        break;
      }
      this.flight = null;
    }
    this.pumping = false;
    const stored = !this.held;
    for (const resolve of this.waiting.splice(0)) resolve(stored);
  }

  // The batch's database writes, durably, then its localStorage writes; what went through is
  // taken off the batch, so a retry does only the rest.
  async store(batch) {
    if (batch.database.size > 0) {
      const transaction = this.database.transaction(STORE, 'readwrite', { durability: 'strict' });
      const items = transaction.objectStore(STORE);
      for (const [key, value] of batch.database) {
        if (value === null) items.delete(key);
        else items.put(value, key);
      }
      await committed(transaction);
      batch.database.clear();
    }
    for (const [key, value] of batch.local) {
      this.writeLocal(key, value);
      batch.local.delete(key);
    }
  }

  writeLocal(key, value) {
    if (!this.local) throw new Refused('no storage');
    if (value === null) this.local.removeItem(key);
    else this.local.setItem(key, value);
  }

  async readHistory() {
    const transaction = this.database.transaction(STORE, 'readonly');
    const finished = committed(transaction);
    const items = transaction.objectStore(STORE);
    const [keys, values] = await Promise.all([done(items.getAllKeys()), done(items.getAll())]);
    await finished;
    const damaged = [];
    keys.forEach((key, i) => {
      if (typeof values[i] === 'string') this.history.set(key, values[i]);
      else damaged.push([key, values[i]]);
    });
    if (damaged.length === 0) return;
    // Not text: not the game's. Kept aside where the game never writes, and the key left free.
    const aside = `.damaged-${stamp()}`;
    const batch = new Batch();
    for (const [key, value] of damaged) {
      batch.database.set(`${key}${aside}`, value);
      batch.database.set(key, null);
    }
    await this.store(batch);
    this.log(`murkhollow: ${damaged.length} records item(s) in the page's IndexedDB are not text ` +
             `(${damaged.map(([key]) => key).join(', ')}); kept them aside as NAME${aside}`);
  }

  // Records the page kept in localStorage before it had the database: stored in the database in
  // one transaction, and only then removed from localStorage, so a close in between loses nothing
  // (the next start finds them in both, the same, and only removes them).
  async moveOldHistory() {
    const old = localKeys(this.local).filter(isHistory).map((key) => [key, this.local.getItem(key)]);
    if (old.length === 0) return;
    const batch = new Batch();
    if (this.history.size === 0) {
      for (const [key, value] of old) batch.database.set(key, value);
    } else if (old.some(([key, value]) => this.history.get(key) !== value)) {
      // Another history, written on a start the database was refused: kept beside this one.
      const aside = `.from-localStorage-${stamp()}`;
      for (const [key, value] of old) batch.database.set(`${key}${aside}`, value);
      this.log(`murkhollow: localStorage held other records than the page's IndexedDB (written while it was ` +
               `refused); kept them aside as NAME${aside}, and the database's records are the ones played on`);
    }
    const moving = [...batch.database];
    try {
      await this.store(batch);
    } catch (error) {
      this.log(`murkhollow: cannot move the records into the page's IndexedDB (${error?.name ?? error}); ` +
               'they stay in localStorage and are moved at the next start');
      this.database.close();
      this.database = null;
      this.history.clear();
      this.fellBack = 'the records could not be moved into its IndexedDB';
      return;
    }
    for (const [key, value] of moving) this.history.set(key, value);
    for (const [key] of old) this.local.removeItem(key);
  }
}
