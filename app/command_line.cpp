// Reading the command line: options with their values, checked in full.
#include "app/command_line.h"

#include "core/levels.h"
#include "harness/excerpt.h"
#include "harness/number_parse.h"

#include <cmath>
#include <string_view>

namespace app {

namespace {

// Moves `i` onto the value, so the caller's loop does not read it as an option. The value is taken
// even when it looks like one: in "--script --headless" the script's name is "--headless". Only
// the end of the line counts as a missing value.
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
    // The first dash splits the range: "3-9" gives "3" and "9", while "7" has no dash and stands
    // for both ends.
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
    // Both ends must be levels and in rising order, so "9-3" is refused and "5-5" is one level.
    if (!Levels::IsLevel(first) || !Levels::IsLevel(last) || first > last) {
        return false;
    }
    // Written only once everything has passed, so a refused text leaves the request as it was.
    request.firstLevel = first;
    request.lastLevel = last;
    return true;
}

// What the options have read so far: the line, and the autoplay settings that
// only count with --autoplay (checked once every option is read).
struct Reading {
    explicit Reading(CommandLine& into) : line(into) {}

    // Refers to the caller's line, so what an option sets is in the result at once.
    CommandLine& line;
    // Empty until --skill is read; ReadSkill cannot store an empty name, so empty surely means the
    // option was not given.
    std::string skill;
    bool flakyAds = false;
    bool soak = false;
};

// Tells ParseCommandLine how many arguments an option uses up, before its reader is called.
enum class Takes {
    Nothing,
    Value,       // the next argument, whatever it is
    MaybeLevels, // the next argument when it is not an option (--autoplay's LEVELS)
};

// Declared ahead because the reader's type names Option and Option in turn holds a reader.
struct Option;
using OptionReader = bool (*)(const Option& option, const std::string& value, Reading& reading,
                              std::string& error);

struct Option {
    std::string_view name;
    Takes takes;
    // Returns false, with `error` filled, to stop the parsing. For an option that got no value,
    // the value passed is empty.
    OptionReader read;
    // A text option's field and what its empty value lacks (ReadText).
    std::optional<std::string> CommandLine::*text = nullptr;
    const char* needs = "";
};

// Serves all the options that just store text: the table row names the field through a member
// pointer. A row using this reader must set `text`, since it is followed without a check. Given
// twice, an option keeps its last value.
bool ReadText(const Option& option, const std::string& value, Reading& reading, std::string& error) {
    if (value.empty()) {
        error = std::string(option.name) + " needs " + option.needs;
        return false;
    }
    reading.line.*option.text = value;
    return true;
}

bool ReadSeed(const Option&, const std::string& value, Reading& reading, std::string& error) {
    uint64_t seed = 0;
    // The full unsigned 64-bit range is allowed, 0 included; the field is optional, so a seed of 0
    // still differs from no seed.
    if (!ParseUint64(value, seed)) {
        error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + value + "\"";
        return false;
    }
    reading.line.seed = seed;
    return true;
}

bool ReadStep(const Option&, const std::string& value, Reading& reading, std::string& error) {
    double step = 0;
    // Written as a negated range test so that NaN is refused too: both comparisons are false for
    // it, whereas testing for "too small or too large" would let it through.
    if (!ParseDouble(value, step) || !(step >= kMinFrameStep && step <= kMaxFrameStep)) {
        error = "--step needs a number of seconds from 0.0001 to 1, not \"" + Excerpt(value) + "\"";
        return false;
    }
    reading.line.step = step;
    return true;
}

bool ReadPlatform(const Option&, const std::string& value, Reading& reading, std::string& error) {
    if (value == "android") {
        reading.line.platform = engine::PlatformKind::Android;
    } else if (value == "desktop") {
        reading.line.platform = engine::PlatformKind::Desktop;
    } else {
        error = "--platform needs android or desktop, not \"" + value + "\"";
        return false;
    }
    return true;
}

bool ReadAutoplay(const Option&, const std::string& value, Reading& reading, std::string& error) {
    // Starts from an earlier --autoplay if there was one, so "--autoplay 3-9 --autoplay" keeps
    // 3-9. Without levels the request keeps the range it already has.
    AutoplayRequest request = reading.line.autoplay.value_or(AutoplayRequest{});
    if (!value.empty() && !ParseLevels(value, request)) {
        error = "--autoplay needs levels N or A-B within 0 to 21, not \"" + value + "\"";
        return false;
    }
    reading.line.autoplay = request;
    return true;
}

bool ReadSkill(const Option&, const std::string& value, Reading& reading, std::string& error) {
    // The accepted names must stay in step with the skill profiles, because RunAutoplay
    // dereferences the looked-up profile unchecked.
    if (value != "novice" && value != "good" && value != "expert") {
        error = "--skill needs novice, good or expert, not \"" + value + "\"";
        return false;
    }
    // Held aside and not put into the request, because --skill may stand before --autoplay on the
    // line.
    reading.skill = value;
    return true;
}

// One row per option: name, what it takes, reader, and for ReadText the field and the words for
// its error. The flag readers return the value of their assignment, which is true, and so report
// success while setting the flag.
constexpr Option kOptions[] = {
    {"--headless", Takes::Nothing,
     [](const Option&, const std::string&, Reading& r, std::string&) { return r.line.headless = true; }},
    {"--help", Takes::Nothing,
     [](const Option&, const std::string&, Reading& r, std::string&) { return r.line.help = true; }},
    {"-h", Takes::Nothing,
     [](const Option&, const std::string&, Reading& r, std::string&) { return r.line.help = true; }},
    {"--script", Takes::Value, ReadText, &CommandLine::script, "a file name (or - for standard input)"},
    {"--save-dir", Takes::Value, ReadText, &CommandLine::saveDir, "a folder name"},
    {"--data-dir", Takes::Value, ReadText, &CommandLine::dataDir, "a folder name"},
    {"--seed", Takes::Value, ReadSeed},
    {"--step", Takes::Value, ReadStep},
    {"--platform", Takes::Value, ReadPlatform},
    {"--audio-out", Takes::Value, ReadText, &CommandLine::audioOut, "a file name"},
    {"--audio-report", Takes::Nothing,
     [](const Option&, const std::string&, Reading& r, std::string&) { return r.line.audioReport = true; }},
    {"--render-audio", Takes::Value, ReadText, &CommandLine::renderAudio, "a folder name"},
    {"--autoplay", Takes::MaybeLevels, ReadAutoplay},
    {"--skill", Takes::Value, ReadSkill},
    {"--flaky-ads", Takes::Nothing,
     [](const Option&, const std::string&, Reading& r, std::string&) { return r.flakyAds = true; }},
    {"--soak", Takes::Nothing,
     [](const Option&, const std::string&, Reading& r, std::string&) { return r.soak = true; }},
    {"--record", Takes::Value, ReadText, &CommandLine::record, "a file name"},
    {"--replay", Takes::Value, ReadText, &CommandLine::replay, "a replay's file or its code"},
};

// Matches the whole argument, so "--seed=7" is not found and ends up as an unknown option; a value
// has to be an argument of its own.
const Option* FindOption(const std::string& arg) {
    for (const Option& option : kOptions) {
        if (option.name == arg) {
            return &option;
        }
    }
    return nullptr;
}

// The options that only make sense together (or apart), once all are read.
bool CheckTogether(Reading& reading, std::string& error) {
    CommandLine& line = reading.line;
    // The optional fields are tested for being given, not for their value, so --seed 0 counts. The
    // options missing here are caught further down: --audio-report needs --audio-out, and the
    // autoplay settings need --autoplay, both of which are in this list.
    const bool runOptions = line.headless || line.script || line.saveDir || line.seed || line.step ||
                            line.platform || line.audioOut || line.autoplay || line.record || line.replay;
    // --help lifts this check and those for --audio-out, --audio-report and --headless, so the
    // usage can be asked for on an incomplete line.
    if (line.renderAudio && runOptions && !line.help) {
        error = "--render-audio DIR takes no other option than --data-dir";
        return false;
    }
    // A script is not asked for here: --headless without anything to run is refused by the last
    // check.
    if (line.audioOut && !line.headless && !line.help) {
        error = "--audio-out needs --headless --script FILE";
        return false;
    }
    if (line.audioReport && !line.audioOut && !line.help) {
        error = "--audio-report goes with --audio-out FILE.wav";
        return false;
    }
    // Comes before the settings are copied, as without --autoplay there is no request to put them
    // in.
    if ((!reading.skill.empty() || reading.flakyAds || reading.soak) && !line.autoplay) {
        error = "--skill, --flaky-ads and --soak go with --autoplay";
        return false;
    }
    if (line.autoplay) {
        // Without --skill the request keeps its own default.
        line.autoplay->skill = reading.skill.empty() ? line.autoplay->skill : reading.skill;
        // Soak brings the flaky ads with it: "--autoplay 3 --soak" sets both, while --flaky-ads
        // alone leaves soak off.
        line.autoplay->flakyAds = reading.flakyAds || reading.soak;
        line.autoplay->soak = reading.soak;
        if (line.script) {
            error = "--autoplay and --script cannot go together";
            return false;
        }
    }
    // --headless, --platform and the two folder options remain allowed beside a replay.
    if (line.replay && (line.script || line.autoplay || line.record || line.audioOut || line.seed || line.step)) {
        error = "--replay plays the replay alone: no --script, --autoplay, --record, --audio-out, --seed or --step";
        return false;
    }
    if (line.headless && !line.script && !line.autoplay && !line.replay && !line.help) {
        error = "--headless needs --script FILE (or --script - for standard input), --autoplay or --replay";
        return false;
    }
    return true;
}

} // namespace

