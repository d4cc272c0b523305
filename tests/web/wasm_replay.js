// Replays in the web build's WebAssembly under node, for the tests:
//
//   node --no-experimental-fetch tests/web/wasm_replay.js build-web/bossfall.js code LEVEL SEED
//       the code of the replay the autoplay player keeps of that level (its
//       own save folder in the module's memory), on standard output
//   node --no-experimental-fetch tests/web/wasm_replay.js build-web/bossfall.js line FILE
//       what `bossfall --headless --replay FILE` prints in wasm (and its exit status)
'use strict';

const fs = require('fs');
const path = require('path');

function run(modulePath, argv, files, after) {
  const createBossfall = require(path.resolve(modulePath));
  return new Promise((resolve, reject) => {
    const out = [];
    const err = [];
    let done = false;
    const args = {
      locateFile: (f) => path.join(path.dirname(path.resolve(modulePath)), f),
      arguments: argv,
      print: (line) => out.push(line),
      printErr: (line) => err.push(line),
      preRun: [() => Object.entries(files).forEach(([name, text]) => args.FS.writeFile(name, text))],
    };
    const finish = (status) => {
      if (done) return;
      done = true;
      try {
        resolve({ status, out, err, extra: after ? after(args.FS) : null });
      } catch (e) {
        reject(e);
      }
    };
    args.onExit = finish;
    args.quit = finish;
    createBossfall(args).catch(reject);
  });
}

async function main() {
  const [modulePath, command, a, b] = process.argv.slice(2);
  if (command === 'code') {
    const dir = '/save/replays';
    const r = await run(modulePath, ['--headless', '--autoplay', a, '--seed', b, '--save-dir', '/save'], {}, (FS) =>
      FS.readdir(dir).filter((f) => f.endsWith('.bfr')).map((f) => FS.readFile(dir + '/' + f, { encoding: 'utf8' })));
    if (r.status !== 0 || r.extra.length !== 1) {
      throw new Error(`the autoplay ended with ${r.status} and kept ${r.extra.length} replays: ${r.err.join('\n')}`);
    }
    process.stdout.write(r.extra[0].trim() + '\n');
    return;
  }
  if (command === 'line') {
    const r = await run(modulePath, ['--headless', '--replay', '/replay.bfr'], { '/replay.bfr': fs.readFileSync(a) });
    r.out.forEach((line) => console.log(line));
    r.err.forEach((line) => console.error(line));
    process.exit(r.status);
  }
  throw new Error('usage: wasm_replay.js MODULE code LEVEL SEED | line FILE');
}

main().catch((error) => {
  console.error(error.message || error);
  process.exit(1);
});
