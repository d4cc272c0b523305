// Reading the command line: options with their values, checked in full.
#include "app/command_line.h"

#include "core/levels.h"
#include "harness/excerpt.h"
#include "harness/number_parse.h"

#include <cmath>

namespace app {

namespace {

bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& value, std::string& error) {
    if (i + 1 >= args.size()) {
        error = "option " + args[i] + " needs a value";
        return false;
    }
    value = args[++i];
    return true;
}

// "7" or "3-9", within 0..21.
bool ParseLevels(const std::string& text, AutoplayRequest& request) {
    const size_t dash = text.find('-');
    int32_t first = 0;
    int32_t last = 0;
    if (dash == std::string::npos) {
        if (!ParseInt32(text, first)) {
            return false;
        }
        last = first;
    } else if (!ParseInt32(text.substr(0, dash), first) || !ParseInt32(text.substr(dash + 1), last)) {
        return false;
    }
    if (!Levels::IsLevel(first) || !Levels::IsLevel(last) || first > last) {
        return false;
    }
    request.firstLevel = first;
    request.lastLevel = last;
    return true;
}

} // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
    line = CommandLine{};
    std::string skill;
    bool flakyAds = false;
    bool soak = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--script") {
            if (!TakeValue(args, i, value, error)) {
                return false;
            }
            if (value.empty()) {
                error = "--script needs a file name (or - for standard input)";
                return false;
            }
            line.script = value;
        } else if (arg == "--save-dir") {
            if (!TakeValue(args, i, value, error)) {
                return false;
            }
            if (value.empty()) {
                error = "--save-dir needs a folder name";
                return false;
            }
            line.saveDir = value;
        } else if (arg == "--data-dir") {
            if (!TakeValue(args, i, value, error)) {
                return false;
            }
            if (value.empty()) {
                error = "--data-dir needs a folder name";
                return false;
            }
            line.dataDir = value;
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!TakeValue(args, i, value, error)) {
                return false;
            }
            if (!ParseUint64(value, seed)) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + value + "\"";
                return false;
            }
            line.seed = seed;
        } else if (arg == "--step") {
            double step = 0;
            if (!TakeValue(args, i, value, error)) {
                return false;
            }
            if (!ParseDouble(value, step) || !(step >= kMinFrameStep && step <= kMaxFrameStep)) {
                error = "--step needs a number of seconds from 0.0001 to 1, not \"" + Excerpt(value) + "\"";
                return false;
            }
            line.step = step;
        } else if (arg == "--platform") {
            if (!TakeValue(args, i, value, error)) {
                return false;
            }
            if (value == "android") {
                line.platform = engine::PlatformKind::Android;
            } else if (value == "desktop") {
                line.platform = engine::PlatformKind::Desktop;
            } else {
                error = "--platform needs android or desktop, not \"" + value + "\"";
                return false;
            }
        } else if (arg == "--audio-out" || arg == "--render-audio") {
            if (!TakeValue(args, i, value, error)) {
                return false;
            }
            if (value.empty()) {
                error = arg + (arg == "--audio-out" ? " needs a file name" : " needs a folder name");
                return false;
            }
            (arg == "--audio-out" ? line.audioOut : line.renderAudio) = value;
        } else if (arg == "--autoplay") {
            AutoplayRequest request = line.autoplay.value_or(AutoplayRequest{});
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
                value = args[++i];
                if (!ParseLevels(value, request)) {
                    error = "--autoplay needs levels N or A-B within 0 to 21, not \"" + value + "\"";
                    return false;
                }
            }
            line.autoplay = request;
        } else if (arg == "--skill") {
            if (!TakeValue(args, i, value, error)) {
                return false;
            }
            if (value != "novice" && value != "good" && value != "expert") {
                error = "--skill needs novice, good or expert, not \"" + value + "\"";
                return false;
            }
            skill = value;
        } else if (arg == "--flaky-ads") {
            flakyAds = true;
        } else if (arg == "--soak") {
            soak = true;
        } else if (arg == "--record") {
            if (!TakeValue(args, i, value, error)) {
                return false;
            }
            if (value.empty()) {
                error = "--record needs a file name";
                return false;
            }
            line.record = value;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            error = "unknown option " + arg;
            return false;
        } else {
            error = "unexpected argument \"" + arg + "\"";
            return false;
        }
    }
    const bool runOptions = line.headless || line.script || line.saveDir || line.seed || line.step ||
                            line.platform || line.audioOut || line.autoplay || line.record;
    if (line.renderAudio && runOptions && !line.help) {
        error = "--render-audio DIR takes no other option than --data-dir";
        return false;
    }
    if (line.audioOut && !line.headless && !line.help) {
        error = "--audio-out needs --headless --script FILE";
        return false;
    }
    if ((!skill.empty() || flakyAds || soak) && !line.autoplay) {
        error = "--skill, --flaky-ads and --soak go with --autoplay";
        return false;
    }
    if (line.autoplay) {
        line.autoplay->skill = skill.empty() ? line.autoplay->skill : skill;
        line.autoplay->flakyAds = flakyAds || soak;
        line.autoplay->soak = soak;
        if (line.script) {
            error = "--autoplay and --script cannot go together";
            return false;
        }
    }
    if (line.headless && !line.script && !line.autoplay && !line.help) {
        error = "--headless needs --script FILE (or --script - for standard input) or --autoplay";
        return false;
    }
    return true;
}

std::string UsageText() {
    return "usage: bossfall [--headless] [--script FILE|-] [--save-dir DIR] [--data-dir DIR] [--seed N]\n"
           "                [--step SECONDS] [--platform android|desktop] [--autoplay [LEVELS]]\n"
           "                [--skill NAME] [--flaky-ads] [--soak] [--record FILE] [--audio-out FILE.wav]\n"
           "                [--help]\n"
           "       bossfall --render-audio DIR [--data-dir DIR]\n"
           "  --headless        run without a window and without sound (needs --script or --autoplay)\n"
           "  --script FILE     run the scenario script FILE; - reads it from standard input\n"
           "  --save-dir DIR    keep the save file prefs.json in DIR\n"
           "                    (default: $XDG_DATA_HOME/bossfall or ~/.local/share/bossfall)\n"
           "  --data-dir DIR    read the game's data (numbers, layouts, art, sounds) from DIR\n"
           "                    (default: $BOSSFALL_DATA_DIR, else the folder the game was built with)\n"
           "  --seed N          seed the random generator with N\n"
           "  --step SECONDS    real seconds per frame of a scripted run (default 1/60)\n"
           "  --platform NAME   the platform the game sees: desktop (default) or android\n"
           "                    (on android, Escape is the back key)\n"
           "  --autoplay [LEVELS]  the autoplay player plays levels N or A-B (default 0-21)\n"
           "                    from a fresh save, through the screens, printing a line per battle\n"
           "  --skill NAME      how well it plays: novice, good (default) or expert\n"
           "  --flaky-ads       the simulated ad network fails at random during autoplay\n"
           "  --soak            flaky ads, and check objects, heap, pools and coins between battles\n"
           "  --record FILE     write the autoplayed run as a script that replays to the same trace\n"
           "  --audio-out FILE  write what the mixer plays during a headless run as a WAV file\n"
           "  --render-audio DIR  write every sound clip into DIR as a WAV file, then end\n"
           "  --help            show this text\n";
}

} // namespace app
