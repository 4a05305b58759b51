import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PageSound } from '../../js/sound.js';

// An audio context that starts in `state` and wakes when resume() is allowed to. `answer(n)` may
// instead give the n-th resume's own outcome: 'never' leaves it unsettled, as a browser may.
function fakeContext(state, allowResume, answer = () => null) {
  class Context {
    constructor() {
      this.state = state;
      this.started = [];
      this.destination = {};
      this.resumes = 0;
    }
    resume() {
      if (answer(++this.resumes) === 'never') return new Promise(() => {});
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

async function withContext(state, allowResume, body, answer) {
  const saved = globalThis.AudioContext;
  globalThis.AudioContext = fakeContext(state, allowResume, answer);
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

// The touch's start asks at a moment the browser ignores; its end, or any later gesture, must ask again.
test('a resume that never settles is asked again by the next gesture until the sound runs', async () => {
  const cases = [
    { name: 'a fresh context', hangs: 1, before: async () => {} },
    { name: 'a context stopped by a call', hangs: 2, before: async (sound) => {
      sound.unlock();
      await sound.waking;
      sound.context.state = 'interrupted';
    } },
  ];
  for (const { name, hangs, before } of cases) {
    await withContext('suspended', () => true, async (sound) => {
      await before(sound);
      sound.unlock();  // the touch's start: this resume never settles
      sound.unlock();  // its end
      await new Promise(setImmediate);  // every settled resume has been seen
      sound.play('Click', 1, 1);
      assert.equal(sound.context.state, 'running', name);
      assert.equal(sound.context.resumes, hangs + 1, `${name}: the second gesture asked again`);
      assert.equal(sound.played, 1, `${name}: a press after the wake is heard`);
    }, (n) => (n === hangs ? 'never' : null));
  }
});

test('nothing plays before the first touch', async () => {
  await withContext('suspended', () => true, async (sound) => {
    sound.play('Click', 1, 1);
    assert.equal(sound.context, null);
    assert.equal(sound.played, 0);
  });
});
