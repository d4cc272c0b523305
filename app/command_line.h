// The command line of bossfall:
//
//   bossfall [--headless] [--script FILE|-] [--save-dir DIR] [--data-dir DIR] [--seed N]
//            [--step SECONDS] [--platform android|desktop] [--autoplay [LEVELS]] [--skill NAME]
//            [--flaky-ads] [--record FILE] [--help]
//
//   app::CommandLine line;
//   std::string error;
//   if (!app::ParseCommandLine(args, line, error)) { usage on stderr, exit 2 }
//
// --headless needs --script or --autoplay (a headless run has nothing else to do).
#pragma once

#include "engine/input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// `--autoplay [LEVELS] [--skill novice|good|expert] [--flaky-ads] [--soak]`: LEVELS is
// one level "N" or a range "A-B" of 0..21 (all 22 when left out).
struct AutoplayRequest {
    int firstLevel = 0;
    int lastLevel = 21;
    std::string skill = "good";
    bool flakyAds = false;
    bool soak = false; // --soak: flaky ads and the soak checks between battles
};

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<std::string> script;  // "-" reads standard input
    std::optional<std::string> saveDir; // the default save folder when empty
    std::optional<std::string> dataDir; // $BOSSFALL_DATA_DIR or the built-in folder when empty
    std::optional<uint64_t> seed;
    std::optional<double> step;                   // real seconds per frame, > 0
    std::optional<engine::PlatformKind> platform; // the platform the game sees (desktop when empty)
    std::optional<AutoplayRequest> autoplay;
    std::optional<std::string> record; // --record FILE: the run written as a script
};

// `args` without the program name. False, with a message, for an unknown
// option, a missing or bad value, a stray argument, or --headless without --script.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

// The usage text (several lines, ending with a line break).
std::string UsageText();

} // namespace app