// The arguments must not include the program's name, because the first one is already read as an
// option. Parsing stops at the first error, and `line` may then be partly filled, so it is of use
// only when this returns true.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
    line = CommandLine{};
    Reading reading(line);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const Option* option = FindOption(arg);
        if (option == nullptr) {
            // A lone "-" is not called an option: it means standard input as the value of
            // --script, and is unexpected anywhere else. So "-x" is an unknown option, while "-",
            // "level" and an empty argument are unexpected arguments.
            error = !arg.empty() && arg[0] == '-' && arg != "-" ? "unknown option " + arg
                                                                : "unexpected argument \"" + arg + "\"";
            return false;
        }
        std::string value;
        if (option->takes == Takes::Value && !TakeValue(args, i, value, error)) {
            return false;
        }
        // Levels are optional, so the next argument is taken only if it cannot be an option:
        // "--autoplay 3-9" uses it up, while "--autoplay --soak" leaves --soak for the next turn.
        // An empty argument is left as well, and is then refused as unexpected.
        if (option->takes == Takes::MaybeLevels && i + 1 < args.size() && !args[i + 1].empty() &&
            args[i + 1][0] != '-') {
            value = args[++i];
        }
        if (!option->read(*option, value, reading, error)) {
            return false;
        }
    }
    // Runs only after the whole line is read, so the order of the options does not matter to these
    // checks.
    return CheckTogether(reading, error);
}

// Written by hand and not built from kOptions, so an option that is added or changed, or a new
// default, has to be entered here as well.
std::string UsageText() {
    return "usage: bossfall [--headless] [--script FILE|-] [--save-dir DIR] [--data-dir DIR] [--seed N]\n"
           "                [--step SECONDS] [--platform android|desktop] [--autoplay [LEVELS]]\n"
           "                [--skill NAME] [--flaky-ads] [--soak] [--record FILE] [--audio-out FILE.wav]\n"
           "                [--audio-report] [--help]\n"
           "       bossfall [--headless] --replay FILE|CODE [--save-dir DIR] [--data-dir DIR]\n"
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
           "  --replay FILE|CODE  watch a replay (a file or the code a player shared); with --headless,\n"
           "                    check it and print how its battle ends\n"
           "  --audio-out FILE  write what the mixer plays during a headless run as a WAV file\n"
           "  --audio-report    after an --audio-out run, print the mix's loudness, peak, limiter\n"
           "                    time and music-to-effects balance\n"
           "  --render-audio DIR  write every sound clip into DIR as a WAV file, then end\n"
           "  --help            show this text\n";
}

} // namespace app
