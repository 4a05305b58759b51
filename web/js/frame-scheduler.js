// The page's frame loop: the next animation frame at once while something is due every frame, a timer
// and then an animation frame while the next step is due later, none at all while only an event can
// change the picture; an event wakes it at once.

// With nothing due for longer than about a frame, no frames are asked for until then.
export const SLEEP_AFTER_SECONDS = 0.02;

export class FrameScheduler {
  // `frame(now)` runs one frame and answers the seconds until the next is due (Infinity when only
  // the player or the browser can change anything). The clock functions are the page's own unless
  // handed in.
  constructor(frame, {
    requestFrame = (callback) => requestAnimationFrame(callback),
    setTimer = (callback, ms) => setTimeout(callback, ms),
    clearTimer = (timer) => clearTimeout(timer),
    clock = () => performance.now(),
  } = {}) {
    this.frame = frame;
    this.requestFrame = requestFrame;
    this.setTimer = setTimer;
    this.clearTimer = clearTimer;
    this.clock = clock;
    this.frameAsked = false;  // an animation frame is on its way
    this.timer = null;        // the wake-up of a sleep, when something is due later
    this.sleptUntil = null;   // when the last sleep's timer ended, for the frame it asked for
    this.stopped = false;
  }

  // Anything the player or the browser does is looked at on the next animation frame, however long
  // the game said it could sleep.
  wake() {
    if (this.stopped) return;
    if (this.timer !== null) this.clearTimer(this.timer);
    this.timer = null;
    if (this.frameAsked) return;
    this.frameAsked = true;
    this.requestFrame((now) => this.run(now));
  }

  // No frame from now on, not even one already asked for (another tab plays the game).
  stop() {
    this.stopped = true;
    if (this.timer !== null) this.clearTimer(this.timer);
    this.timer = null;
  }

  run(now) {
    this.frameAsked = false;
    if (this.stopped) return;
    // An animation frame's time is when the browser began it, which can come before the timer
    // that asked for it ended: the frame after a sleep is given the whole sleep, or it would stop
    // just short of the step it woke for and ask for another frame at once.
    if (this.sleptUntil !== null) now = Math.max(now, this.sleptUntil);
    this.sleptUntil = null;
    const idle = this.frame(now);
    if (idle <= SLEEP_AFTER_SECONDS) {
      this.wake();
      return;
    }
    // A hidden page gets no animation frames; a timer that ends while it is hidden waits for it.
    if (!Number.isFinite(idle)) return;
    this.timer = this.setTimer(() => {
      this.timer = null;
      this.sleptUntil = this.clock();
      this.wake();
    }, Math.ceil(idle * 1000));
  }
}
