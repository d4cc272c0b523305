// What the bossfall program does with its command line: show the usage, run
// a script headless, or say that this build has no desktop window.
//
//   int main(int argc, char** argv) { return app::RunBossfall(argc, argv); }
//
// Exit status: 0 for a run that ended normally (and --help), 1 when the build
// cannot open a desktop window, 2 for a bad command line, an unreadable or bad
// script, or a script command that failed.
#pragma once

namespace app {

int RunBossfall(int argc, const char* const* argv);

} // namespace app
