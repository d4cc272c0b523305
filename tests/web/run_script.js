// Runs one scenario script in a fresh instance of the web build's module (the
// same runner as `bossfall --headless --script`), under node or in the page,
// and gives the trace in the layout of tests/scenarios/traces: standard
// output, "--- stderr", standard error, "--- exit N".
//
//   const { runScript } = require('./run_script');
//   const trace = await runScript(createBossfall, scriptText, { locateFile: (f) => dir + '/' + f });
'use strict';

function runScript(createBossfall, text, moduleOptions = {}) {
  return new Promise((resolve, reject) => {
    const out = [];
    const err = [];
    let done = false;
    const lines = (list) => list.map((l) => l + '\n').join('');
    const finish = (code) => {
      if (done) return;
      done = true;
      resolve(lines(out) + '--- stderr\n' + lines(err) + '--- exit ' + code + '\n');
    };
    const args = {
      arguments: ['--headless', '--script', '/run.script', '--save-dir', '/save/prefs'],
      print: (line) => out.push(line),
      printErr: (line) => err.push(line),
      preRun: [
        () => {
          args.FS.writeFile('/run.script', text);
        },
      ],
      onExit: finish,
      quit: finish,
      ...moduleOptions,
    };
    createBossfall(args).catch(reject);
  });
}

// The recorder's one substitution: the start time written at first launch.
function normalise(trace) {
  return trace.replace(/(pref timestart )[0-9]+:[0-9]+:[0-9]+:[0-9]+/g, '$1<now>');
}

module.exports = { runScript, normalise };
