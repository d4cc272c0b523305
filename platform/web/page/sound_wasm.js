// The sound module (sound.wasm, platform/web/worklet/sound_module.cpp) in the
// page's synthesis worker and its audio worklet: an instance of the compiled
// module, with the calls that move floats in and out of its memory.
//
//   const sound = new BossfallSound(compiledModule);
//   const samples = sound.synthesize(recipeFloats, 44100);   // a new Float32Array
'use strict';

class BossfallSound {
  constructor(module) {
    // The module asks only to be told of memory growth and, never in use, to exit.
    const imports = {};
    for (const need of WebAssembly.Module.imports(module)) {
      (imports[need.module] = imports[need.module] || {})[need.name] = () => {};
    }
    this.instance = new WebAssembly.Instance(module, imports);
    this.x = this.instance.exports;
    if (this.x._initialize) this.x._initialize();
  }

  floats(pointer, count) {
    return new Float32Array(this.x.memory.buffer, pointer, count);
  }

  // Copies `values` into the module's input.
  input(values) {
    this.floats(this.x.bossfall_sound_input(values.length), values.length).set(values);
  }

  synthesize(recipe, rate) {
    this.input(recipe);
    const length = this.x.bossfall_sound_synthesize(recipe.length, rate);
    return this.floats(this.x.bossfall_sound_output(), length).slice();
  }
}

globalThis.BossfallSound = BossfallSound;
