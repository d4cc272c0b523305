// The command line of bossfall:
//
//   bossfall [--headless] [--script FILE|-] [--save-dir DIR] [--data-dir DIR] [--seed N]
//            [--step SECONDS] [--platform android|desktop] [--autoplay [LEVELS]] [--skill NAME]
//            [--flaky-ads] [--record FILE] [--audio-out FILE.wav [--audio-report]] [--help]
//   bossfall --render-audio DIR [--data-dir DIR]
//
//   app::CommandLine line;
//   std::string error;
//   if (!app::ParseCommandLine(args, line, error)) { usage on stderr, exit 2 }
//
// --headless needs --script or --autoplay (a headless run has nothing else to do);
// --audio-out needs --headless, --audio-report needs --audio-out; --render-audio takes no other option than --data-dir.
#pragma once

#include "core/levels.h"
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
    int lastLevel = Levels::kLastLevel;
    std::string skill = "good";
    bool flakyAds = false;
    bool soak = false; // --soak: flaky ads and the soak checks between battles
};

// The frame steps a scripted run accepts: a step outside these is no frame.
inline constexpr double kMinFrameStep = 1e-4;
inline constexpr double kMaxFrameStep = 1.0;

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::optional<std::string> script;  // "-" reads standard input
    std::optional<std::string> saveDir; // the default save folder when empty
    std::optional<std::string> dataDir; // $BOSSFALL_DATA_DIR or the built-in folder when empty
    std::optional<uint64_t> seed;
    std::optional<double> step;                   // real seconds per frame, kMinFrameStep..kMaxFrameStep
    std::optional<engine::PlatformKind> platform; // the platform the game sees (desktop when empty)
    std::optional<AutoplayRequest> autoplay;
    std::optional<std::string> record;      // --record FILE: the run written as a script
    std::optional<std::string> replay;      // --replay FILE|CODE: a replay to watch
    std::optional<std::string> audioOut;    // a headless run's mix as a WAV file
    bool audioReport = false;               // --audio-report: the mix's figures after the run
    std::optional<std::string> renderAudio; // a folder for every clip as a WAV file
};

// `args` without the program name. False, with a message, for an unknown
// option, a missing or bad value, a stray argument, --headless without --script,
// --audio-out without --headless, or --render-audio with options of a run.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

// The usage text (several lines, ending with a line break).
std::string UsageText();

} // namespace app
