// One tab of the game writes its storage at a time: the one holding the browser's lock. Another
// tab says the game is open elsewhere and offers "Play here", which asks the holder to hand over
// (it writes what it has, stops and says so) and then starts afresh from what was written. A holder
// that does not answer (a frozen tab) has the lock taken from it.

const LOCK = 'murkhollow-writer';
const CHANNEL = 'murkhollow-tabs';
const HANDOVER_WAIT_MS = 3000;

export class TabLock {
  // `locks` is navigator.locks; without it (or without BroadcastChannel) every tab plays, as before.
  constructor({ locks = globalThis.navigator?.locks, Channel = globalThis.BroadcastChannel } = {}) {
    this.locks = Channel ? locks : undefined;
    this.channel = this.locks ? new Channel(CHANNEL) : null;
    this.release = null;
  }

  // True when this tab now holds the lock (or there is none to hold); false when another tab does.
  // `lost()` is called if the lock is ever taken from this tab.
  take(lost) {
    if (!this.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      this.locks.request(LOCK, { ifAvailable: true }, (lock) => {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        resolve(true);
        return new Promise((release) => (this.release = release));
      }).catch(() => {
        this.release = null;
        lost();
      });
    });
  }

  // While holding: `handOver()` runs when another tab asks to play, and the lock is let go once
  // what it returns has resolved (this tab's writes stored).
  whenAsked(handOver) {
    this.channel?.addEventListener('message', async (event) => {
      if (event.data?.ask !== 'hand over' || !this.release) return;
      const release = this.release;
      this.release = null;
      await handOver();
      release();
      this.channel.postMessage({ said: 'handed over' });
    });
  }

  // From a tab without the lock: asks the holder to hand over and resolves once it has (or once
  // the lock has been taken from a holder that did not answer).
  async askToPlay() {
    if (!this.locks) return;
    const answered = new Promise((resolve) => {
      this.channel.addEventListener('message', (event) => {
        if (event.data?.said === 'handed over') resolve(true);
      });
      setTimeout(() => resolve(false), HANDOVER_WAIT_MS);
    });
    this.channel.postMessage({ ask: 'hand over' });
    if (!(await answered)) await this.locks.request(LOCK, { steal: true }, () => undefined);
  }
}
