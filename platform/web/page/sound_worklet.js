// The page's audio worklet: the game's mixer (the sound module's) renders each
// quantum of 128 frames here, on the audio thread, so a stalled main thread
// never leaves the speaker without samples. Clips arrive once from the
// synthesis workers; commands from the game (play, stop, volume) arrive through
// the node's port in the order the game made them. A command for a clip not
// there yet waits, with every command after it, until the clip comes.
'use strict';

class BossfallMixerProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.sound = new BossfallSound(options.processorOptions.module);
    this.sound.x.bossfall_sound_mixer(sampleRate);
    this.arrived = new Set(); // clip numbers (a clip may be empty)
    this.waiting = []; // commands behind a clip not yet here
    this.port.onmessage = (event) => this.receive(event.data);
  }

  receive(m) {
    if (m.clips) {
      m.clips.onmessage = (event) => this.clip(event.data); // one port per synthesis worker
    } else if (m.commands) {
      for (const c of m.commands) this.command(c);
    }
  }

  clip({ id, samples }) {
    this.sound.input(samples);
    this.sound.x.bossfall_sound_clip(id, samples.length);
    this.arrived.add(id);
    const waiting = this.waiting;
    this.waiting = [];
    for (const c of waiting) this.command(c);
  }

  command(c) {
    const [op, handle, channel, clip, loop, volume, pan] = c;
    const x = this.sound.x;
    if (this.waiting.length > 0 || (op === 0 && !this.arrived.has(clip))) {
      this.waiting.push(c);
    } else if (op === 0) {
      x.bossfall_sound_play(handle, channel, clip, loop, volume, pan);
    } else if (op === 1) {
      x.bossfall_sound_stop(handle);
    } else if (op === 2) {
      x.bossfall_sound_volume(handle, volume);
    }
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const frames = out[0].length;
    const mix = this.sound.floats(this.sound.x.bossfall_sound_render(frames), frames * 2);
    const left = out[0];
    const right = out[1] || out[0];
    for (let i = 0; i < frames; ++i) {
      left[i] = mix[2 * i];
      right[i] = mix[2 * i + 1];
    }
    return true;
  }
}

registerProcessor('bossfall-mixer', BossfallMixerProcessor);
