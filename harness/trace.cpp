// Trace lines: the time stamp, the word and its details, gathered in a buffer
// that goes out at each frame's end, at exit and on a crash.
#include "harness/trace.h"

#include "harness/event_text.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <signal.h>
#include <unistd.h>

namespace app {

namespace {

// The trace a crash writes out, and its file.
std::atomic<Trace*> crashTrace{nullptr};
// This, crashBuffer and crashUsed mirror the state of the trace in crashTrace, so the signal
// handler can read them without touching a Trace object. Their initial values -1, null and 0 each
// make the handler write nothing.
std::atomic<int> crashFile{-1};
std::atomic<const char*> crashBuffer{nullptr};
std::atomic<size_t> crashUsed{0};

// Sends the bytes published in the crash atomics straight to the descriptor, without going through
// stdio, then lets the signal end the process.
extern "C" void WriteTraceAndDie(int signalNumber) {
    // Only async-signal-safe calls here. The handler was reset on entry
    // (SA_RESETHAND), so raising the signal again ends the process as it would have.
    const int file = crashFile.load(std::memory_order_relaxed);
    const char* data = crashBuffer.load(std::memory_order_relaxed);
    size_t left = crashUsed.load(std::memory_order_relaxed);
    // write(2) may take only part of the bytes, so the loop goes on from where it stopped. A
    // failed or empty write ends it, because the signal must still be raised.
    while (file >= 0 && data != nullptr && left > 0) {
        const ssize_t written = ::write(file, data, left);
        if (written <= 0) {
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // SA_NODEFER leaves this signal unblocked inside the handler and SA_RESETHAND has restored the
    // default action, so the raise takes effect at once.
    std::raise(signalNumber);
}

// Covers a trace still alive when exit() is called, since exit() does not destroy objects on the
// stack. With no trace left crashTrace is null and nothing happens.
void FlushAtExit() {
    if (Trace* trace = crashTrace.load()) {
        trace->Flush();
    }
}

// The static initializer runs once per process, however many traces are made, so FlushAtExit is
// registered a single time. The handlers stay installed after the last trace is gone; they then
// find crashFile at -1 and only raise the signal again.
void InstallCrashHandlers() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = WriteTraceAndDie;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        for (int signalNumber : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
            sigaction(signalNumber, &action, nullptr);
        }
        std::atexit(FlushAtExit);
        return true;
    }();
    (void)installed;
}

// The digits come out lowest first and are appended in reverse. Twenty places hold the largest
// uint64_t, and the do-while makes 0 print as "0" rather than as nothing.
void AppendDigits(std::string& out, uint64_t value) {
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) {
        out += digits[--n];
    }
}

} // namespace

// Works in whole numbers below 2^53: the double is split into mantissa and exponent, and the
// thousandths are rounded with integer shifts. For 0.0625 the shift leaves 62 and a rest of
// exactly half; 62 is even, so the text is 0.062. For 0.1875 it leaves 187 and a half, which goes
// up to 0.188.
void AppendSeconds(std::string& out, double seconds) {
    // Must come before the conversions to integers below, which are undefined for NaN.
    if (std::isnan(seconds)) {
        out += std::signbit(seconds) ? "-nan" : "nan";
        return;
    }
    // signbit rather than a comparison with zero, so that negative zero prints as -0.000, as
    // printf does.
    if (std::signbit(seconds)) {
        out += '-';
    }
    const double a = std::fabs(seconds);
    if (std::isinf(a)) {
        out += "inf";
        return;
    }
    constexpr double kTwo53 = 9007199254740992.0, kTwo64 = 18446744073709551616.0;
    // From 2^53 on a double has no fractional bits, so ".000" is exact; below 2^64 the value still
    // fits AppendDigits.
    if (a >= kTwo53) { // a whole number
        if (a < kTwo64) {
            AppendDigits(out, static_cast<uint64_t>(a));
            out += ".000";
        } else {
            // The largest finite double has 309 digits before the point, so 400 bytes are enough.
            char text[400]; // beyond 5e11 years: never a trace's time
            std::snprintf(text, sizeof text, "%.3f", a);
            out += text;
        }
        return;
    }
    // a = mantissa * 2^exponent exactly, with a whole mantissa below 2^53, so the
    // thousandths are mantissa * 1000 / 2^-exponent, rounded here by hand.
    int binaryExponent = 0;
    const double fraction = std::frexp(a, &binaryExponent); // a = fraction * 2^binaryExponent
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    const int exponent = binaryExponent - 53;
    uint64_t thousandths = 0;
    // Since a is below 2^53, the exponent is at most 0; this branch is for exponent 0, where a is
    // its own mantissa, and keeps the else branch's shift at 1 or more.
    if (exponent >= 0) {
        thousandths = (mantissa << exponent) * 1000;
    } else {
        const int shift = -exponent;
        const uint64_t scaled = mantissa * 1000; // below 2^63
        // Shifting a 64-bit value by 64 or more is undefined, so tiny values skip this and keep 0
        // thousandths.
        if (shift < 64) {
            thousandths = scaled >> shift;
            const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
            const uint64_t half = uint64_t{1} << (shift - 1);
            // Rounds up past the half, and on an exact half only when the last digit is odd, which
            // gives ties to even.
            if (rest > half || (rest == half && (thousandths & 1) != 0)) {
                ++thousandths;
            }
        } // else below half a thousandth: 0
    }
    // The three decimals are written one by one to keep leading zeros: 12007 thousandths become
    // "12", then '0', '0', '7'.
    AppendDigits(out, thousandths / 1000);
    const auto rest = static_cast<int>(thousandths % 1000);
    out += '.';
    out += static_cast<char>('0' + rest / 100);
    out += static_cast<char>('0' + rest / 10 % 10);
    out += static_cast<char>('0' + rest % 10);
}

