// A scenario script as the runner executes it: one command per line, parsed
// and checked before anything runs.
//
//   app::Script script;
//   app::ScriptError error;
//   if (!app::ParseScript(text, script, error)) {
//       std::fprintf(stderr, "%s\n", app::FormatScriptError(error).c_str()); // "script:3: ..."
//   }
//
// Lines: `#` at the start of a word begins a comment that runs to the end of
// the line; blank lines and comment lines are skipped; words are separated by
// spaces or tabs; a word in double quotes may hold spaces (\" and \\ escape).
// The commands and their arguments are listed in README.md.
#pragma once

#include "core/event_callback.h"
#include "core/event_id.h"
#include "engine/ads.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "platform/sim/simulated_ad_network.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

struct SeedCommand {
    uint64_t seed = 0;
};
struct ClockCommand {
    engine::DateTime time;
};
struct PrefCommand {
    std::string key;
    engine::PrefValue value;
};
struct LoadCommand {
    std::string scene;
};
struct WaitCommand {
    double seconds = 0;
};
struct FramesCommand {
    int64_t count = 0;
};
struct CallCommand {
    std::string className;
    std::string method;
    int32_t argument = 0;
};
struct PostCommand {
    Observer::EventID event = Observer::EventID::None;
    Observer::EventPayload payload;
};
struct TouchCommand {
    engine::TouchPhase phase = engine::TouchPhase::Began;
    engine::Vec2 pixel{};
    int finger = 0;
};
// `key pressed NAME` / `key released NAME`.
struct KeyCommand {
    engine::Key key = engine::Key::Escape;
    bool pressed = false;
};
struct SafeAreaCommand {
    engine::SafeAreaInsets insets;
};
struct PlatformCommand {
    engine::PlatformKind platform = engine::PlatformKind::Desktop;
};
struct ScreenCommand {
    int width = 0;
    int height = 0;
};
struct PrintPrefsCommand {};
struct PrintObjectCommand {
    std::string name;
};
struct PrintWidgetCommand {
    std::string name;
};
struct PrintWidgetsCommand {};
struct QuitCommand {};
// `ad KIND fill|nofill|failshow`, `ad latency SECONDS`, `ad finish reward|close`.
struct AdCommand {
    enum class Action { Fill, Latency, Finish };
    Action action = Action::Fill;
    engine::ads::AdKind kind = engine::ads::AdKind::Rewarded;
    platform::ads::AdFill fill = platform::ads::AdFill::Fill;
    double seconds = 0;
    platform::ads::AdEnding ending = platform::ads::AdEnding::Close;
};

using CommandBody =
    std::variant<SeedCommand, ClockCommand, PrefCommand, LoadCommand, WaitCommand, FramesCommand, CallCommand,
                 PostCommand, TouchCommand, KeyCommand, PlatformCommand, ScreenCommand, PrintPrefsCommand,
                 PrintObjectCommand, QuitCommand, AdCommand, SafeAreaCommand, PrintWidgetCommand,
                 PrintWidgetsCommand>;

struct Command {
    int line = 0; // 1-based line of the script
    CommandBody body;
};

struct Script {
    std::vector<Command> commands;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

enum class LineKind { Command, Empty, Error };

// Parses one line. Empty for a blank or comment line; Error sets `error` to a
// message without the line number.
LineKind ParseLine(std::string_view line, Command& command, std::string& error);

// Parses a whole script (lines end with \n; a \r before it is dropped). Stops
// at the first bad line; false then, with its line number and message.
bool ParseScript(std::string_view text, Script& script, ScriptError& error);

// What a script may ask: larger scripts, longer lines, longer waits and more
// frames are refused when it is read (a day of frames at 60 per second).
inline constexpr size_t kMaxScriptBytes = 4u << 20;
inline constexpr size_t kMaxLineBytes = 16u << 10;
inline constexpr double kMaxWaitSeconds = 86400;
inline constexpr int64_t kMaxFrames = 5184000;

// "script:LINE: message"
std::string FormatScriptError(const ScriptError& error);

} // namespace app
