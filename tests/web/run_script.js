// Runs the game's command line in a fresh instance of the web build's module
// (the same runner as `bossfall --headless ...`), under node or in the page,
// and gives the trace in the layout of tests/scenarios/traces: standard
// output, "--- stderr", standard error, "--- exit N".
//
//   const { runScript, runCommand } = require('./run_script');
//   const trace = await runScript(createBossfall, scriptText, { locateFile: (f) => dir + '/' + f });
//   const played = await runCommand(createBossfall, ['--headless', '--autoplay', '0-5'], options);
'use strict';

// `args` is the command line; `files` maps paths in the module's file system to texts written first.
function runCommand(createBossfall, args, moduleOptions = {}, files = {}) {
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
    const instance = {
      arguments: args,
      print: (line) => out.push(line),
      printErr: (line) => err.push(line),
      preRun: [
        () => {
          for (const [file, text] of Object.entries(files)) instance.FS.writeFile(file, text);
        },
      ],
      onExit: finish,
      quit: finish,
      ...moduleOptions,
    };
    createBossfall(instance).catch(reject);
  });
}

function runScript(createBossfall, text, moduleOptions = {}) {
  return runCommand(createBossfall, ['--headless', '--script', '/run.script', '--save-dir', '/save/prefs'],
    moduleOptions, { '/run.script': text });
}

// The recorder's one substitution: the start time written at first launch.
function normalise(trace) {
  return trace.replace(/(pref timestart )[0-9]+:[0-9]+:[0-9]+:[0-9]+/g, '$1<now>');
}

// The first line where two traces part, for a failure message: null when they are the same.
function firstDifference(actual, expected) {
  if (actual === expected) return null;
  const a = actual.split('\n'), e = expected.split('\n');
  let i = 0;
  while (i < a.length && a[i] === e[i]) i++;
  return { line: i + 1, actual: a[i], expected: e[i] };
}

module.exports = { runCommand, runScript, normalise, firstDifference };
