// Preferences file: JSON encoding of the typed values, the crash-safe save
// (temporary file, sync, backup link, rename, sync of the folder) and the load
// that never throws a player's progress away.
#include "platform/common/file_prefs_store.h"

#include "platform/common/prefs_json.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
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

// Writes `text` to a new file at `path` (never an existing file, never through a link) with
// `mode`, and syncs it. On failure `error` says why and `code` holds the errno.
bool WriteNewFile(const fs::path& path, const std::string& text, mode_t mode, std::string& error, int& code) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        code = errno;
        error = "cannot create " + path.string() + ": " + ErrnoText(code);
        return false;
    }
    const auto failed = [&](const std::string& what, int errorCode) {
        code = errorCode;
        error = what + " " + path.string() + ": " + (errorCode == 0 ? "nothing was written" : ErrnoText(errorCode));
        ::close(fd);
        return false;
    };
    // The mode asked for, whatever the umask (a 0600 save stays 0600).
    if (::fchmod(fd, mode) != 0) {
        return failed("cannot set the mode of", errno);
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return failed("cannot write", errno);
        }
        if (count == 0) {
            return failed("cannot write", 0);
        }
        done += static_cast<size_t>(count);
    }
    if (::fsync(fd) != 0) {
        return failed("cannot sync", errno);
    }
    if (::close(fd) != 0) {
        code = errno;
        error = "cannot write " + path.string() + ": " + ErrnoText(code);
        return false;
    }
    return true;
}

// Creates a new file of a fresh name beginning with `stem` (stem-<pid>-<n>) holding `text`.
// Its path, or empty with `error` and `code` set.
fs::path WriteFreshFile(const std::string& stem, const std::string& text, mode_t mode, std::string& error,
                        int& code) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path = stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        if (WriteNewFile(path, text, mode, error, code)) {
            return path;
        }
        ::unlink(path.c_str()); // nothing when it was someone else's: O_EXCL refused it
        if (code != EEXIST) {
            // Named by its stem, so that a failure that repeats reads the same each time.
            const std::string fresh = path.string();
            if (const size_t at = error.find(fresh); at != std::string::npos) {
                error.replace(at, fresh.size(), stem);
            }
            return {};
        }
    }
    return {};
}

bool SyncDirectory(const fs::path& dir, std::string& error, int& code) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        code = errno;
        error = "cannot open folder " + dir.string() + ": " + ErrnoText(code);
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    // Some filesystems cannot sync a folder; the rename has happened all the same.
    if (!synced && syncError != EINVAL && syncError != ENOTSUP) {
        code = syncError;
        error = "cannot sync folder " + dir.string() + ": " + ErrnoText(syncError);
        return false;
    }
    return true;
}

bool IsSymlink(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::symlink;
}

// The folder locks this process holds. Two stores of one process on one folder are one
// game (a reload in a test, a tool): they share the lock; another process is refused.
struct HeldLock {
    dev_t device;
    ino_t inode;
    int fd;
    int users;
};

std::mutex heldLocksMutex;
std::vector<HeldLock> heldLocks;

// What the player is told, one note per cause.
constexpr const char* kNoteNewer = "This save is from a newer Bossfall. Playing on without saving.";
constexpr const char* kNoteUnreadable = "The save could not be read. Playing on without saving.";
constexpr const char* kNoteNotASave = "The save file is not a save. Playing on without saving.";
constexpr const char* kNoteTooLarge = "The save file is too large. Playing on without saving.";
constexpr const char* kNoteHeldElsewhere = "Bossfall is already open on this save. Playing on without saving.";
constexpr const char* kNoteDiskFull = "Progress cannot be saved: the disk is full.";
constexpr const char* kNoteReadOnly = "Progress cannot be saved: the save folder is read-only.";
constexpr const char* kNoteCannotSave = "Progress cannot be saved right now.";

} // namespace

FilePrefsStore::FilePrefsStore(std::filesystem::path dir)
    : saveDir(std::move(dir)), filePath(saveDir / "prefs.json"), backupPath(saveDir / "prefs.json.bak") {}

FilePrefsStore::~FilePrefsStore() {
    if (lockFd < 0) {
        return;
    }
    const std::lock_guard<std::mutex> guard(heldLocksMutex);
    for (auto held = heldLocks.begin(); held != heldLocks.end(); ++held) {
        if (held->fd == lockFd && --held->users == 0) {
            ::close(held->fd); // releases the flock
            heldLocks.erase(held);
            break;
        }
    }
}

