// Script parsing: a cursor over one line (words, quoted words, comments, the
// rest of the line) and one reader per command.
#include "harness/script.h"

#include "harness/event_text.h"
#include "harness/excerpt.h"
#include "harness/number_parse.h"

#include <cmath>
#include <utility>

namespace app {

namespace {

// The carriage return counts as a blank, so a line handed to ParseLine with its ending still on
// does not get one stuck to its last word.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads one line word by word. A `#` that starts a word starts the comment.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : line(text) {}

    // True when only blanks or a comment are left.
    bool AtEnd() {
        // After the blanks are skipped, `pos` is at the start of a word, so only a # there ends
        // the line; in a#b it belongs to the word. Moving `pos` here loses nothing, since Word and
        // Rest skip blanks too.
        SkipBlanks();
        return pos >= line.size() || line[pos] == '#';
    }

    // The next word (call when !AtEnd()); false with a message for a bad quoted word.
    bool Word(std::string& word, std::string& error) {
        SkipBlanks();
        word.clear();
        // Reads line[pos] without a bounds check, which is why AtEnd must have returned false just
        // before.
        if (line[pos] != '"') {
            // In a bare word quotes, backslashes and # are ordinary characters: a"b#c is one word
            // of five characters.
            while (pos < line.size() && !IsBlank(line[pos])) {
                word += line[pos++];
            }
            return true;
        }
        ++pos;
        while (pos < line.size() && line[pos] != '"') {
            char c = line[pos++];
            if (c == '\\' && pos < line.size()) {
                const char next = line[pos++];
                switch (next) {
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case '"':
                case '\\':
                    c = next;
                    break;
                default:
                    word += '\\';
                    c = next;
                }
            }
            word += c;
        }
        if (pos >= line.size()) {
            error = "missing closing quote";
            return false;
        }
        ++pos;
        // Without this check "ab"cd would silently become two words, ab and cd.
        if (pos < line.size() && !IsBlank(line[pos])) {
            error = "a quoted word must end at its closing quote";
            return false;
        }
        return true;
    }

    // Everything after the words read so far, without the comment and the blanks around it.
    std::string_view Rest() {
        // Gives the raw text: quotes and escapes are not resolved, so blanks inside need no
        // quoting, and quotes written around the text become part of it. For `a b#c  # note` the
        // result is `a b#c`, since only a # at the start or after a blank begins the comment.
        SkipBlanks();
        const size_t start = pos;
        size_t end = line.size();
        for (size_t i = start; i < line.size(); ++i) {
            if (line[i] == '#' && (i == start || IsBlank(line[i - 1]))) {
                end = i;
                break;
            }
        }
        while (end > start && IsBlank(line[end - 1])) {
            --end;
        }
        pos = line.size();
        // Points into the caller's line, so callers copy it into a std::string before they store
        // it.
        return line.substr(start, end - start);
    }

private:
    void SkipBlanks() {
        while (pos < line.size() && IsBlank(line[pos])) {
            ++pos;
        }
    }

    std::string_view line;
    size_t pos = 0;
};

// The words that follow the command name.
bool ReadWords(LineCursor& cursor, std::vector<std::string>& words, std::string& error) {
    // Words are appended one by one, and a quoted "" arrives as an empty word, so the number of
    // words alone does not show that they hold text.
    std::string word;
    while (!cursor.AtEnd()) {
        if (!cursor.Word(word, error)) {
            return false;
        }
        words.push_back(word);
    }
    return true;
}

// Always false, so that a reader can set the message and refuse the line in one return statement.
bool Usage(std::string& error, const char* usage) {
    error = std::string("usage: ") + usage;
    return false;
}

// Like Usage, but quotes the offending word, cut to 40 bytes by Excerpt so that a huge word cannot
// flood the message.
bool Bad(std::string& error, const std::string& what, const std::string& word, const char* usage) {
    error = what + ": \"" + Excerpt(word) + "\" (usage: " + usage + ")";
    return false;
}

// Takes digits only, no sign or blank, and leaves the bounds of `text` to the caller. With `at` 5
// and `count` 2 in 2024-03-09T08:05:00 it reads 0 and 3 and gives 3.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& value) {
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// YYYY-MM-DDTHH:MM:SS, a real date and time of day.
bool ParseDateTime(std::string_view text, engine::DateTime& t) {
    // The length comes first because the fixed positions below, up to index 18, are read
    // unchecked.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return false;
    }
    if (!ReadDigits(text, 0, 4, t.year) || !ReadDigits(text, 5, 2, t.month) ||
        !ReadDigits(text, 8, 2, t.day) || !ReadDigits(text, 11, 2, t.hour) ||
        !ReadDigits(text, 14, 2, t.minute) || !ReadDigits(text, 17, 2, t.second)) {
        return false;
    }
    // The month is tested before DaysInMonth is called with it. 2023-02-29T00:00:00 has the right
    // shape but fails here, as February of that year has 28 days; a leap second, 60, is refused
    // too.
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= engine::DaysInMonth(t.year, t.month) &&
           t.hour <= 23 && t.minute <= 59 && t.second <= 59;
}

