// Preferences file: JSON encoding of the typed values, the crash-safe save
// (temporary file, sync, backup link, rename, sync of the folder) and the load
// that never throws a player's progress away.
#include "platform/common/file_prefs_store.h"

#include "platform/common/prefs_json.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;
using Decoded = DecodedPrefs;
using DecodeStatus = PrefsDecodeStatus;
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

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, IoError };

const char* FileTypeName(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a regular file";
}

// One attempt at reading the whole file. Opened without blocking and checked to
// be a regular file before reading, so a FIFO or a device cannot hang the start.
ReadStatus ReadOnce(const fs::path& path, std::string& contents, std::string& error) {
    contents.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int openError = errno;
        if (openError == ENOENT) {
            return ReadStatus::Missing; // also a symlink to nothing
        }
        if (openError == ELOOP) {
            error = "a loop of symbolic links";
            return ReadStatus::NotRegular;
        }
        error = "cannot open: " + ErrnoText(openError);
        return ReadStatus::IoError;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = "cannot examine: " + ErrnoText(errno);
        ::close(fd);
        return ReadStatus::IoError;
    }
    if (!S_ISREG(info.st_mode)) {
        error = FileTypeName(info.st_mode);
        ::close(fd);
        return ReadStatus::NotRegular;
    }
    if (static_cast<uint64_t>(info.st_size) > FilePrefsStore::kMaxFileBytes) {
        error = "larger than " + std::to_string(FilePrefsStore::kMaxFileBytes >> 20) + " MB";
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            contents.append(buffer, static_cast<size_t>(count));
            if (contents.size() > FilePrefsStore::kMaxFileBytes) {
                error = "larger than " + std::to_string(FilePrefsStore::kMaxFileBytes >> 20) + " MB";
                ::close(fd);
                return ReadStatus::TooLarge;
            }
            continue;
        }
        if (count == 0) {
            break;
        }
        if (errno == EINTR) {
            continue;
        }
        error = "cannot read: " + ErrnoText(errno);
        ::close(fd);
        return ReadStatus::IoError;
    }
    ::close(fd);
    return ReadStatus::Ok;
}

// Reads the file, retrying I/O errors (a full file table, a flaky disk) a few times.
ReadStatus ReadFile(const fs::path& path, std::string& contents, std::string& error) {
    ReadStatus status = ReadStatus::IoError;
    for (int attempt = 1; attempt <= FilePrefsStore::kReadAttempts; ++attempt) {
        status = ReadOnce(path, contents, error);
        if (status != ReadStatus::IoError) {
            return status;
        }
        if (attempt < FilePrefsStore::kReadAttempts) {
            std::this_thread::sleep_for(std::chrono::milliseconds(FilePrefsStore::kReadRetryMilliseconds));
        }
    }
    return status;
}

