/*
 * Turns command values into script text and writes them to a stream, joining consecutive frame
 * commands into one line. A visitor picks the text by the command's type, and an empty result
 * tells the recorder to write a comment instead. Frame counts collect in pendingFrames, and every
 * other write flushes that count first, so the output keeps the order in which commands were
 * recorded. A count still held when recording ends reaches the stream only through Finish.
 */
#include "harness/script_recorder.h"

#include "engine/prefs.h"

#include <cstdio>
#include <type_traits>

namespace app {

namespace {

// A cancelled touch is written as ended, so the two read the same in a recording.
const char* PhaseName(engine::TouchPhase phase) {
    switch (phase) {
    case engine::TouchPhase::Began:
        return "began";
    case engine::TouchPhase::Moved:
        return "moved";
    case engine::TouchPhase::Stationary:
        return "stationary";
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
        return "ended";
    }
    return "ended";
}

const char* FillName(platform::ads::AdFill fill) {
    switch (fill) {
    case platform::ads::AdFill::Fill:
        return "fill";
    case platform::ads::AdFill::NoFill:
        return "nofill";
    case platform::ads::AdFill::FailShow:
        return "failshow";
    }
    return "fill";
}

// Pads to two digits, so month 3 becomes 03 in the clock line; the buffer leaves room for seven
// characters.
std::string Two(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Quoted when it holds a space, a quote or a backslash, or is empty.
std::string Word(const std::string& text) {
    // A tab or a # also forces quotes, since a bare word that starts with # would read back as a
    // comment.
    if (!text.empty() && text.find_first_of(" \t\"\\#") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// std::visit needs an overload for every alternative of CommandBody, so a new command does not
// compile until it has one here. Returning an empty string marks a command as having no line form.
struct Formatter {
    std::string operator()(const SeedCommand& c) const { return "seed " + std::to_string(c.seed); }
    std::string operator()(const ClockCommand& c) const {
        const engine::DateTime& t = c.time;
        return "clock " + std::to_string(t.year) + "-" + Two(t.month) + "-" + Two(t.day) + "T" + Two(t.hour) +
               ":" + Two(t.minute) + ":" + Two(t.second);
    }
    std::string operator()(const PrefCommand& c) const {
        if (const auto* i = std::get_if<int32_t>(&c.value)) {
            return "pref int " + c.key + " " + std::to_string(*i);
        }
        if (const auto* f = std::get_if<float>(&c.value)) {
            return "pref float " + c.key + " " + engine::FormatFloat(*f);
        }
        return "pref string " + c.key + " " + std::get<std::string>(c.value);
    }
    std::string operator()(const LoadCommand& c) const { return "load " + Word(c.scene); }
    std::string operator()(const WaitCommand&) const { return {}; }
    std::string operator()(const FramesCommand& c) const { return "frames " + std::to_string(c.count); }
    std::string operator()(const CallCommand&) const { return {}; }
    std::string operator()(const PostCommand&) const { return {}; }
    std::string operator()(const TouchCommand& c) const {
        std::string line = std::string("touch ") + PhaseName(c.phase) + " " + engine::FormatFloat(c.pixel.x) +
                           " " + engine::FormatFloat(c.pixel.y);
        // The finger is left out when it is 0, which is also the default in TouchCommand; finger 1
        // adds a fourth argument.
        return c.finger == 0 ? line : line + " " + std::to_string(c.finger);
    }
    std::string operator()(const KeyCommand& c) const {
        return std::string(c.pressed ? "key pressed " : "key released ") + engine::KeyName(c.key);
    }
    std::string operator()(const SafeAreaCommand& c) const {
        return "safearea " + engine::FormatFloat(c.insets.left) + " " + engine::FormatFloat(c.insets.top) +
               " " + engine::FormatFloat(c.insets.right) + " " + engine::FormatFloat(c.insets.bottom);
    }
    std::string operator()(const PrintWidgetCommand& c) const { return "print widget " + Word(c.name); }
    std::string operator()(const PrintWidgetsCommand&) const { return "print widgets"; }
    std::string operator()(const PlatformCommand& c) const {
        return c.platform == engine::PlatformKind::Android ? "platform android" : "platform desktop";
    }
    std::string operator()(const ScreenCommand& c) const {
        return "screen " + std::to_string(c.width) + " " + std::to_string(c.height);
    }
    std::string operator()(const PrintPrefsCommand&) const { return "print prefs"; }
    std::string operator()(const PrintObjectCommand& c) const { return "print object " + Word(c.name); }
    std::string operator()(const QuitCommand&) const { return "quit"; }
    std::string operator()(const AdCommand& c) const {
        switch (c.action) {
        case AdCommand::Action::Fill:
            return std::string("ad ") + engine::ads::AdKindName(c.kind) + " " + FillName(c.fill);
        case AdCommand::Action::Latency: {
            char text[48];
            // 17 significant digits are enough for any double to read back as the same value.
            std::snprintf(text, sizeof text, "ad latency %.17g", c.seconds);
            return text;
        }
        case AdCommand::Action::Finish:
            return c.ending == platform::ads::AdEnding::Reward ? "ad finish reward" : "ad finish close";
        }
        return {};
    }
};

} // namespace

std::string FormatCommand(const CommandBody& body) {
    return std::visit(Formatter{}, body);
}

// The text should be a single line, because only its start gets the comment sign.
void ScriptRecorder::Comment(const std::string& text) {
    FlushFrames();
    std::fprintf(out, "# %s\n", text.c_str());
}

void ScriptRecorder::Record(const CommandBody& body) {
    if (const auto* frames = std::get_if<FramesCommand>(&body)) {
        // Nothing is written yet: three commands of one frame each followed by a touch come out as
        // frames 3 and then the touch line.
        pendingFrames += frames->count;
        return;
    }
    FlushFrames();
    const std::string line = FormatCommand(body);
    if (line.empty()) {
        // The number is the position in CommandBody, counted from 0, so a wait gives 4 and a post
        // gives 7. Reordering the variant changes these numbers.
        std::fprintf(out, "# not recordable: command %zu\n", body.index());
        return;
    }
    std::fprintf(out, "%s\n", line.c_str());
}

void ScriptRecorder::FlushFrames() {
    // With nothing pending no line is written, so callers can flush without checking first.
    if (pendingFrames > 0) {
        std::fprintf(out, "frames %lld\n", static_cast<long long>(pendingFrames));
        pendingFrames = 0;
    }
}

// Flushes the stream but does not close it; that stays with the caller.
void ScriptRecorder::Finish() {
    FlushFrames();
    std::fflush(out);
}

} // namespace app
