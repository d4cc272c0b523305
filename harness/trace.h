// The scenario runner's trace: one line per happening on standard output,
// first the real (unscaled) time since the run began in seconds with three
// decimals, then a word and its details:
//
//   0.017 scene Menu
//   1.250 event OnPlaySound 1 1
//   1.250 pref SoundManagernumberMusic 0.5
//   2.000 log Interstitial ad loaded
//   2.000 error Failed to load the ad
//   2.017 timescale 0
//   2.017 play 1 button
//   2.500 ad load rewarded bossfall-android/rewarded
//   2.500 ad show rewarded
//   3.500 quit
//   3.517 anim boss_0 skill0
//
// Lines of `print` commands carry no time: `pref KEY VALUE`, `object NAME ...`.
// Text stays on its line: a line break inside it is written as \n (\r as \r).
//
// Lines are gathered in a buffer that goes out at the end of every frame
// (Flush), when the trace ends, at exit() and on a crash: while a trace lives,
// SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL write what it holds to the
// stream's file with write(2) and then let the signal take its course.
//
// Lifetime: holds the output stream and the world's clock by reference; both
// must outlive it. Only one trace at a time is written out on a crash: the
// one made last. Writing a line may allocate; nothing else does.
#pragma once

#include "core/event_callback.h"
#include "core/event_id.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace app {

class Trace {
public:
    Trace(std::FILE* output, const engine::FrameTime& frameTime);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void Event(Observer::EventID eventID, const Observer::EventPayload& payload);
    void Scene(const std::string& name);
    void Pref(const std::string& key, const engine::PrefValue& value);
    void Log(engine::LogLevel level, const std::string& text);
    void TimeScale(float scale);
    void Play(int channel, const std::string& clip);
    void Quit();
    // "anim OBJECT TRIGGER": an animator of that object was given the trigger.
    void Anim(const std::string& object, const std::string& trigger);
    // "ad " and the details: "load KIND UNIT", "show KIND", "reward KIND", "close KIND".
    void Ad(const std::string& details);

    // A line without the time (the output of `print`).
    void Print(const std::string& line);
    // Writes the buffered lines to the stream and flushes it.
    void Flush();

private:
    static constexpr size_t kCapacity = 64 * 1024;
    // Starts a line with the time stamp and the word.
    std::string& Begin(const char* word);
    void Write(std::string& line);

    std::FILE* out;
    const engine::FrameTime& time;
    std::string line; // the line being made, reused
    char* buffer;     // kCapacity bytes; what a crash writes out
    size_t used = 0;  // bytes of buffer filled (read by the crash handler)
    Trace* previous;  // the trace a crash wrote out before this one
};

// Appends `seconds` with three decimals, rounded as printf's "%.3f" rounds
// (to nearest, a tie to even).
void AppendSeconds(std::string& out, double seconds);

// The value as the trace and `print prefs` show it: integers in decimal,
// floats as the shortest text that reads back the same, text as it is.
void AppendPrefValue(std::string& out, const engine::PrefValue& value);
// Appends `text`, writing a line break inside it as \n (and \r as \r).
void AppendOneLine(std::string& out, std::string_view text);

} // namespace app