// The order here recurs in many readers below: collect the words, check their number, convert
// them, and set `body` last, so that a refused line leaves `body` as it was.
bool ParseSeed(LineCursor& cursor, CommandBody& body, std::string& error) {
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.size() != 1) {
        return Usage(error, "seed N");
    }
    SeedCommand command;
    if (!ParseUint64(args[0], command.seed)) {
        return Bad(error, "not a whole number from 0 to 18446744073709551615", args[0], "seed N");
    }
    body = command;
    return true;
}

bool ParseClock(LineCursor& cursor, CommandBody& body, std::string& error) {
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.size() != 1) {
        return Usage(error, "clock YYYY-MM-DDTHH:MM:SS");
    }
    ClockCommand command;
    if (!ParseDateTime(args[0], command.time)) {
        return Bad(error, "not a UTC date and time", args[0], "clock YYYY-MM-DDTHH:MM:SS");
    }
    body = command;
    return true;
}

// Reads its line in steps rather than with one ReadWords, because the type in the first word
// decides how the value is read: as raw text for a string, as one word for a number.
bool ParsePref(LineCursor& cursor, CommandBody& body, std::string& error) {
    static const char* kUsage = "pref int|float|string KEY VALUE";
    std::string type;
    std::string key;
    if (cursor.AtEnd() || !cursor.Word(type, error)) {
        // Two failures meet here: with no word left `error` is still empty and the usage is given,
        // while a badly quoted word has set its own message, which is kept. This relies on
        // ParseLine clearing `error` first.
        return error.empty() ? Usage(error, kUsage) : false;
    }
    if (type != "int" && type != "float" && type != "string") {
        return Bad(error, "unknown value type", type, kUsage);
    }
    if (cursor.AtEnd() || !cursor.Word(key, error)) {
        return error.empty() ? Usage(error, kUsage) : false;
    }
    // A key written as "" is a word and gets past AtEnd, so it is refused here.
    if (key.empty()) {
        return Usage(error, kUsage);
    }
    PrefCommand command;
    command.key = key;
    if (type == "string") {
        // This branch cannot fail: with nothing after the key the value is the empty string. `pref
        // string name Big Knight` stores Big Knight without needing quotes.
        command.value = std::string(cursor.Rest());
        body = std::move(command);
        return true;
    }
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.size() != 1) {
        return Usage(error, kUsage);
    }
    if (type == "int") {
        int32_t value = 0;
        if (!ParseInt32(args[0], value)) {
            return Bad(error, "not a 32-bit integer", args[0], kUsage);
        }
        command.value = value;
    } else {
        float value = 0;
        if (!ParseFloat(args[0], value)) {
            return Bad(error, "not a 32-bit float", args[0], kUsage);
        }
        command.value = value;
    }
    body = std::move(command);
    return true;
}

bool ParseLoad(LineCursor& cursor, CommandBody& body, std::string& error) {
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.size() != 1 || args[0].empty()) {
        return Usage(error, "load SCENE");
    }
    body = LoadCommand{args[0]};
    return true;
}

bool ParseWait(LineCursor& cursor, CommandBody& body, std::string& error) {
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.size() != 1) {
        return Usage(error, "wait SECONDS");
    }
    double seconds = 0;
    // Written as a negated range so that nan, for which both comparisons are false, is refused as
    // well; the upper limit shuts out inf.
    if (!ParseDouble(args[0], seconds) || !(seconds >= 0 && seconds <= kMaxWaitSeconds)) {
        return Bad(error, "not a number of seconds (0 to 86400)", args[0], "wait SECONDS");
    }
    body = WaitCommand{seconds};
    return true;
}