bool FilePrefsStore::HoldFolder() {
    if (lockFd >= 0) {
        return true;
    }
    if (heldElsewhere) {
        return false;
    }
    const fs::path lockPath = saveDir / "prefs.lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); // flock works on any open file
    }
    if (fd < 0) {
        return true; // no folder yet, or none to be had: the save says why it fails
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return true;
    }
    const std::lock_guard<std::mutex> guard(heldLocksMutex);
    for (HeldLock& held : heldLocks) {
        if (held.device == info.st_dev && held.inode == info.st_ino) {
            ::close(fd);
            ++held.users;
            lockFd = held.fd;
            return true;
        }
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        ::close(fd);
        if (lockError != EWOULDBLOCK) {
            return true; // a filesystem without locks: saved as before
        }
        heldElsewhere = true;
        savesBlocked = true;
        PrintLine("bossfall: the save folder " + saveDir.string() +
                  " is in use by another Bossfall; this one plays on and saves nothing");
        NotePlayer("held-elsewhere", kNoteHeldElsewhere);
        return false;
    }
    heldLocks.push_back({info.st_dev, info.st_ino, fd, 1});
    lockFd = fd;
    return true;
}

// Temporary files left by a save that was cut off. Only the lock's holder writes them, so
// while it is held none of them is in use.
void FilePrefsStore::RemoveStaleTemporaries() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(saveDir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.json.tmp", 0) == 0 || name.rfind("prefs.json.bak.tmp", 0) == 0) {
            ::unlink(entry.path().c_str()); // a link itself, never its target
        }
    }
}

bool FilePrefsStore::Load() {
    ReplaceAll({});
    savesBlocked = false;
    fileIsGood = false;
    linkTarget.clear();
    if (lockFd < 0) {
        heldElsewhere = false;
        // The folder is made now so that its lock is taken from the start of the run.
        std::error_code ignored;
        fs::create_directories(saveDir, ignored);
    }
    if (HoldFolder() && lockFd >= 0) {
        RemoveStaleTemporaries();
    }
    savesBlocked = heldElsewhere;
    {
        DecodedPrefs backup;
        std::string ignored;
        std::string backupText;
        backupIsNewer = ReadOnce(backupPath, backupText, ignored) == ReadStatus::Ok &&
                        DecodePrefs(backupText, *this, backup, ignored) == DecodeStatus::Newer;
    }
    const std::string where = "bossfall: preferences file " + filePath.string();
    const bool isLink = IsSymlink(filePath);
    std::string contents;
    std::string error;
    bool loaded = false;
    switch (ReadFile(filePath, contents, error)) {
    case ReadStatus::Missing:
        loaded = LoadWhenMissing();
        break;
    case ReadStatus::NotRegular:
        loaded = LoadUnusable(where + " is " + error + ", not a save; playing with defaults, and this run saves nothing",
                              "not-a-save", kNoteNotASave);
        break;
    case ReadStatus::IoError:
        loaded = LoadUnusable(where + " could not be read (" + error + ", " + std::to_string(kReadAttempts) +
                                  " attempts); playing with defaults, and this run will not save over it",
                              "unreadable", kNoteUnreadable);
        break;
    case ReadStatus::TooLarge:
        // No save of ours, and too large to copy aside: left alone, the backup is played.
        loaded = LoadBackup("is " + error + "; it stays as it is and this run will not save over it");
        savesBlocked = true;
        NotePlayer("too-large", kNoteTooLarge);
        break;
    case ReadStatus::Ok:
        loaded = LoadText(contents);
        break;
    }
    if (isLink) {
        if (fileIsGood) {
            linkTarget = FollowLinks(filePath);
        } else {
            RefuseWritingThroughLink("does not read as a save");
        }
    }
    return loaded;
}

bool FilePrefsStore::LoadWhenMissing() {
    // A fresh install; or a crash right after a bad file was kept aside, before the next save.
    std::string backupText;
    std::string error;
    if (ReadOnce(backupPath, backupText, error) == ReadStatus::Missing) {
        outcome = LoadOutcome::Fresh;
        return true;
    }
    return LoadBackup("is missing");
}

bool FilePrefsStore::LoadUnusable(const std::string& message, const std::string& cause, const std::string& note) {
    outcome = LoadOutcome::Untouchable;
    savesBlocked = true;
    PrintLine(message);
    NotePlayer(cause, note);
    return false;
}

