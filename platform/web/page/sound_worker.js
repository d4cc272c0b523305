// The page's synthesis worker: turns each clip's recipe into samples with the
// sound module and hands them, transferred, to the audio worklet's port; tells
// the page how many are done.
//
//   worker.postMessage({ module, rate, worklet: port }, [port]);   // first
//   worker.postMessage({ id, recipe });                             // every clip
'use strict';

importScripts('sound_wasm.js');

let sound = null;
let rate = 44100;
let worklet = null;

self.onmessage = (event) => {
  const m = event.data;
  if (m.module) {
    sound = new BossfallSound(m.module);
    rate = m.rate;
    worklet = m.worklet;
    return;
  }
  const samples = sound.synthesize(m.recipe, rate);
  worklet.postMessage({ id: m.id, samples }, [samples.buffer]);
  self.postMessage({ done: m.id, length: samples.length });
};
