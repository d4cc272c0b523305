// The debug log: forwards each message to the current sink.
#include "engine/log.h"

#include <cstdio>

namespace engine {

namespace {

void WriteToStderr(LogLevel, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

// Function-local so that a log call from another file's static setup still finds a sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink = WriteToStderr;
    return sink;
}

void Emit(LogLevel level, const std::string& text) {
    const Log::Sink& sink = CurrentSink();
    if (sink) {
        sink(level, text);
    }
}

} // namespace

void Log::Info(const std::string& text) {
    Emit(LogLevel::Info, text);
}

void Log::Error(const std::string& text) {
    Emit(LogLevel::Error, text);
}

Log::Sink Log::GetSink() {
    return CurrentSink();
}

void Log::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

} // namespace engine
