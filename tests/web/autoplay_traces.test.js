// The seeded autoplay runs of tests/determinism/autoplay_runs.txt played by the
// web build's WebAssembly under node print the same traces as the native build,
// byte for byte (scripts/web-test.sh writes the native ones first with
// scripts/autoplay-traces.sh).
//
//   node --no-experimental-fetch tests/web/autoplay_traces.test.js build-web/bossfall.js NATIVE_TRACE_DIR
'use strict';

const fs = require('fs');
const path = require('path');
const { runCommand, normalise, firstDifference } = require('./run_script');

function readRuns() {
  const file = path.join(__dirname, '..', 'determinism', 'autoplay_runs.txt');
  return fs.readFileSync(file, 'utf8').split('\n')
    .map((line) => line.trim())
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => {
      const [name, ...args] = line.split(/\s+/);
      return { name, args };
    });
}

async function main() {
  const modulePath = path.resolve(process.argv[2] || 'build-web/bossfall.js');
  const nativeDir = path.resolve(process.argv[3] || '');
  const createBossfall = require(modulePath);
  const runs = readRuns();
  let failed = 0;
  for (const run of runs) {
    const expected = fs.readFileSync(path.join(nativeDir, run.name + '.trace'), 'utf8');
    const actual = normalise(await runCommand(createBossfall, ['--headless', ...run.args, '--save-dir', '/save/prefs'], {
      locateFile: (f) => path.join(path.dirname(modulePath), f),
    }));
    const difference = firstDifference(actual, expected);
    if (difference === null) {
      console.log('ok   ' + run.name);
      continue;
    }
    failed++;
    console.log(`FAIL ${run.name}: first difference at line ${difference.line}\n` +
      `  wasm:   ${difference.actual}\n  native: ${difference.expected}`);
  }
  console.log(`${runs.length - failed} of ${runs.length} autoplay traces identical in wasm`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
