// The command line of bossfall:
//
//   bossfall [--headless] [--script FILE|-] [--save-dir DIR] [--data-dir DIR] [--seed N]
//            [--step SECONDS] [--platform android|desktop] [--help]
//
//   app::CommandLine line;
//   std::string error;
//   if (!app::ParseCommandLine(args, line, error)) { usage on stderr, exit 2 }
//
// --headless needs --script (a headless run has nothing else to do).
#pragma once

#include "engine/input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<std::string> script;  // "-" reads standard input
    std::optional<std::string> saveDir; // the default save folder when empty
    std::optional<std::string> dataDir; // $BOSSFALL_DATA_DIR or the built-in folder when empty
    std::optional<uint64_t> seed;
    std::optional<double> step;                   // real seconds per frame, > 0
    std::optional<engine::PlatformKind> platform; // the platform the game sees (desktop when empty)
};

// `args` without the program name. False, with a message, for an unknown
// option, a missing or bad value, a stray argument, or --headless without --script.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

// The usage text (several lines, ending with a line break).
std::string UsageText();

} // namespace app
