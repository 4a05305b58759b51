import assert from 'node:assert/strict';
import { test } from 'node:test';
import { TabLock } from '../../js/tab-lock.js';
import { turn, until } from './fake-storage.mjs';

// navigator.locks for tabs of one browser: one holder of a name, `ifAvailable` answered at once.
class FakeLocks {
  constructor() {
    this.holder = null;
  }
  async request(name, options, callback) {
    if (this.holder) {
      if (options.ifAvailable) return callback(null);
      throw new Error('only ifAvailable is played here');
    }
    const lock = { name };
    this.holder = lock;
    try {
      return await callback(lock);
    } finally {
      this.holder = null;
    }
  }
}

// BroadcastChannel between the tabs: a message reaches every other tab's listeners, a turn later.
function channels() {
  const all = [];
  return class {
    constructor() {
      this.listeners = [];
      all.push(this);
    }
    addEventListener(type, listener) {
      this.listeners.push(listener);
    }
    postMessage(data) {
      for (const other of all) if (other !== this) setTimeout(() => other.listeners.forEach((l) => l({ data })), 0);
    }
  };
}

test('a tab asked to hand over lets the lock go only once its writes are stored', async () => {
  const locks = new FakeLocks();
  const Channel = channels();
  const first = new TabLock({ locks, Channel });
  const second = new TabLock({ locks, Channel });
  assert.equal(await first.take(() => {}), true);
  assert.equal(await second.take(() => {}), false, 'one writer at a time');

  let stored;
  let askedToHandOver = 0;
  first.whenAsked(() => {
    askedToHandOver++;
    return new Promise((resolve) => (stored = resolve));
  });
  let handedOver = false;
  const asking = second.askToPlay().then(() => (handedOver = true));
  await until(() => askedToHandOver === 1);
  for (let i = 0; i < 5; i++) await turn();
  assert.ok(locks.holder, 'the lock is held while the first tab\'s writes are on their way');
  assert.equal(handedOver, false);
  stored(true);
  await asking;
  assert.equal(locks.holder, null);
  assert.equal(await new TabLock({ locks, Channel }).take(() => {}), true, 'the tab that asked can take it');
  assert.equal(askedToHandOver, 1);
});