bool ParseFrames(LineCursor& cursor, CommandBody& body, std::string& error) {
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.size() != 1) {
        return Usage(error, "frames N");
    }
    int64_t count = 0;
    if (!ParseInt64(args[0], count) || count < 0 || count > kMaxFrames) {
        return Bad(error, "not a number of frames (0 to 5184000)", args[0], "frames N");
    }
    body = FramesCommand{count};
    return true;
}

bool ParseCall(LineCursor& cursor, CommandBody& body, std::string& error) {
    static const char* kUsage = "call Class.Method [INT]";
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.empty() || args.size() > 2) {
        return Usage(error, kUsage);
    }
    const size_t dot = args[0].find('.');
    // Demands exactly one dot with text on both sides: Shop.Buy splits at index 4 into Shop and
    // Buy, while .Buy, Shop. and A.B.C are refused.
    if (dot == std::string::npos || dot == 0 || dot + 1 == args[0].size() ||
        args[0].find('.', dot + 1) != std::string::npos) {
        return Bad(error, "not Class.Method", args[0], kUsage);
    }
    CallCommand command;
    command.className = args[0].substr(0, dot);
    command.method = args[0].substr(dot + 1);
    if (args.size() == 2 && !ParseInt32(args[1], command.argument)) {
        return Bad(error, "not a 32-bit integer", args[1], kUsage);
    }
    body = std::move(command);
    return true;
}

bool ParsePost(LineCursor& cursor, CommandBody& body, std::string& error) {
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.empty()) {
        return Usage(error, "post EventName [FIELDS...]");
    }
    PostCommand command;
    if (!Observer::EventFromName(args[0], command.event)) {
        return Bad(error, "unknown event", args[0], "post EventName [FIELDS...]");
    }
    // Drops the event name, so fields[0] is the first payload field. Quoted words are already
    // resolved here, which lets text written by AppendQuoted come back unchanged.
    const std::vector<std::string> fields(args.begin() + 1, args.end());
    if (!ParsePayload(command.event, fields, command.payload, error)) {
        return false;
    }
    body = std::move(command);
    return true;
}

// The most fingers a script may hold down at once: one hand's worth, twice.
constexpr int32_t kLastFinger = 9;

bool ParseTouch(LineCursor& cursor, CommandBody& body, std::string& error) {
    static const char* kUsage = "touch began|moved|stationary|ended X Y [FINGER]";
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.size() != 3 && args.size() != 4) {
        return Usage(error, kUsage);
    }
    TouchCommand command;
    if (args[0] == "began") {
        command.phase = engine::TouchPhase::Began;
    } else if (args[0] == "moved") {
        command.phase = engine::TouchPhase::Moved;
    } else if (args[0] == "stationary") {
        command.phase = engine::TouchPhase::Stationary;
    } else if (args[0] == "ended") {
        command.phase = engine::TouchPhase::Ended;
    } else {
        return Bad(error, "unknown touch phase", args[0], kUsage);
    }
    for (size_t i = 1; i <= 2; ++i) {
        float value = 0;
        // ParseFloat accepts inf and nan, which are no place on a screen, so they are sorted out
        // here. Negative values pass.
        if (!ParseFloat(args[i], value) || !std::isfinite(value)) {
            return Bad(error, "not a pixel coordinate", args[i], kUsage);
        }
        (i == 1 ? command.pixel.x : command.pixel.y) = value;
    }
    if (args.size() == 4) {
        int32_t finger = 0;
        if (!ParseInt32(args[3], finger) || finger < 0 || finger > kLastFinger) {
            return Bad(error, "not a finger from 0 to 9", args[3], kUsage);
        }
        command.finger = finger;
    }
    body = command;
    return true;
}

bool ParseKey(LineCursor& cursor, CommandBody& body, std::string& error) {
    static const char* kUsage =
        "key pressed|released NAME (Escape Home Left Right Up Down W A S D 1 2 3 4 5 J "
        "K L U I P)";
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    // The press word is checked here, so that the comparison below can treat anything but pressed
    // as released.
    if (args.size() != 2 || (args[0] != "pressed" && args[0] != "released")) {
        return Usage(error, kUsage);
    }
    KeyCommand command;
    command.pressed = args[0] == "pressed";
    if (!engine::KeyFromName(args[1], command.key)) {
        return Bad(error, "unknown key", args[1], kUsage);
    }
    body = command;
    return true;
}

