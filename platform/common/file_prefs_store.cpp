// Preferences file: JSON encoding of the typed values, the crash-safe save
// (temporary file, sync, rename, sync of the folder) and the load that moves
// a bad file aside instead of failing.
#include "platform/common/file_prefs_store.h"

#include "platform/common/prefs_json.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace platform {

namespace {

namespace fs = std::filesystem;
using Values = engine::PrefMap;

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Messages go on one stderr line each, whatever the reason text holds.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

void PrintLine(const std::string& text) {
    const std::string line = OneLine(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

bool IsTaken(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool ReadFile(const fs::path& path, std::string& contents, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open: " + ErrnoText(errno);
        return false;
    }
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        contents.append(buffer, count);
    }
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        error = "cannot read: " + ErrnoText(readError);
        return false;
    }
    return true;
}

bool SyncDirectory(const fs::path& dir, std::string& error) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        error = "cannot open folder " + dir.string() + ": " + ErrnoText(errno);
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    // Some filesystems cannot sync a folder; the rename has happened all the same.
    if (!synced && syncError != EINVAL && syncError != ENOTSUP) {
        error = "cannot sync folder " + dir.string() + ": " + ErrnoText(syncError);
        return false;
    }
    return true;
}

} // namespace

FilePrefsStore::FilePrefsStore(std::filesystem::path dir)
    : saveDir(std::move(dir)), filePath(saveDir / "prefs.json"), tempPath(saveDir / "prefs.json.tmp") {}

bool FilePrefsStore::Load() {
    ReplaceAll({});
    std::error_code statusError;
    if (fs::symlink_status(filePath, statusError).type() == fs::file_type::not_found) {
        return true; // a fresh install
    }
    std::string contents;
    std::string error;
    Values loaded;
    if (!ReadFile(filePath, contents, error) || !DecodePrefs(contents, loaded, error)) {
        MoveAside(error);
        return false;
    }
    ReplaceAll(std::move(loaded));
    return true;
}

bool FilePrefsStore::Persist(const engine::PrefMap& stored) {
    std::error_code dirError;
    fs::create_directories(saveDir, dirError);
    if (dirError) {
        return Fail("cannot create folder " + saveDir.string() + ": " + dirError.message());
    }
    const std::string text = EncodePrefs(stored);
    std::FILE* file = std::fopen(tempPath.c_str(), "wb");
    if (file == nullptr) {
        return Fail("cannot create " + tempPath.string() + ": " + ErrnoText(errno));
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
                   ::fsync(::fileno(file)) == 0;
    int writeError = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        writeError = errno;
    }
    std::error_code removeError;
    if (!written) {
        fs::remove(tempPath, removeError);
        return Fail("cannot write " + tempPath.string() + ": " + ErrnoText(writeError));
    }
    if (std::rename(tempPath.c_str(), filePath.c_str()) != 0) {
        const int renameError = errno;
        fs::remove(tempPath, removeError);
        return Fail("cannot replace " + filePath.string() + ": " + ErrnoText(renameError));
    }
    std::string syncError;
    if (!SyncDirectory(saveDir, syncError)) {
        return Fail(syncError);
    }
    reportedFailure.clear();
    return true;
}

void FilePrefsStore::MoveAside(const std::string& reason) {
    const fs::path backup = FreeBackupPath();
    std::error_code renameError;
    fs::rename(filePath, backup, renameError);
    if (renameError) {
        PrintLine("bossfall: preferences file " + filePath.string() + " is unusable (" + reason +
                  ") and could not be moved to " + backup.string() + " (" + renameError.message() +
                  "); starting from defaults");
        return;
    }
    PrintLine("bossfall: preferences file " + filePath.string() + " is unusable (" + reason +
              "); moved it to " + backup.string() + " and started from defaults");
}

fs::path FilePrefsStore::FreeBackupPath() const {
    const std::string base = filePath.string() + ".bad-" + UtcStamp();
    fs::path candidate = base;
    for (int n = 2; IsTaken(candidate); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

bool FilePrefsStore::Fail(const std::string& message) {
    if (message != reportedFailure) {
        PrintLine("bossfall: could not save preferences: " + message);
        reportedFailure = message;
    }
    return false;
}

std::filesystem::path DefaultSaveDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && *dataHome != '\0') {
        const fs::path path(dataHome);
        if (path.is_absolute()) {
            return path / "bossfall";
        }
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "bossfall";
    }
    return fs::path(".") / "bossfall-save";
}

} // namespace platform
