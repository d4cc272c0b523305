// Preferences store kept in a JSON file in the player's save folder.
//
// The file is <dir>/prefs.json. Every save writes a temporary file of a fresh
// name in the save folder, created exclusively (it never opens a file or a link
// that is already there), syncs it to disk and renames it over the file (through
// a symlinked prefs.json over its target, which keeps its file mode), so an
// interruption at any moment leaves either the old file or the new one, never a
// torn one. Before that rename the file being replaced, when it held a good
// save, becomes prefs.json.bak (never over a backup of a newer version).
//
// One game at a time: the store holds a lock on <dir>/prefs.lock (flock) from
// its load, or its first save, to the end of the run. A second game on the same
// folder reads the save but never writes it, and tells its player so.
//
// A player's progress is never thrown away:
// - a file that cannot be read (an I/O error, after a few retries), that is not
//   a regular file, or that a newer version of the game wrote is left untouched:
//   the run plays with the defaults and never saves over it (one line on stderr);
//   so is a symlinked prefs.json whose target does not read as a save;
// - one entry that cannot be used (a bad value, a number beyond range, or a
//   known key of another type) is skipped with a line naming it and saying where
//   its value comes from instead: the backup's, when that holds a good one, else
//   the game's default; the others load and the original file is kept as
//   prefs.json.bad-<UTC time>;
// - a file that cannot be parsed is kept as prefs.json.bad-<UTC time> and the
//   backup prefs.json.bak is loaded instead (defaults only when it fails too).
// Kept files are created without replacing anything, so none is ever overwritten.
//
//   platform::FilePrefsStore prefs(platform::DefaultSaveDir());
//   prefs.SetKnownKeys(...);   // the game's keys and types
//   prefs.Load();
//   prefs.SetInt("CoinManagernumberCoin", 500);
//   prefs.Flush(); // writes the file
//
// What the player must know (the save cannot be written, and why) is also queued
// as a short note, once per cause (engine::PrefsStore::TakePlayerNotes).
//
// Lifetime: owned by the platform for the whole run; call Load() once before
// the first scene and Flush() after every frame that wrote and at exit.
//
// File format:
//   {"version": 1, "values": {"key": {"int": 5}, "volume": {"float": 0.5}, "name": {"string": "x"}}}
// Floats that are not finite are written as the strings "nan", "inf" and "-inf".
#pragma once

#include "engine/prefs.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct DecodedPrefs;

class FilePrefsStore final : public engine::PrefsStore {
public:
    explicit FilePrefsStore(std::filesystem::path saveDir);
    ~FilePrefsStore() override;
    FilePrefsStore(const FilePrefsStore&) = delete;
    FilePrefsStore& operator=(const FilePrefsStore&) = delete;

    // How the last Load() went.
    enum class LoadOutcome {
        Fresh,          // no file: an empty store
        Loaded,         // every entry loaded
        SkippedEntries, // some entries skipped, the others loaded
        FromBackup,     // prefs.json could not be parsed (or was missing); prefs.json.bak loaded
        Defaults,       // neither prefs.json nor the backup could be parsed
        Untouchable,    // unreadable, not a regular file, or newer: defaults, and no save this run
    };

    // Replaces the values with those in prefs.json (see above). True for Fresh and
    // Loaded; every other outcome says why on stderr. Never throws.
    bool Load();
    LoadOutcome Outcome() const { return outcome; }
    // True when this run must not write over prefs.json (Untouchable, another game holds the folder...).
    bool SavesBlocked() const { return savesBlocked; }
    // True when another game (another process) holds this save folder: this run never saves.
    bool HeldByAnotherGame() const { return heldElsewhere; }

    const std::filesystem::path& FilePath() const { return filePath; }
    std::filesystem::path BackupPath() const { return backupPath; }

    // Attempts at reading a file that fails with an I/O error, and the pause between them.
    static constexpr int kReadAttempts = 3;
    static constexpr int kReadRetryMilliseconds = 50;
    // A file larger than this is no save of ours and is treated as unparseable.
    static constexpr size_t kMaxFileBytes = 16u << 20;

protected:
    bool Persist(const engine::PrefMap& values) override;

private:
    // What Load decides, one case each (file_prefs_store.cpp).
    bool LoadWhenMissing();
    bool LoadUnusable(const std::string& message, const std::string& cause, const std::string& note);
    bool LoadText(const std::string& contents);
    bool LoadUnparseable(const std::string& contents, const std::string& error);
    bool LoadWithSkippedEntries(DecodedPrefs& decoded, const std::string& contents);
    bool LoadBackup(const std::string& why);
    void TellDuplicates(const std::vector<std::string>& duplicates, const std::string& where);
    void RefuseWritingThroughLink(const std::string& why);

    // Takes the folder's lock when it is free; false when another game holds it.
    bool HoldFolder();
    void RemoveStaleTemporaries();
    // Keeps `contents` (what prefs.json held) as a new prefs.json.bad-<time>, replacing
    // nothing; its path, or empty when that failed.
    std::filesystem::path KeepAside(const std::string& contents);
    void KeepBackupOf(const std::filesystem::path& realFile);
    bool Fail(const std::string& message, int error);

    std::filesystem::path saveDir;
    std::filesystem::path filePath;
    std::filesystem::path backupPath;
    LoadOutcome outcome = LoadOutcome::Fresh;
    bool savesBlocked = false;
    // prefs.json holds a save that parsed (loaded or written here): the next save keeps it as the backup.
    bool fileIsGood = false;
    // prefs.json.bak holds a save of a newer version: it is never replaced.
    bool backupIsNewer = false;
    // prefs.json is a symbolic link: the file it named at load, the only one written through.
    std::filesystem::path linkTarget;
    bool heldElsewhere = false;
    int lockFd = -1; // this store's share of the folder's lock (see HoldFolder)
    // The failure last reported, so a failure that repeats every frame is told once.
    std::string reportedFailure;
};

// $XDG_DATA_HOME/bossfall when that is an absolute path, else $HOME/.local/share/bossfall,
// else ./bossfall-save.
std::filesystem::path DefaultSaveDir();

} // namespace platform
