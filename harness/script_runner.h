// The scenario runner: runs a parsed script against the game on the headless
// platform and writes the trace (see harness/trace.h) on its output stream.
//
//   app::GameApp game(config);
//   app::ScriptRunner runner(game, stdout, stderr);
//   int status = runner.Run(script);   // 0, or 2 after an error ("script:LINE: ..." on stderr)
//
// Before the first command the game starts: frames run until "Menu" has been
// loaded and its start steps have run. The run ends after the last command,
// at `quit`, at the first error, or when the game asks to quit (then after the
// frame or command that asked).
//
// Frames run only through the platform's fixed step; with nothing to trace a
// frame allocates nothing here.
//
// Lifetime: the constructor hooks the trace into the world, the store, the
// log, the dispatcher, the audio backend and the simulated ad network; the
// destructor unhooks them (the log goes back to stderr). The game must outlive
// the runner.
#pragma once

#include "game/game_app.h"
#include "harness/script.h"
#include "harness/trace.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace app {

class ScriptRunner {
public:
    ScriptRunner(GameApp& game, std::FILE* output, std::FILE* errors);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Starts the game and runs every command; returns the exit status.
    int Run(const Script& script);
    // Called with each command of Run() just before it runs (`--record` writes them).
    void SetCommandObserver(std::function<void(const Command&)> observer) {
        commandObserver = std::move(observer);
    }

    // The pieces of Run(), for tests.
    bool StartGame(std::string& error);
    // Runs one command; false with a message (without the line) on error.
    bool Execute(const Command& command, std::string& error);
    // True after `quit` or once the game has asked to quit.
    bool Finished() const;

    // The most frames one run may take, whatever its waits and its --step multiply to
    // (20 M frames: 92 hours of play at 60 a second); past it the command fails.
    static constexpr int64_t kMostFrames = 20'000'000;

private:
    struct Executor;

    // One frame of the platform; false when the game has asked to quit.
    bool Frame();
    // False with a message for `command` when `frames` more would pass the limit.
    bool FramesFit(double frames, const char* command, std::string& error) const;
    // False with a message for `command` once the run has used all its frames.
    bool WithinFrameLimit(const char* command, std::string& error) const;
    bool LoadAndStart(const std::string& scene, std::string& error);

    GameApp& game;
    engine::World& world;
    std::FILE* err;
    Trace trace;
    std::function<void(const Command&)> commandObserver;
    bool quitCommand = false;
    int64_t framesRun = 0;
    int loadsSeen = 0;
    std::string lastLoaded;
};

} // namespace app