bool ParseSafeArea(LineCursor& cursor, CommandBody& body, std::string& error) {
    static const char* kUsage = "safearea LEFT TOP RIGHT BOTTOM";
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.size() != 4) {
        return Usage(error, kUsage);
    }
    SafeAreaCommand command;
    // The pointers follow the word order of the usage line, so args[i] lands in *sides[i]; a
    // change to one order must be made in the other.
    float* sides[] = {&command.insets.left, &command.insets.top, &command.insets.right,
                      &command.insets.bottom};
    for (size_t i = 0; i < 4; ++i) {
        if (!ParseFloat(args[i], *sides[i]) || !std::isfinite(*sides[i]) || *sides[i] < 0) {
            return Bad(error, "not an inset in pixels (0 or more)", args[i], kUsage);
        }
    }
    body = command;
    return true;
}

bool ParsePlatform(LineCursor& cursor, CommandBody& body, std::string& error) {
    static const char* kUsage = "platform android|desktop";
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.size() != 1) {
        return Usage(error, kUsage);
    }
    if (args[0] == "android") {
        body = PlatformCommand{engine::PlatformKind::Android};
    } else if (args[0] == "desktop") {
        body = PlatformCommand{engine::PlatformKind::Desktop};
    } else {
        return Bad(error, "unknown platform", args[0], kUsage);
    }
    return true;
}

bool ParseScreen(LineCursor& cursor, CommandBody& body, std::string& error) {
    static const char* kUsage = "screen W H";
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.size() != 2) {
        return Usage(error, kUsage);
    }
    ScreenCommand command;
    for (size_t i = 0; i < 2; ++i) {
        int32_t value = 0;
        if (!ParseInt32(args[i], value) || value <= 0) {
            return Bad(error, "not a size in pixels (1 or more)", args[i], kUsage);
        }
        (i == 0 ? command.width : command.height) = value;
    }
    body = command;
    return true;
}

bool ParsePrint(LineCursor& cursor, CommandBody& body, std::string& error) {
    static const char* kUsage = "print prefs | print object NAME | print widget NAME | print widgets";
    std::string what;
    if (cursor.AtEnd() || !cursor.Word(what, error)) {
        return error.empty() ? Usage(error, kUsage) : false;
    }
    if (what == "prefs") {
        if (!cursor.AtEnd()) {
            return Usage(error, kUsage);
        }
        body = PrintPrefsCommand{};
        return true;
    }
    if (what == "object") {
        // Rest instead of Word lets a name with blanks be written without quotes, such as `print
        // object Boss 2`; quotes would count as part of the name.
        const std::string_view name = cursor.Rest();
        if (name.empty()) {
            return Usage(error, kUsage);
        }
        body = PrintObjectCommand{std::string(name)};
        return true;
    }
    if (what == "widget") {
        const std::string_view name = cursor.Rest();
        if (name.empty()) {
            return Usage(error, kUsage);
        }
        body = PrintWidgetCommand{std::string(name)};
        return true;
    }
    if (what == "widgets") {
        if (!cursor.AtEnd()) {
            return Usage(error, kUsage);
        }
        body = PrintWidgetsCommand{};
        return true;
    }
    return Bad(error, "unknown thing to print", what, kUsage);
}

bool ParseQuit(LineCursor& cursor, CommandBody& body, std::string& error) {
    if (!cursor.AtEnd()) {
        return Usage(error, "quit");
    }
    body = QuitCommand{};
    return true;
}

// Covers three forms of two words each. The first word picks the form: latency and finish are
// tried first, and what remains must be a kind of ad followed by its fill. Only the members that
// belong to the chosen form are set; the others keep their defaults.
bool ParseAd(LineCursor& cursor, CommandBody& body, std::string& error) {
    static const char* kUsage =
        "ad rewarded|interstitial|appopen fill|nofill|failshow | ad latency SECONDS | ad finish reward|close";
    std::vector<std::string> args;
    if (!ReadWords(cursor, args, error)) {
        return false;
    }
    if (args.size() != 2) {
        return Usage(error, kUsage);
    }
    AdCommand command;
    if (args[0] == "latency") {
        command.action = AdCommand::Action::Latency;
        // ParseDouble lets inf and nan through, so they are refused here. Unlike `wait`, a latency
        // has no upper limit.
        if (!ParseDouble(args[1], command.seconds) || !std::isfinite(command.seconds) ||
            command.seconds < 0) {
            return Bad(error, "not a number of seconds (0 or more)", args[1], kUsage);
        }
    } else if (args[0] == "finish") {
        command.action = AdCommand::Action::Finish;
        if (args[1] == "reward") {
            command.ending = platform::ads::AdEnding::Reward;
        } else if (args[1] == "close") {
            command.ending = platform::ads::AdEnding::Close;
        } else {
            return Bad(error, "unknown ending", args[1], kUsage);
        }
    } else {
        command.action = AdCommand::Action::Fill;
        if (args[0] == "rewarded") {
            command.kind = engine::ads::AdKind::Rewarded;
        } else if (args[0] == "interstitial") {
            command.kind = engine::ads::AdKind::Interstitial;
        } else if (args[0] == "appopen") {
            command.kind = engine::ads::AdKind::AppOpen;
        } else {
            return Bad(error, "unknown kind of ad", args[0], kUsage);
        }
        if (args[1] == "fill") {
            command.fill = platform::ads::AdFill::Fill;
        } else if (args[1] == "nofill") {
            command.fill = platform::ads::AdFill::NoFill;
        } else if (args[1] == "failshow") {
            command.fill = platform::ads::AdFill::FailShow;
        } else {
            return Bad(error, "unknown fill", args[1], kUsage);
        }
    }
    body = command;
    return true;
}

