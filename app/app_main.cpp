// The program: command line, script reading, and the headless or desktop run.
#include "app/app_main.h"

#include "app/audio_tools.h"
#include "app/autoplay_run.h"
#include "app/command_line.h"
#include "app/desktop_main.h"
#include "game/data_folder_choice.h"
#include "game/game_app.h"
#include "harness/recorded_play.h"
#include "app/replay_run.h"
#include "harness/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

namespace {

// Shared by a bad command line, a script that cannot be read or parsed, and a record file that
// cannot be opened.
constexpr int kExitUsage = 2;

// Reads at most kMaxScriptBytes + 1 bytes: a longer script is refused without reading the
// rest of it (`--script - < /dev/zero` stops at once).
bool ReadStream(std::FILE* file, std::string& text, std::string& error) {
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
        if (text.size() > kMaxScriptBytes) {
            error = "the script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
            return false;
        }
    }
    if (std::ferror(file) != 0) {
        error = "cannot read ";
        return false;
    }
    return true;
}

// The script's text from the file, or from standard input for "-".
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
    if (path == "-") {
        if (!ReadStream(stdin, text, error)) {
            error = error == "cannot read " ? "cannot read the script from standard input" : error;
            return false;
        }
        return true;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open script " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool read = ReadStream(file, text, error);
    std::fclose(file);
    if (!read) {
        error = error == "cannot read " ? "cannot read script " + path : "script " + path + ": " + error;
        return false;
    }
    return true;
}

// True when both paths name one existing file (through links, "..", another spelling).
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The recording's file: a stream over the file's descriptor whose every write is checked,
// the first failure kept with its reason (a full disk, /dev/full, a closed pipe).
struct RecordingFile {
    int fd = -1;
    int writeError = 0; // errno of the first failed write; -1: a write that wrote nothing
};

ssize_t WriteRecording(void* cookie, const char* data, size_t size) {
    auto& file = *static_cast<RecordingFile*>(cookie);
    size_t done = 0;
    while (done < size) {
        const ssize_t count = ::write(file.fd, data + done, size - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            if (file.writeError == 0) {
                file.writeError = count < 0 ? errno : -1;
            }
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += static_cast<size_t>(count);
    }
    return static_cast<ssize_t>(size);
}

int CloseRecording(void* cookie) {
    return ::close(static_cast<RecordingFile*>(cookie)->fd);
}

// Opens `path` for the recording; nullptr with errno set when it cannot be created.
std::FILE* OpenRecording(const std::string& path, RecordingFile& file) {
    file.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file.fd < 0) {
        return nullptr;
    }
    cookie_io_functions_t functions{};
    functions.write = WriteRecording;
    functions.close = CloseRecording;
    std::FILE* stream = ::fopencookie(&file, "w", functions);
    if (stream == nullptr) {
        ::close(file.fd);
    }
    return stream;
}

// After the run: the recording is whole, or the run fails with the reason.
int FinishRecording(std::FILE* record, const RecordingFile& file, const std::string& path, int status) {
    const bool flushed = std::fflush(record) == 0;
    if (flushed && std::ferror(record) == 0 && file.writeError == 0) {
        return status;
    }
    const std::string why = file.writeError > 0 ? std::strerror(file.writeError) : "nothing was written";
    std::fprintf(stderr, "bossfall: cannot write the recording %s: %s\n", path.c_str(), why.c_str());
    return status != 0 ? status : 1;
}

// Reads and checks the whole script; false after saying why on stderr.
bool LoadScript(const std::string& path, Script& script) {
    std::string text;
    std::string error;
    if (!ReadScript(path, text, error)) {
        std::fprintf(stderr, "bossfall: %s\n", error.c_str());
        return false;
    }
    ScriptError scriptError;
    if (!ParseScript(text, script, scriptError)) {
        std::fprintf(stderr, "%s\n", FormatScriptError(scriptError).c_str());
        return false;
    }
    return true;
}

int RunHeadless(const CommandLine& line, std::FILE* record) {
    Script script;
    if (line.script && !LoadScript(*line.script, script)) {
        return kExitUsage;
    }
    GameConfig config;
    config.saveDir = line.saveDir ? std::filesystem::path(*line.saveDir) : platform::DefaultSaveDir();
    config.seed = line.seed;
    if (line.step) {
        config.frameStep = *line.step;
    }
    // The trace gathers its lines itself and writes them out at every frame's end
    // and on a crash, so the stream need not break them up.
    std::setvbuf(stdout, nullptr, _IOFBF, 64 * 1024);
    GameApp game(config);
    if (line.platform) {
        game.Scripted().SetPlatform(*line.platform);
    }
    std::optional<AudioCapture> capture;
    if (line.audioOut) {
        std::string error;
        if (!capture.emplace(game, *line.audioOut, line.audioReport).Ok(error)) {
            std::fprintf(stderr, "bossfall: %s\n", error.c_str());
            return 1;
        }
    }
    int status = 0;
    if (line.autoplay) {
        status = autoplay::RunAutoplay(game, *line.autoplay, line.seed, record);
    } else {
        status = RunScriptRecording(game, script, record);
    }
    game.Shutdown(); // the sounds still playing stop, and fade out in the capture
    std::fflush(stdout);
    if (capture) {
        std::string error;
        if (!capture->Finish(error)) {
            std::fprintf(stderr, "bossfall: %s\n", error.c_str());
            return status != 0 ? status : 1;
        }
        std::fputs(capture->Report().c_str(), stdout);
    }
    return status;
}

} // namespace

int RunBossfall(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, line, error)) {
        std::fprintf(stderr, "bossfall: %s\n%s", error.c_str(), UsageText().c_str());
        return kExitUsage;
    }
    if (line.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    DataFolder::Use(ChooseDataFolder(line.dataDir));
    if (line.renderAudio) {
        return RenderAllClips(*line.renderAudio);
    }
    std::string replayCode;
    if (line.replay && !ReplayCodeOf(*line.replay, replayCode, error)) {
        std::fprintf(stderr, "bossfall: %s\n", error.c_str());
        return kExitReplayRefused;
    }
    if (line.headless && line.replay) {
        return RunReplayHeadless(replayCode, stdout);
    }
    // Opening the recording empties its file: never the script's own.
    if (line.record && line.script && *line.script != "-" && SameFile(*line.script, *line.record)) {
        std::fprintf(stderr, "bossfall: --record %s is the script being run (--script %s); record to another file\n%s",
                     line.record->c_str(), line.script->c_str(), UsageText().c_str());
        return kExitUsage;
    }
    RecordingFile recordingFile;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> record(nullptr, std::fclose);
    if (line.record) {
        record.reset(OpenRecording(*line.record, recordingFile));
        if (record == nullptr) {
            std::fprintf(stderr, "bossfall: cannot write the recording %s: %s\n", line.record->c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    int status = 0;
    if (line.headless) {
        status = RunHeadless(line, record.get());
    } else {
        Script script;
        if (line.script && !LoadScript(*line.script, script)) {
            return kExitUsage;
        }
        status = RunDesktop(line, line.script ? &script : nullptr, record.get(), line.replay ? &replayCode : nullptr);
    }
    return line.record ? FinishRecording(record.get(), recordingFile, *line.record, status) : status;
}

} // namespace app
