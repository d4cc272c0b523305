// Preferences store kept in a JSON file in the player's save folder.
//
// The file is <dir>/prefs.json. Every save writes prefs.json.tmp beside the
// real file (through a symlinked prefs.json to its target), syncs it to disk
// and renames it over the file, so an interruption at any moment leaves either
// the old file or the new one, never a torn one. Before that rename the file
// being replaced, when it held a good save, becomes prefs.json.bak.
//
// A player's progress is never thrown away:
// - a file that cannot be read (an I/O error, after a few retries), that is not
//   a regular file, or that a newer version of the game wrote is left untouched:
//   the run plays with the defaults and never saves over it (one line on stderr);
// - one entry that cannot be used (a bad value, or a known key of another type)
//   is skipped with a line naming it; the others load and the original file is
//   kept as prefs.json.bad-<UTC time>;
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

namespace platform {

class FilePrefsStore final : public engine::PrefsStore {
public:
    explicit FilePrefsStore(std::filesystem::path saveDir);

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
    // True when this run must not write over prefs.json (Untouchable).
    bool SavesBlocked() const { return savesBlocked; }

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
    // Keeps `contents` (what prefs.json held) as a new prefs.json.bad-<time>, replacing
    // nothing; its path, or empty when that failed.
    std::filesystem::path KeepAside(const std::string& contents);
    bool LoadBackup(const std::string& why);
    void KeepBackupOf(const std::filesystem::path& realFile);
    bool Fail(const std::string& message);

    std::filesystem::path saveDir;
    std::filesystem::path filePath;
    std::filesystem::path backupPath;
    LoadOutcome outcome = LoadOutcome::Fresh;
    bool savesBlocked = false;
    // prefs.json holds a save that parsed (loaded or written here): the next save keeps it as the backup.
    bool fileIsGood = false;
    // The failure last reported, so a failure that repeats every frame is told once.
    std::string reportedFailure;
};

// $XDG_DATA_HOME/bossfall when that is an absolute path, else $HOME/.local/share/bossfall,
// else ./bossfall-save.
std::filesystem::path DefaultSaveDir();

} // namespace platform
