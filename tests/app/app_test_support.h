// Shared pieces of the app tests: a fresh temporary folder per test,
// whole-file reading and writing, and an environment variable set for a scope.
//
//   TempFolder folder("runner");          // removed again when it goes
//   WriteText(folder.Path() / "prefs.json", "{");
//   ScopedEnv env("BOSSFALL_DATA_DIR", folder.Path().c_str());   // put back when it goes
//
// Lifetime: the folder and everything in it is removed by the destructor.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

namespace fs = std::filesystem;

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() /
               ("bossfall-" + prefix + "-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path; }

private:
    fs::path path;
};

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* variable, const char* value) : name(variable) {
        if (const char* old = std::getenv(variable)) {
            previous = old;
        }
        Set(value);
    }
    ~ScopedEnv() { Set(previous ? previous->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    const char* name;
    std::optional<std::string> previous;
};

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// One line of the runner's trace: its time, or -1 for the untimed lines of print.
struct TraceLine {
    double time = -1;
    std::string text; // the line without its time
};

inline std::vector<TraceLine> ParseTrace(const std::string& trace) {
    std::vector<TraceLine> lines;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        TraceLine t;
        const size_t space = line.find(' ');
        char* end = nullptr;
        const double time = std::strtod(line.c_str(), &end);
        if (space != std::string::npos && end == line.c_str() + space) {
            t.time = time;
            t.text = line.substr(space + 1);
        } else {
            t.text = line;
        }
        lines.push_back(t);
    }
    return lines;
}

// The text as one word for the shell, in single quotes.
inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Everything written to a stream opened with tmpfile().
inline std::string ReadBack(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    return text;
}

} // namespace apptest
