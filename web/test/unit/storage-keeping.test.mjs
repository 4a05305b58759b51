import assert from 'node:assert/strict';
import { test } from 'node:test';
import { StorageKeeping, whereTheyLive } from '../../js/storage-keeping.js';

// navigator.storage as a browser may have it: `persisted` as given, persist() counted.
function storage(persisted) {
  return {
    asked: 0,
    persisted: async () => persisted,
    async persist() {
      this.asked++;
      return false;
    },
  };
}

test('persistent storage is asked for once, after the first finished run', async () => {
  const given = storage(false);
  const keeping = new StorageKeeping(given);
  await keeping.askAfterFirstRun(0);
  assert.equal(given.asked, 0, 'not before a run has finished');
  await keeping.askAfterFirstRun(1);
  await keeping.askAfterFirstRun(2);
  assert.equal(given.asked, 1);
});

test('the Records screen says where the records live and whether they are kept', async () => {
  const cases = [
    { name: 'persistent', storage: storage(true), state: 'kept', says: /kept until you clear/ },
    { name: 'best effort', storage: storage(false), state: 'may be cleared', says: /may clear it.*save a backup/ },
    { name: 'no navigator.storage (WebKitGTK)', storage: undefined, state: 'unknown', says: /cannot say.*save a backup/ },
  ];
  for (const c of cases) {
    const state = await new StorageKeeping(c.storage).state();
    assert.equal(state, c.state, c.name);
    assert.match(whereTheyLive(state), /live in this browser/, c.name);
    assert.match(whereTheyLive(state), c.says, c.name);
  }
  await new StorageKeeping(undefined).askAfterFirstRun(3);  // nothing to ask, and no error
});
