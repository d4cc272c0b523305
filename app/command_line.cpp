// Reading the command line: options with their values, checked in full.
#include "app/command_line.h"

#include "app/number_parse.h"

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

} // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
    line = CommandLine{};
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
            if (!ParseDouble(value, step) || !std::isfinite(step) || step <= 0) {
                error = "--step needs a number of seconds above 0, not \"" + value + "\"";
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
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            error = "unknown option " + arg;
            return false;
        } else {
            error = "unexpected argument \"" + arg + "\"";
            return false;
        }
    }
    if (line.headless && !line.script && !line.help) {
        error = "--headless needs --script FILE (or --script - for standard input)";
        return false;
    }
    return true;
}

std::string UsageText() {
    return "usage: bossfall [--headless] [--script FILE|-] [--save-dir DIR] [--data-dir DIR] [--seed N]\n"
           "                [--step SECONDS] [--platform android|desktop] [--help]\n"
           "  --headless        run without a window and without sound (needs --script)\n"
           "  --script FILE     run the scenario script FILE; - reads it from standard input\n"
           "  --save-dir DIR    keep the save file prefs.json in DIR\n"
           "                    (default: $XDG_DATA_HOME/bossfall or ~/.local/share/bossfall)\n"
           "  --data-dir DIR    read the game's data (numbers, layouts, art, sounds) from DIR\n"
           "                    (default: $BOSSFALL_DATA_DIR, else the folder the game was built with)\n"
           "  --seed N          seed the random generator with N\n"
           "  --step SECONDS    real seconds per frame of a scripted run (default 1/60)\n"
           "  --platform NAME   the platform the game sees: desktop (default) or android\n"
           "                    (on android, Escape is the back key)\n"
           "  --help            show this text\n";
}

} // namespace app