using Reader = bool (*)(LineCursor&, CommandBody&, std::string&);

// Pairs a command word with its reader. The names are views of literals and the readers plain
// functions, so the table below can be constexpr.
struct CommandName {
    std::string_view name;
    Reader reader;
};

// The single list of commands: a new command needs a reader above and an entry here, or ParseLine
// calls it unknown. The names must differ, since the first match wins.
constexpr CommandName kCommands[] = {
    {"seed", ParseSeed},         {"clock", ParseClock},       {"pref", ParsePref},
    {"load", ParseLoad},         {"wait", ParseWait},         {"frames", ParseFrames},
    {"call", ParseCall},         {"post", ParsePost},         {"touch", ParseTouch},
    {"key", ParseKey},           {"platform", ParsePlatform}, {"screen", ParseScreen},
    {"print", ParsePrint},       {"quit", ParseQuit},         {"ad", ParseAd},
    {"safearea", ParseSafeArea},
};

} // namespace

// Fills command.body only; the line number is the caller's to set. `error` is cleared because
// ParsePref and ParsePrint take an empty one to mean that a word was missing.
LineKind ParseLine(std::string_view line, Command& command, std::string& error) {
    error.clear();
    LineCursor cursor(line);
    if (cursor.AtEnd()) {
        return LineKind::Empty;
    }
    std::string name;
    if (!cursor.Word(name, error)) {
        return LineKind::Error;
    }
    for (const CommandName& entry : kCommands) {
        if (entry.name == name) {
            if (!entry.reader(cursor, command.body, error)) {
                // The name goes in front here, so readers need not add it: `frames` alone gives
                // "frames: usage: frames N".
                error = name + ": " + error;
                return LineKind::Error;
            }
            return LineKind::Command;
        }
    }
    error = "unknown command \"" + Excerpt(name) + "\"";
    return LineKind::Error;
}

// Stops at the first bad line. The commands before it stay in `script`, so the caller must go by
// the result and not by whether the list is empty.
bool ParseScript(std::string_view text, Script& script, ScriptError& error) {
    script.commands.clear();
    if (text.size() > kMaxScriptBytes) {
        error.line = 0;
        error.message = "the script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
        return false;
    }
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // Steps over the line feed. After a last line without one `start` is size + 1, which also
        // ends the loop, and a closing line feed adds no empty line.
        start = end + 1;
        ++lineNumber;
        // Done before the length check, so that a line of exactly kMaxLineBytes passes with either
        // kind of line ending.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.size() > kMaxLineBytes) {
            error.line = lineNumber;
            error.message =
                "line longer than " + std::to_string(kMaxLineBytes) + " bytes: \"" + Excerpt(line) + "\"";
            return false;
        }
        Command command;
        // Empty and comment lines are counted too, so the numbers match those of a text editor.
        command.line = lineNumber;
        std::string message;
        switch (ParseLine(line, command, message)) {
        case LineKind::Empty:
            break;
        case LineKind::Command:
            script.commands.push_back(std::move(command));
            break;
        case LineKind::Error:
            error.line = lineNumber;
            error.message = message;
            return false;
        }
    }
    return true;
}

std::string FormatScriptError(const ScriptError& error) {
    if (error.line == 0) {
        return "script: " + error.message; // the whole script, no line of it
    }
    return "script:" + std::to_string(error.line) + ": " + error.message;
}

} // namespace app
