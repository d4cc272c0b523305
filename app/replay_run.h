// `bossfall --replay FILE|CODE`: the replay a player kept or was sent.
//
//   std::string code;
//   if (!app::ReplayCodeOf(argument, code, error)) ...   // a file's content, or the argument itself
//   int status = app::RunReplayHeadless(code, stdout);   // with --headless
//
// The argument is a file holding a code when such a file exists, else the code
// itself; a link to the web page ("...#replay=CODE") is taken as its code.
// Headless, the replay is checked and its end printed:
//
//   replay level 22 won fighter=5 time=291.4 damage=1234 revivals=0
//
// Exit status: 0 when it plays to its recorded end, 1 when it is refused (the
// reason on standard error: not a code, damaged, other rules, or diverging).
#pragma once

#include <cstdio>
#include <string>

namespace app {

inline constexpr int kExitReplayRefused = 1;

bool ReplayCodeOf(const std::string& argument, std::string& code, std::string& error);
int RunReplayHeadless(const std::string& code, std::FILE* out);

} // namespace app
