// Writes a run as a scenario script: each command that the run executes, as
// the line that reads back to it, with runs of single frames joined into one
// `frames N`. `--record FILE` uses it for autoplayed runs, so a run seen once
// replays headless to the same trace.
//
//   app::ScriptRecorder recorder(file);
//   recorder.Record(command);   // for every command, in the order run
//   recorder.Finish();          // writes what is pending
//
// Commands that a recording never holds (`call`, `post`, `print`, `load`,
// `wait`) are written as the comment "# not recordable: ..." so that a
// replay visibly differs instead of silently.
//
// Lifetime: holds the stream, which must outlive it; Finish() before closing.
#pragma once

#include "harness/script.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace app {

// The script line of a command (without its line break); empty when the
// command has no line form.
std::string FormatCommand(const CommandBody& body);

class ScriptRecorder {
public:
    explicit ScriptRecorder(std::FILE* output) : out(output) {}
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    void Comment(const std::string& text);
    void Record(const CommandBody& body);
    void Finish();

private:
    void FlushFrames();

    std::FILE* out;
    int64_t pendingFrames = 0;
};

} // namespace app
