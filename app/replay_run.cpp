/*
 * Turns the --replay argument into a bare code and, for a run without a window, prints how that
 * replay ended. ReplayCodeOf only extracts text; PrepareReplay decides whether it is a replay, so
 * a false return from ReplayCodeOf means a file that is too large or cannot be read, not a bad
 * code.
 */
#include "app/replay_run.h"

#include "game/replay_viewer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace {

// Far larger than any battle's code; a bigger file is not one.
constexpr std::uintmax_t kLargestCodeFile = 16u << 20;

} // namespace

bool ReplayCodeOf(const std::string& argument, std::string& code, std::string& error) {
    std::error_code fileError;
    const std::filesystem::path path(argument);
    // The length is tested first, so a long code never reaches the file system. With fileError
    // passed, a failed lookup gives false instead of throwing, and the argument is then taken as a
    // code.
    if (argument.size() < 4096 && std::filesystem::is_regular_file(path, fileError)) {
        // When the size cannot be read, file_size returns the largest uintmax_t, so that case is
        // refused here too.
        if (std::filesystem::file_size(path, fileError) > kLargestCodeFile) {
            error = "the replay file " + argument + " is too large to be a replay";
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Catches a file that did not open. An empty file sets the fail bit on text, not on in, so
        // it passes and yields an empty code.
        if (!in && !in.eof()) {
            error = "cannot read the replay file " + argument + ": " + std::strerror(errno);
            return false;
        }
        code = text.str();
    } else {
        code = argument;
    }
    // Applies to a file's content as well as to the argument: in "x#replay=AB" the mark is at 1
    // and 8 long, so the code starts at 9 and is "AB".
    const std::string::size_type link = code.find("#replay=");
    if (link != std::string::npos) {
        code = code.substr(link + std::strlen("#replay="));
    }
    return true;
}

int RunReplayHeadless(const std::string& code, std::FILE* out) {
    const PreparedReplay prepared = PrepareReplay(code);
    if (!prepared.ok) {
        std::fprintf(stderr, "bossfall: %s\n", prepared.message.c_str());
        return kExitReplayRefused;
    }
    const replay::Replay& r = prepared.replay;
    // Levels count from 0 inside a replay and from 1 in this line: 21 prints as 22.
    std::fprintf(out, "replay level %d %s fighter=%d time=%.1f damage=%d revivals=%d\n", r.level + 1,
                 r.result.won ? "won" : "lost", r.fighter, r.result.seconds, r.result.damage, r.result.revivals);
    return 0;
}

} // namespace app
