// The game's sounds through WebAudio. The module renders each clip from its recipe, as the desktop
// does; the page plays it at the volume and pitch the desktop's mixer would. Browsers keep sound
// locked until the player touches the page, so nothing is heard before the first touch.

const MAX_VOICES = 32;  // as many as the desktop mixes; the oldest gives way

export class PageSound {
  // `clip(name)` returns {rate, samples: Float32Array} or null.
  constructor(clip) {
    this.clip = clip;
    this.context = null;
    this.buffers = new Map();
    this.voices = [];
    this.played = 0;  // clips started, for the phone test
  }

  // Called from the first touch, click or key: the one moment a browser lets sound start.
  unlock() {
    const Context = globalThis.AudioContext ?? globalThis.webkitAudioContext;
    if (!Context) return;
    if (!this.context) this.context = new Context();
    if (this.context.state === 'suspended') this.context.resume();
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
    if (!this.context || this.context.state !== 'running') return;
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