// The file a path names after following symbolic links (the path itself when it is none).
fs::path FollowLinks(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (fs::symlink_status(path, error).type() != fs::file_type::symlink) {
            return path;
        }
        const fs::path next = fs::read_symlink(path, error);
        if (error) {
            return path;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// Writes `text` to `path` (which must not exist yet: nothing is replaced) and syncs it.
bool WriteNewFile(const fs::path& path, const std::string& text, bool exclusive, std::string& error) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        error = "cannot create " + path.string() + ": " + ErrnoText(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            error = "cannot write " + path.string() + ": " + ErrnoText(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(count);
    }
    if (::fsync(fd) != 0) {
        error = "cannot sync " + path.string() + ": " + ErrnoText(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot write " + path.string() + ": " + ErrnoText(errno);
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
    : saveDir(std::move(dir)), filePath(saveDir / "prefs.json"), backupPath(saveDir / "prefs.json.bak") {}

bool FilePrefsStore::Load() {
    ReplaceAll({});
    savesBlocked = false;
    fileIsGood = false;
    const std::string where = "bossfall: preferences file " + filePath.string();
    std::string contents;
    std::string error;
    switch (ReadFile(filePath, contents, error)) {
    case ReadStatus::Missing: {
        // A fresh install; or a crash right after a bad file was kept aside, before the next save.
        std::string backupText;
        if (ReadOnce(backupPath, backupText, error) == ReadStatus::Missing) {
            outcome = LoadOutcome::Fresh;
            return true;
        }
        return LoadBackup("is missing");
    }
    case ReadStatus::NotRegular:
        outcome = LoadOutcome::Untouchable;
        savesBlocked = true;
        PrintLine(where + " is " + error + ", not a save; playing with defaults, and this run saves nothing");
        return false;
    case ReadStatus::IoError:
        outcome = LoadOutcome::Untouchable;
        savesBlocked = true;
        PrintLine(where + " could not be read (" + error + ", " + std::to_string(kReadAttempts) +
                  " attempts); playing with defaults, and this run will not save over it");
        return false;
    case ReadStatus::TooLarge: {
        // No save of ours, and too large to copy aside: left alone, the backup is played.
        const bool loaded =
            LoadBackup("is " + error + "; it stays as it is and this run will not save over it");
        savesBlocked = true;
        return loaded;
    }
    case ReadStatus::Ok:
        break;
    }

    Decoded decoded;
    switch (DecodePrefs(contents, *this, decoded, error)) {
    case DecodeStatus::Newer:
        outcome = LoadOutcome::Untouchable;
        savesBlocked = true;
        PrintLine(where + " was saved by a newer version of the game (format " +
                  std::to_string(decoded.newerVersion) + "; this one reads format " +
                  std::to_string(kPrefsFormatVersion) + "); playing with defaults and leaving it untouched");
        return false;
    case DecodeStatus::Unparseable: {
        const fs::path kept = KeepAside(contents);
        const std::string keptText = kept.empty() ? " (no copy could be kept: this run will not save over it)"
                                                  : " (kept as " + kept.string() + ")";
        const bool loaded = LoadBackup("cannot be parsed: " + error + keptText);
        savesBlocked = kept.empty();
        return loaded;
    }
    case DecodeStatus::Ok:
        break;
    }
    ReplaceAll(std::move(decoded.values));
    fileIsGood = true;
    if (decoded.skipped.empty()) {
        outcome = LoadOutcome::Loaded;
        return true;
    }
    outcome = LoadOutcome::SkippedEntries;
    constexpr size_t kNamedAtMost = 10;
    for (size_t i = 0; i < decoded.skipped.size() && i < kNamedAtMost; ++i) {
        PrintLine(where + ": skipped the entry " + decoded.skipped[i]);
    }
    if (decoded.skipped.size() > kNamedAtMost) {
        PrintLine(where + ": skipped " + std::to_string(decoded.skipped.size() - kNamedAtMost) +
                  " more entries");
    }
    const fs::path kept = KeepAside(contents);
    if (kept.empty()) {
        // The skipped values live only in that file: never save over it.
        savesBlocked = true;
        PrintLine(where + ": no copy of it could be kept, so this run will not save over it");
    } else {
        PrintLine(where + ": kept the file as it was in " + kept.string());
    }
    return false;
}

bool FilePrefsStore::LoadBackup(const std::string& why) {
    const std::string where = "bossfall: preferences file " + filePath.string() + " " + why;
    std::string contents;
    std::string error;
    Decoded decoded;
    const ReadStatus read = ReadFile(backupPath, contents, error);
    DecodeStatus decodedStatus = DecodeStatus::Unparseable;
    if (read == ReadStatus::Ok) {
        decodedStatus = DecodePrefs(contents, *this, decoded, error);
        if (decodedStatus == DecodeStatus::Newer) {
            error = "saved by a newer version";
        }
    } else if (read == ReadStatus::Missing) {
        error = "there is none";
    }
    if (decodedStatus != DecodeStatus::Ok) {
        outcome = LoadOutcome::Defaults;
        PrintLine(where + "; the backup " + backupPath.string() + " cannot be used either (" + error +
                  "); started from defaults");
        return false;
    }
    ReplaceAll(std::move(decoded.values));
    outcome = LoadOutcome::FromBackup;
    PrintLine(
        where + "; loaded the backup " + backupPath.string() + " instead" +
        (decoded.skipped.empty() ? "" : " (skipped " + std::to_string(decoded.skipped.size()) + " entries)"));
    return false;
}

bool FilePrefsStore::Persist(const engine::PrefMap& stored) {
    if (savesBlocked) {
        return true; // said once at load: this run leaves the file as it is
    }
    std::error_code dirError;
    fs::create_directories(saveDir, dirError);
    if (dirError) {
        return Fail("cannot create folder " + saveDir.string() + ": " + dirError.message());
    }
    const fs::path realFile = FollowLinks(filePath);
    const fs::path tempPath = realFile.string() + ".tmp";
    std::string error;
    if (!WriteNewFile(tempPath, EncodePrefs(stored), false, error)) {
        std::error_code removeError;
        fs::remove(tempPath, removeError);
        return Fail(error);
    }
    if (fileIsGood) {
        KeepBackupOf(realFile);
    }
    if (std::rename(tempPath.c_str(), realFile.c_str()) != 0) {
        const int renameError = errno;
        std::error_code removeError;
        fs::remove(tempPath, removeError);
        return Fail("cannot replace " + realFile.string() + ": " + ErrnoText(renameError));
    }
    if (!SyncDirectory(realFile.parent_path(), error)) {
        return Fail(error);
    }
    if (realFile.parent_path() != saveDir && !SyncDirectory(saveDir, error)) {
        return Fail(error);
    }
    fileIsGood = true;
    reportedFailure.clear();
    return true;
}

// The good file about to be replaced becomes prefs.json.bak: a hard link made under
// a temporary name and renamed over the old backup, so the backup is always whole.
void FilePrefsStore::KeepBackupOf(const fs::path& realFile) {
    const fs::path linkPath = backupPath.string() + ".tmp";
    ::unlink(linkPath.c_str());
    std::string error;
    if (::link(realFile.c_str(), linkPath.c_str()) != 0) {
        // No hard links here (or another filesystem): copy it instead.
        std::string contents;
        if (ReadFile(realFile, contents, error) != ReadStatus::Ok ||
            !WriteNewFile(linkPath, contents, true, error)) {
            ::unlink(linkPath.c_str());
            Fail("cannot keep the backup " + backupPath.string() + ": " + error);
            return;
        }
    }
    if (std::rename(linkPath.c_str(), backupPath.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(linkPath.c_str());
        Fail("cannot keep the backup " + backupPath.string() + ": " + ErrnoText(renameError));
    }
}

fs::path FilePrefsStore::KeepAside(const std::string& contents) {
    // A copy, not a link: the file itself stays in place until the next save replaces it,
    // and an editor writing into it then must not change the kept copy.
    const std::string base = filePath.string() + ".bad-" + UtcFileStamp();
    for (int n = 1; n < 1000; ++n) {
        const fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::string error;
        if (WriteNewFile(candidate, contents, true, error)) {
            return candidate;
        }
        if (errno == EEXIST) {
            continue; // never replaces a file kept before
        }
        ::unlink(candidate.c_str());
        PrintLine("bossfall: could not keep a copy of " + filePath.string() + ": " + error);
        return {};
    }
    return {};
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
