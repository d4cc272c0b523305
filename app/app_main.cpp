// The program: command line, script reading, and the headless or desktop run.
#include "app/app_main.h"

#include "app/audio_tools.h"
#include "app/autoplay_run.h"
#include "app/command_line.h"
#include "app/desktop_main.h"
#include "game/data_folder_choice.h"
#include "game/game_app.h"
#include "harness/recorded_play.h"
#include "harness/script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

namespace {

constexpr int kExitUsage = 2;

bool ReadStream(std::FILE* file, std::string& text) {
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    return std::ferror(file) == 0;
}

// The script's text from the file, or from standard input for "-".
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
    if (path == "-") {
        if (!ReadStream(stdin, text)) {
            error = "cannot read the script from standard input";
            return false;
        }
        return true;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open script " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool read = ReadStream(file, text);
    std::fclose(file);
    if (!read) {
        error = "cannot read script " + path;
        return false;
    }
    return true;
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
        if (!capture.emplace(game, *line.audioOut).Ok(error)) {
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
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> record(nullptr, std::fclose);
    if (line.record) {
        record.reset(std::fopen(line.record->c_str(), "w"));
        if (record == nullptr) {
            std::fprintf(stderr, "bossfall: cannot write %s: %s\n", line.record->c_str(),
                         std::strerror(errno));
            return kExitUsage;
        }
    }
    if (line.headless) {
        return RunHeadless(line, record.get());
    }
    Script script;
    if (line.script && !LoadScript(*line.script, script)) {
        return kExitUsage;
    }
    return RunDesktop(line, line.script ? &script : nullptr, record.get());
}

} // namespace app
