// Trace lines: the time stamp, the word and its details, written in one piece.
#include "app/trace.h"

#include "app/event_text.h"

namespace app {

namespace {

// Real time in seconds with three decimals, then the word: 1.5 and "quit" give "1.500 quit". Words
// that take details bring their own trailing space. The buffer cuts the result at 47 characters,
// so word must stay a short literal.
std::string Stamp(const engine::FrameTime& time, const char* word) {
    char text[48];
    std::snprintf(text, sizeof text, "%.3f %s", time.RealTime(), word);
    return text;
}

// std::visit picks the overload for the type the value holds; strings are escaped on the way, so a
// stored line break cannot split a trace line.
struct AppendValue {
    std::string& out;
    void operator()(int32_t value) const { out += std::to_string(value); }
    void operator()(float value) const { out += engine::FormatFloat(value); }
    void operator()(const std::string& value) const { AppendOneLine(out, value); }
};

} // namespace

void AppendPrefValue(std::string& out, const engine::PrefValue& value) {
    std::visit(AppendValue{out}, value);
}

// Keeps one entry on one line: a line feed or carriage return becomes a backslash and a letter, so
// three characters with a line feed in the middle come out as four.
void AppendOneLine(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
}

void Trace::Event(Observer::EventID eventID, const Observer::EventPayload& payload) {
    std::string line = Stamp(time, "event ");
    line += Observer::EventName(eventID);
    AppendPayloadText(line, payload);
    Write(line);
}

void Trace::Scene(const std::string& name) {
    std::string line = Stamp(time, "scene ");
    AppendOneLine(line, name);
    Write(line);
}

// An int32_t 5 under the key "Gold" at 2 seconds gives "2.000 pref Gold 5".
void Trace::Pref(const std::string& key, const engine::PrefValue& value) {
    std::string line = Stamp(time, "pref ");
    AppendOneLine(line, key);
    line += ' ';
    AppendPrefValue(line, value);
    Write(line);
}

// Only Error gets its own word; every other level is written as "log".
void Trace::Log(engine::LogLevel level, const std::string& text) {
    std::string line = Stamp(time, level == engine::LogLevel::Error ? "error " : "log ");
    AppendOneLine(line, text);
    Write(line);
}

void Trace::TimeScale(float scale) {
    std::string line = Stamp(time, "timescale ");
    line += engine::FormatFloat(scale);
    Write(line);
}

void Trace::Play(int channel, const std::string& clip) {
    std::string line = Stamp(time, "play ");
    line += std::to_string(channel);
    line += ' ';
    AppendOneLine(line, clip);
    Write(line);
}

void Trace::Quit() {
    std::string line = Stamp(time, "quit");
    Write(line);
}

// Both names go in unescaped, so they must hold no line break.
void Trace::Anim(const std::string& object, const std::string& trigger) {
    std::string line = Stamp(time, "anim ");
    line += object;
    line += ' ';
    line += trigger;
    Write(line);
}

void Trace::Ad(const std::string& details) {
    std::string line = Stamp(time, "ad ");
    AppendOneLine(line, details);
    Write(line);
}

// The one entry without a time stamp: the escaped text is the whole line.
void Trace::Print(const std::string& text) {
    std::string line;
    AppendOneLine(line, text);
    Write(line);
}

// Adds the line break to the caller's string itself, so a line must be passed only once. The
// length comes from size(), so a null character inside the text does not cut the line short.
void Trace::Write(std::string& line) {
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
}

} // namespace app
