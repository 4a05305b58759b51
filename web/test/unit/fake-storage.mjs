// A browser's storage for the page's units: localStorage as a map with a quota, and an IndexedDB
// with one database of one object store whose write transactions commit only when the test lets
// them (`held`), one at a time, whole or not at all. `killed()` is what a restart would find: the
// committed items only.

export class FakeLocalStorage {
  constructor(items = {}, quota = Infinity) {
    this.items = new Map(Object.entries(items));
    this.quota = quota;
  }
  get length() {
    return this.items.size;
  }
  key(i) {
    return [...this.items.keys()][i] ?? null;
  }
  getItem(key) {
    return this.items.has(key) ? this.items.get(key) : null;
  }
  setItem(key, value) {
    let size = String(value).length;
    for (const [k, v] of this.items) if (k !== key) size += v.length;
    if (size > this.quota) throw Object.assign(new Error('full'), { name: 'QuotaExceededError' });
    this.items.set(key, String(value));
  }
  removeItem(key) {
    this.items.delete(key);
  }
  snapshot() {
    return Object.fromEntries(this.items);
  }
}

const later = (f) => setTimeout(f, 0);

function request(result) {
  const r = { result: undefined, error: null, onsuccess: null, onerror: null };
  later(() => {
    r.result = result();
    r.onsuccess?.();
  });
  return r;
}

export class FakeIndexedDB {
  // `items` the committed key -> value; `refuseOpen` names the error open() fails with.
  constructor({ items = {}, refuseOpen = null } = {}) {
    this.items = new Map(Object.entries(items));
    this.exists = Object.keys(items).length > 0;
    this.refuseOpen = refuseOpen;
    this.held = false;        // write transactions wait for commitNext()
    this.refuseNext = 0;      // that many next write transactions abort with QuotaExceededError
    this.waiting = [];        // held write transactions, oldest first
    this.commits = [];        // each committed write transaction's writes, as [key, value|null]
    this.options = [];        // the options each write transaction was opened with
  }

  open() {
    const r = { result: null, error: null, onsuccess: null, onerror: null, onupgradeneeded: null };
    later(() => {
      if (this.refuseOpen) {
        r.error = Object.assign(new Error('refused'), { name: this.refuseOpen });
        r.onerror?.();
        return;
      }
      r.result = this.connection();
      if (!this.exists) r.onupgradeneeded?.();
      this.exists = true;
      r.onsuccess?.();
    });
    return r;
  }

  connection() {
    return {
      close: () => {},
      createObjectStore: () => {},
      transaction: (store, mode, options) => this.transaction(mode, options),
    };
  }

  transaction(mode, options) {
    const writes = [];
    const tx = { oncomplete: null, onerror: null, onabort: null, error: null };
    const snapshot = new Map(this.items);
    tx.objectStore = () => ({
      put: (value, key) => writes.push([key, value]),
      delete: (key) => writes.push([key, null]),
      getAllKeys: () => request(() => [...snapshot.keys()].sort()),
      getAll: () => request(() => [...snapshot.keys()].sort().map((k) => snapshot.get(k))),
    });
    if (mode !== 'readwrite') {
      later(() => later(() => tx.oncomplete?.()));
      return tx;
    }
    this.options.push(options);
    const finish = () => {
      if (this.refuseNext > 0) {
        this.refuseNext--;
        tx.error = Object.assign(new Error('quota'), { name: 'QuotaExceededError' });
        tx.onerror?.();
        tx.onabort?.();
        return;
      }
      for (const [key, value] of writes) {
        if (value === null) this.items.delete(key);
        else this.items.set(key, value);
      }
      this.commits.push(writes);
      tx.oncomplete?.();
    };
    // The writes are made in the same turn; the commit comes after it.
    later(() => (this.held ? this.waiting.push(finish) : finish()));
    return tx;
  }

  // Lets the oldest held write transaction commit (or fail); false when none waits.
  commitNext() {
    const finish = this.waiting.shift();
    if (!finish) return false;
    finish();
    return true;
  }

  killed() {
    return new FakeIndexedDB({ items: Object.fromEntries(this.items) });
  }
}

export const turn = () => new Promise((resolve) => setTimeout(resolve, 0));

// Until `test()` holds, letting timers and promises run; fails after `turns` turns.
export async function until(test, turns = 200) {
  for (let i = 0; i < turns; i++) {
    if (test()) return;
    await turn();
  }
  throw new Error('never came');
}
