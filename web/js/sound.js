// The game's sounds through WebAudio. The module renders each clip from its recipe, as the desktop
// does; the page plays it at the volume and pitch the desktop's mixer would. Browsers keep sound
// locked until the player touches the page, so nothing is heard before the first touch.

const MAX_VOICES = 32;  // as many as the desktop mixes; the oldest gives way
// A press heard while the sound wakes is played once it is awake, if that is soon enough to still
// belong to the press; later it would be a sound out of nowhere.
const LATE_START_MS = 250;

export class PageSound {
  // `clip(name)` returns {rate, samples: Float32Array} or null.
  constructor(clip) {
    this.clip = clip;
    this.context = null;
    this.waking = null;  // the latest resume under way, if any
    this.buffers = new Map();
    this.voices = [];
    this.played = 0;  // clips started, for the phone test
    this.asked = 0;   // resumes asked for, the same
  }

  // Called from every touch, click and key: the moments a browser lets sound start. Safari counts
  // only the end of a touch, and may stop the sound again ("interrupted": a call, the tab hidden).
  // Every gesture asks again until the sound runs: a resume asked at the wrong moment may never
  // settle, and only a later gesture's own resume can start it.
  unlock() {
    const Context = globalThis.AudioContext ?? globalThis.webkitAudioContext;
    if (!Context) return;
    if (!this.context) this.context = new Context();
    if (this.context.state === 'running' || this.context.state === 'closed') return;
    let asked;
    this.asked++;
    try {
      asked = this.context.resume();
    } catch {
      asked = Promise.resolve();  // refused outside a touch: the next one tries again
    }
    const attempt = Promise.resolve(asked).catch(() => {}).then(() => {
      if (this.waking === attempt) this.waking = null;
    });
    this.waking = attempt;
  }

  buffer(name) {
    if (this.buffers.has(name)) return this.buffers.get(name);
    const clip = this.clip(name);
    let buffer = null;
    if (clip && clip.samples.length > 0) {
      buffer = this.context.createBuffer(1, clip.samples.length, clip.rate);
      buffer.copyToChannel(clip.samples, 0);
    }
    this.buffers.set(name, buffer);
    return buffer;
  }

  play(name, volume, pitch) {
    if (!this.context) return;
    if (this.context.state !== 'running') {
      if (!this.waking) return;
      const asked = performance.now();
      this.waking.then(() => {
        if (this.context.state === 'running' && performance.now() - asked <= LATE_START_MS) this.start(name, volume, pitch);
      });
      return;
    }
    this.start(name, volume, pitch);
  }

  start(name, volume, pitch) {
    const buffer = this.buffer(name);
    if (!buffer) return;
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.playbackRate.value = pitch;
    const gain = this.context.createGain();
    gain.gain.value = volume;
    source.connect(gain).connect(this.context.destination);
    if (this.voices.length >= MAX_VOICES) this.voices.shift().stop();
    this.voices.push(source);
    source.onended = () => {
      const at = this.voices.indexOf(source);
      if (at >= 0) this.voices.splice(at, 1);
    };
    source.start();
    this.played++;
  }
}