namespace {

// Visitor with one overload for each kind of value a pref can hold; strings go through
// AppendOneLine so that a stored line break cannot split the trace line.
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

// Replaces just the two line-break characters; other bytes, backslashes included, pass unchanged.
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
    std::string& text = Begin("event ");
    text += Observer::EventName(eventID);
    AppendPayloadText(text, payload);
    Write(text);
}

void Trace::Scene(const std::string& name) {
    std::string& text = Begin("scene ");
    AppendOneLine(text, name);
    Write(text);
}

void Trace::Pref(const std::string& key, const engine::PrefValue& value) {
    std::string& text = Begin("pref ");
    AppendOneLine(text, key);
    text += ' ';
    AppendPrefValue(text, value);
    Write(text);
}

void Trace::Log(engine::LogLevel level, const std::string& message) {
    // Every level other than Error is written under the word "log".
    std::string& text = Begin(level == engine::LogLevel::Error ? "error " : "log ");
    AppendOneLine(text, message);
    Write(text);
}

void Trace::TimeScale(float scale) {
    std::string& text = Begin("timescale ");
    text += engine::FormatFloat(scale);
    Write(text);
}

void Trace::Play(int channel, const std::string& clip) {
    std::string& text = Begin("play ");
    text += std::to_string(channel);
    text += ' ';
    AppendOneLine(text, clip);
    Write(text);
}

void Trace::Quit() {
    std::string& text = Begin("quit");
    Write(text);
}

void Trace::Anim(const std::string& object, const std::string& trigger) {
    std::string& text = Begin("anim ");
    text += object;
    text += ' ';
    text += trigger;
    Write(text);
}

void Trace::Ad(const std::string& details) {
    std::string& text = Begin("ad ");
    AppendOneLine(text, details);
    Write(text);
}

void Trace::Print(const std::string& text) {
    line.clear();
    AppendOneLine(line, text);
    Write(line);
}

Trace::Trace(std::FILE* output, const engine::FrameTime& frameTime)
    : out(output), time(frameTime), buffer(new char[kCapacity]), previous(crashTrace.load()) {
    line.reserve(256);
    InstallCrashHandlers();
    // The new trace takes over the crash atomics and keeps the one it displaces in `previous`, so
    // nested traces form a stack. The stream needs a real descriptor, because that is where the
    // handler writes.
    crashTrace.store(this);
    crashFile.store(fileno(out));
    crashBuffer.store(buffer);
    crashUsed.store(0);
}

// Writes out what is left, then hands the crash atomics back to the previous trace, and frees the
// buffer only when the handler can no longer reach it. Traces must be destroyed in reverse order
// of creation, as `previous` is used without a check.
Trace::~Trace() {
    Flush();
    crashTrace.store(previous);
    crashFile.store(previous ? fileno(previous->out) : -1);
    crashBuffer.store(previous ? previous->buffer : nullptr);
    // Taken from the previous trace itself: lines it gathered while this one was current changed
    // its `used` but not crashUsed.
    crashUsed.store(previous ? previous->used : 0);
    delete[] buffer;
}

// Returns the shared member `line`, so a line has to be finished with Write before the next Begin
// or Print, which clear it.
std::string& Trace::Begin(const char* word) {
    line.clear();
    AppendSeconds(line, time.RealTime());
    line += ' ';
    line += word;
    return line;
}

void Trace::Write(std::string& text) {
    text += '\n';
    // Flushing before the copy keeps the lines in order and whole. With 65,500 bytes used, a line
    // of 100 would pass the 65,536 available, so the buffer goes out first.
    if (used + text.size() > kCapacity) {
        Flush();
    }
    // A line larger than the whole buffer goes directly to the stream. The test above has then
    // just emptied the buffer, so earlier lines still come first.
    if (text.size() > kCapacity) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fflush(out);
        return;
    }
    // The bytes are copied before crashUsed grows, and the signal fence stops the compiler from
    // swapping the two, so a handler that interrupts this never counts bytes that are not there
    // yet.
    std::memcpy(buffer + used, text.data(), text.size());
    used += text.size();
    if (crashTrace.load(std::memory_order_relaxed) == this) {
        std::atomic_signal_fence(std::memory_order_release);
        crashUsed.store(used, std::memory_order_relaxed);
    }
}

void Trace::Flush() {
    if (used > 0) {
        std::fwrite(buffer, 1, used, out);
    }
    std::fflush(out); // first: a crash before it writes the buffer, never half of it twice
    used = 0;
    if (crashTrace.load(std::memory_order_relaxed) == this) {
        crashUsed.store(0, std::memory_order_relaxed);
    }
}

} // namespace app