bool FilePrefsStore::LoadText(const std::string& contents) {
    const std::string where = "bossfall: preferences file " + filePath.string();
    Decoded decoded;
    std::string error;
    switch (DecodePrefs(contents, *this, decoded, error)) {
    case DecodeStatus::Newer:
        return LoadUnusable(where + " was saved by a newer version of the game (format " +
                                std::to_string(decoded.newerVersion) + "; this one reads format " +
                                std::to_string(kPrefsFormatVersion) + "); playing with defaults and leaving it untouched",
                            "newer", kNoteNewer);
    case DecodeStatus::Unparseable:
        return LoadUnparseable(contents, error);
    case DecodeStatus::Ok:
        break;
    }
    TellDuplicates(decoded.duplicates, where);
    fileIsGood = true;
    if (decoded.skipped.empty()) {
        ReplaceAll(std::move(decoded.values));
        outcome = LoadOutcome::Loaded;
        return true;
    }
    return LoadWithSkippedEntries(decoded, contents);
}

bool FilePrefsStore::LoadUnparseable(const std::string& contents, const std::string& error) {
    const fs::path kept = KeepAside(contents);
    const std::string keptText = kept.empty() ? " (no copy could be kept: this run will not save over it)"
                                              : " (kept as " + kept.string() + ")";
    const bool loaded = LoadBackup("cannot be parsed: " + error + keptText);
    if (kept.empty()) {
        savesBlocked = true;
    }
    return loaded;
}

