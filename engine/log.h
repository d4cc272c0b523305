// The debug log. Game code writes fixed messages; the platform decides where
// they go (stderr on the desktop, the trace in the scenario runner).
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void Info(const std::string& text);
    static void Error(const std::string& text);
    // Replaces the sink; an empty sink drops every message.
    static void SetSink(Sink sink);
    // The sink now (to put it back after a quiet while).
    static Sink GetSink();
};

} // namespace engine
