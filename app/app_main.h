// What the bossfall program does with its command line: show the usage, run
// a script headless, or play the game (or run a script) in the desktop window
// (app/desktop_main.h).
//
//   int main(int argc, char** argv) { return app::RunBossfall(argc, argv); }
//
// Exit status: 0 for a run that ended normally (and --help), 1 when no desktop
// window can be opened (no display, or a build without SDL), 2 for a bad
// command line, an unreadable or bad script, or a script command that failed.
#pragma once

namespace app {

int RunBossfall(int argc, const char* const* argv);

} // namespace app
