// The scenario scripts of tests/scenarios run in the web build's WebAssembly
// under node print the same traces as the native build recorded in
// tests/scenarios/traces, byte for byte.
//
//   node --no-experimental-fetch tests/web/scenario_traces.test.js build-web/bossfall.js
'use strict';

const fs = require('fs');
const path = require('path');
const { runScript, normalise, firstDifference } = require('./run_script');

async function main() {
  const modulePath = path.resolve(process.argv[2] || 'build-web/bossfall.js');
  const createBossfall = require(modulePath);
  const dir = path.join(__dirname, '..', 'scenarios');
  const scripts = fs.readdirSync(dir).filter((f) => f.endsWith('.script')).sort();
  let failed = 0;
  for (const file of scripts) {
    const name = path.basename(file, '.script');
    const expected = fs.readFileSync(path.join(dir, 'traces', name + '.trace'), 'utf8');
    const actual = normalise(await runScript(createBossfall, fs.readFileSync(path.join(dir, file), 'utf8'), {
      locateFile: (f) => path.join(path.dirname(modulePath), f),
    }));
    const difference = firstDifference(actual, expected);
    if (difference === null) {
      console.log('ok   ' + name);
      continue;
    }
    failed++;
    console.log(`FAIL ${name}: first difference at line ${difference.line}\n` +
      `  wasm:   ${difference.actual}\n  native: ${difference.expected}`);
  }
  console.log(`${scripts.length - failed} of ${scripts.length} scenario traces identical in wasm`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