// The entries that loaded, and for each skipped one the backup's value where the backup
// holds a good one (the last save before), else nothing: the game's default.
bool FilePrefsStore::LoadWithSkippedEntries(DecodedPrefs& decoded, const std::string& contents) {
    const std::string where = "bossfall: preferences file " + filePath.string();
    outcome = LoadOutcome::SkippedEntries;
    Decoded backup;
    {
        std::string backupText;
        std::string error;
        if (ReadFile(backupPath, backupText, error) != ReadStatus::Ok ||
            DecodePrefs(backupText, *this, backup, error) != DecodeStatus::Ok) {
            backup.values.clear();
        }
    }
    constexpr size_t kNamedAtMost = 10;
    size_t fromBackup = 0;
    for (size_t i = 0; i < decoded.skipped.size(); ++i) {
        const auto good = backup.values.find(decoded.skippedKeys[i]);
        const bool found = good != backup.values.end();
        if (found) {
            decoded.values.insert_or_assign(good->first, good->second);
            ++fromBackup;
        }
        if (i < kNamedAtMost) {
            PrintLine(where + ": skipped the entry " + decoded.skipped[i] +
                      (found ? "; its value is the one in the backup " + backupPath.string()
                             : "; the game's default is used"));
        }
    }
    if (decoded.skipped.size() > kNamedAtMost) {
        PrintLine(where + ": skipped " + std::to_string(decoded.skipped.size() - kNamedAtMost) +
                  " more entries (" + std::to_string(fromBackup) + " of all " +
                  std::to_string(decoded.skipped.size()) + " took the backup's value)");
    }
    ReplaceAll(std::move(decoded.values));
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

void FilePrefsStore::TellDuplicates(const std::vector<std::string>& duplicates, const std::string& where) {
    for (const std::string& duplicate : duplicates) {
        PrintLine(where + ": the key " + duplicate);
    }
}

void FilePrefsStore::RefuseWritingThroughLink(const std::string& why) {
    if (savesBlocked) {
        return; // already told why this run saves nothing
    }
    savesBlocked = true;
    PrintLine("bossfall: preferences file " + filePath.string() + " is a symbolic link to " +
              FollowLinks(filePath).string() + ", which " + why + "; this run will not write through it");
    NotePlayer("not-a-save", kNoteNotASave);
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
            error = "saved by a newer version, and kept as it is";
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
    TellDuplicates(decoded.duplicates, "bossfall: preferences backup " + backupPath.string());
    return false;
}

bool FilePrefsStore::Persist(const engine::PrefMap& stored) {
    if (savesBlocked) {
        return true; // said once: this run leaves the file as it is
    }
    std::error_code dirError;
    fs::create_directories(saveDir, dirError);
    if (dirError) {
        return Fail("cannot create folder " + saveDir.string() + ": " + dirError.message(), dirError.value());
    }
    if (!HoldFolder()) {
        return true; // another game holds the folder (said once): this one never saves
    }
    // Through a link only to the save it named at load; a link made or changed since is refused.
    fs::path realFile = filePath;
    if (IsSymlink(filePath)) {
        if (linkTarget.empty() || FollowLinks(filePath) != linkTarget) {
            RefuseWritingThroughLink(linkTarget.empty() ? "was not there as a save when the game started"
                                                        : "is not the file it named when the game started");
            return true;
        }
        realFile = linkTarget;
    }
    // A file being replaced keeps its mode (a 0600 save stays private).
    mode_t mode = 0644;
    struct stat info {};
    if (::stat(realFile.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        mode = info.st_mode & 07777;
    }
    const std::string text = EncodePrefs(stored);
    std::string error;
    int code = 0;
    fs::path tempPath = WriteFreshFile(filePath.string() + ".tmp", text, mode, error, code);
    if (tempPath.empty()) {
        return Fail(error, code);
    }
    if (fileIsGood) {
        KeepBackupOf(realFile);
    }
    int renameError = std::rename(tempPath.c_str(), realFile.c_str()) == 0 ? 0 : errno;
    if (renameError == EXDEV) {
        // The link's target is on another filesystem: the replacement is made beside it
        // (a fresh name, created exclusively) so that the rename stays atomic.
        ::unlink(tempPath.c_str());
        tempPath = WriteFreshFile(realFile.string() + ".tmp", text, mode, error, code);
        if (tempPath.empty()) {
            return Fail(error, code);
        }
        renameError = std::rename(tempPath.c_str(), realFile.c_str()) == 0 ? 0 : errno;
    }
    if (renameError != 0) {
        ::unlink(tempPath.c_str());
        return Fail("cannot replace " + realFile.string() + ": " + ErrnoText(renameError), renameError);
    }
    if (!SyncDirectory(realFile.parent_path(), error, code)) {
        return Fail(error, code);
    }
    if (realFile.parent_path() != saveDir && !SyncDirectory(saveDir, error, code)) {
        return Fail(error, code);
    }
    fileIsGood = true;
    reportedFailure.clear();
    return true;
}

// The good file about to be replaced becomes prefs.json.bak: a hard link made under
// a fresh temporary name and renamed over the old backup, so the backup is always whole.
// A backup of a newer version is kept as it is.
void FilePrefsStore::KeepBackupOf(const fs::path& realFile) {
    if (backupIsNewer) {
        return;
    }
    std::string error;
    int code = 0;
    fs::path linkPath = backupPath.string() + ".tmp-" + std::to_string(::getpid());
    ::unlink(linkPath.c_str()); // ours from an earlier save that failed (the folder's lock is held)
    if (::link(realFile.c_str(), linkPath.c_str()) != 0) {
        // No hard links here (or another filesystem): copy it instead.
        std::string contents;
        linkPath.clear();
        if (ReadFile(realFile, contents, error) == ReadStatus::Ok) {
            linkPath = WriteFreshFile(backupPath.string() + ".tmp", contents, 0644, error, code);
        }
        if (linkPath.empty()) {
            Fail("cannot keep the backup " + backupPath.string() + ": " + error, code);
            return;
        }
    }
    if (std::rename(linkPath.c_str(), backupPath.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(linkPath.c_str());
        Fail("cannot keep the backup " + backupPath.string() + ": " + ErrnoText(renameError), renameError);
    }
}

fs::path FilePrefsStore::KeepAside(const std::string& contents) {
    // A copy, not a link: the file itself stays in place until the next save replaces it,
    // and an editor writing into it then must not change the kept copy.
    const std::string base = filePath.string() + ".bad-" + UtcFileStamp();
    for (int n = 1; n < 1000; ++n) {
        const fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::string error;
        int code = 0;
        if (WriteNewFile(candidate, contents, 0644, error, code)) {
            return candidate;
        }
        if (code == EEXIST) {
            continue; // never replaces a file kept before
        }
        ::unlink(candidate.c_str());
        PrintLine("bossfall: could not keep a copy of " + filePath.string() + ": " + error);
        return {};
    }
    return {};
}

bool FilePrefsStore::Fail(const std::string& message, int error) {
    if (message != reportedFailure) {
        PrintLine("bossfall: could not save preferences: " + message);
        reportedFailure = message;
    }
    if (error == ENOSPC || error == EDQUOT) {
        NotePlayer("disk-full", kNoteDiskFull);
    } else if (error == EROFS || error == EACCES || error == EPERM) {
        NotePlayer("read-only", kNoteReadOnly);
    } else {
        NotePlayer("cannot-save", kNoteCannotSave);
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
