import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PageSound } from '../../js/sound.js';

// An audio context that starts in `state` and wakes when resume() is allowed to.
function fakeContext(state, allowResume) {
  class Context {
    constructor() {
      this.state = state;
      this.started = [];
      this.destination = {};
    }
    resume() {
      if (!allowResume()) return Promise.reject(new Error('not allowed'));
      this.state = 'running';
      return Promise.resolve();
    }
    createBuffer(channels, length, rate) {
      return { length, rate, copyToChannel() {} };
    }
    createBufferSource() {
      const source = { playbackRate: {}, connect: (g) => g, start: () => this.started.push(source), stop() {} };
      return source;
    }
    createGain() {
      return { gain: {}, connect: () => {} };
    }
  }
  return Context;
}

async function withContext(state, allowResume, body) {
  const saved = globalThis.AudioContext;
  globalThis.AudioContext = fakeContext(state, allowResume);
  try {
    await body(new PageSound(() => ({ rate: 22050, samples: new Float32Array(8) })));
  } finally {
    globalThis.AudioContext = saved;
  }
}

test('a press heard while the sound wakes is played once it is awake', async () => {
  for (const state of ['suspended', 'interrupted']) {
    await withContext(state, () => true, async (sound) => {
      sound.unlock();
      sound.play('Click', 1, 1);
      await sound.waking;
      await Promise.resolve();
      assert.equal(sound.context.state, 'running', state);
      assert.equal(sound.played, 1, `a click while ${state} is heard`);
    });
  }
});

test('a refused wake plays nothing and the next touch tries again', async () => {
  let allowed = false;
  await withContext('suspended', () => allowed, async (sound) => {
    sound.unlock();
    sound.play('Click', 1, 1);
    await sound.waking;
    await Promise.resolve();
    assert.equal(sound.played, 0);
    assert.equal(sound.waking, null);
    allowed = true;
    sound.unlock();
    await sound.waking;
    sound.play('Click', 1, 1);
    assert.equal(sound.played, 1);
  });
});

test('nothing plays before the first touch', async () => {
  await withContext('suspended', () => true, async (sound) => {
    sound.play('Click', 1, 1);
    assert.equal(sound.context, null);
    assert.equal(sound.played, 0);
  });
});
