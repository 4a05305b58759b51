import assert from 'node:assert/strict';
import { test } from 'node:test';
import { FrameScheduler } from '../../js/frame-scheduler.js';

// A page's clock run by hand: animation frames come when `flushFrames` is called, timers when
// `advance` reaches them.
function fakeClock() {
  const clock = { now: 0, frames: [], timers: new Map(), nextTimer: 1 };
  clock.requestFrame = (callback) => clock.frames.push(callback);
  clock.setTimer = (callback, ms) => {
    clock.timers.set(clock.nextTimer, { at: clock.now + ms, callback });
    return clock.nextTimer++;
  };
  clock.clearTimer = (id) => clock.timers.delete(id);
  clock.clock = () => clock.now;
  // `begun`: the time the browser gives the frame, when it began before now.
  clock.flushFrames = (begun = clock.now) => {
    const waiting = clock.frames.splice(0);
    for (const callback of waiting) callback(begun);
  };
  clock.advance = (ms) => {
    clock.now += ms;
    for (const [id, timer] of [...clock.timers]) {
      if (timer.at > clock.now) continue;
      clock.timers.delete(id);
      timer.callback();
    }
  };
  return clock;
}

// A game whose frames answer `due` seconds until the next one, counting the frames it runs.
function scheduled(due) {
  const clock = fakeClock();
  const game = { frames: 0, due, times: [] };
  const scheduler = new FrameScheduler((now) => {
    game.frames++;
    game.times.push(now);
    return game.due;
  }, clock);
  return { clock, game, scheduler };
}

// Runs `ms` of page time in animation-frame steps of about 16 ms.
function play(clock, ms) {
  for (let t = 0; t < ms; t += 16) {
    clock.flushFrames();
    clock.advance(16);
  }
}

test('frames a second follow what the game says is due', () => {
  const cases = [
    { name: 'something due every frame', due: 0, frames: 63 },
    { name: 'due within a frame', due: 0.01, frames: 63 },
    { name: 'due in a quarter second: a timer, then the next animation frame', due: 0.25, frames: 3 },
    { name: 'nothing due: only input', due: Infinity, frames: 0 },
  ];
  for (const c of cases) {
    const { clock, game, scheduler } = scheduled(c.due);
    scheduler.wake();
    clock.flushFrames();  // the first frame, after which the game answers
    game.frames = 0;
    play(clock, 1000);
    assert.equal(game.frames, c.frames, c.name);
  }
});

test('a sleeping page asks for no animation frame until an event wakes it, then runs one at once', () => {
  const { clock, game, scheduler } = scheduled(Infinity);
  scheduler.wake();
  clock.flushFrames();
  play(clock, 5000);
  assert.equal(clock.frames.length, 0, 'no animation frame asked for while nothing is due');
  assert.equal(game.frames, 1);

  scheduler.wake();  // a tap
  scheduler.wake();  // and the move that came with it: still one frame
  assert.equal(clock.frames.length, 1);
  clock.flushFrames();
  assert.equal(game.frames, 2);
});

test('an event during a timed sleep runs the frame at once and the old wake-up is dropped', () => {
  const { clock, game, scheduler } = scheduled(2);
  scheduler.wake();
  clock.flushFrames();
  clock.advance(500);
  game.due = Infinity;  // after the key nothing is due
  scheduler.wake();  // a key, 1.5 s before the timer
  clock.flushFrames();
  assert.equal(game.frames, 2);
  play(clock, 5000);
  assert.equal(game.frames, 2, 'the first sleep\'s timer woke a frame after all');
});

test('a stopped page runs no more frames: not the one asked for, nor a timer\'s, nor an event\'s', () => {
  const cases = [
    { name: 'an animation frame on its way', due: 0 },
    { name: 'a timed sleep', due: 0.5 },
  ];
  for (const c of cases) {
    const { clock, game, scheduler } = scheduled(c.due);
    scheduler.wake();
    clock.flushFrames();
    scheduler.stop();
    scheduler.wake();
    play(clock, 2000);
    assert.equal(game.frames, 1, c.name);
  }
});

test('the frame after a timed sleep is given all of it, though the browser began that frame earlier', () => {
  const { clock, game, scheduler } = scheduled(0.15);
  scheduler.wake();
  clock.flushFrames();
  game.due = Infinity;  // after the step it sleeps for
  clock.advance(150);  // the sleep's timer ends
  clock.flushFrames(146);  // in a frame the browser had begun 4 ms before
  assert.deepEqual(game.times, [0, 150]);

  clock.advance(1000);
  scheduler.wake();  // a tap: its frame keeps the browser's time
  clock.flushFrames(1140);
  assert.deepEqual(game.times, [0, 150, 1140]);
});
