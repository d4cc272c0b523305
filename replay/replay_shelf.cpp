/*
 * Keeps replays on two kinds of shelf that share one naming scheme and one rule for what stays. An
 * entry's name holds all its fields, so EntryName and ParseEntryName must change together. Both
 * Keep methods list what is there, make an entry with the next serial, store its code and only
 * then remove what EntriesToKeep leaves out, so a failed write costs no older replay. The folder
 * shelf finds its entries by their file names, the key-value shelf through an index text.
 */
#include "replay/replay_shelf.h"

#include "replay/replay_code.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace replay {

namespace fs = std::filesystem;

namespace {

constexpr char kSuffix[] = ".bfr";

} // namespace

void SortNewestFirst(std::vector<ShelfEntry>& entries) {
    std::sort(entries.begin(), entries.end(),
              [](const ShelfEntry& a, const ShelfEntry& b) { return a.serial > b.serial; });
}

// Sorts a copy, so the caller's order does not matter and the result comes out newest first. Of
// serials 1 to 12 under these rules, 3 to 12 stay as recent, and 1 or 2 stays only as its level's
// best win.
std::vector<ShelfEntry> EntriesToKeep(const std::vector<ShelfEntry>& entries, uint32_t rules) {
    std::vector<ShelfEntry> sorted;
    for (const ShelfEntry& e : entries) {
        if (e.rules == rules) {
            sorted.push_back(e);
        }
    }
    SortNewestFirst(sorted);
    // Points into sorted, which must not change from here on.
    std::map<int, const ShelfEntry*> bestWin;
    for (const ShelfEntry& e : sorted) {
        if (!e.won) {
            continue;
        }
        // Newer wins come first: with 41000 ms at serials 9 and 5, 9 is entered and then 5
        // replaces it on the tie.
        auto it = bestWin.find(e.level);
        // The shortest; of two as short, the first one played.
        if (it == bestWin.end() || e.milliseconds < it->second->milliseconds ||
            (e.milliseconds == it->second->milliseconds && e.serial < it->second->serial)) {
            bestWin[e.level] = &e;
        }
    }
    std::vector<ShelfEntry> kept;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const ShelfEntry& e = sorted[i];
        const auto best = bestWin.find(e.level);
        if (i < kKeptRecentBattles || (best != bestWin.end() && best->second == &e)) {
            kept.push_back(e);
        }
    }
    return kept;
}

// Level 3 won in 41500 ms as serial 12 begins "00000012-level03-won-41500ms-"; the recorded time
// and the rules in eight hex digits follow.
std::string EntryName(const ShelfEntry& e) {
    char name[128];
    std::snprintf(name, sizeof name, "%08" PRIu64 "-level%02d-%s-%" PRId64 "ms-%" PRId64 "-r%08" PRIx32 "%s", e.serial,
                  e.level, e.won ? "won" : "lost", e.milliseconds, e.recorded, e.rules, kSuffix);
    return name;
}

bool ParseEntryName(const std::string& name, ShelfEntry& e) {
    uint64_t serial = 0;
    int level = 0;
    char outcome[8] = {};
    int64_t ms = 0, recorded = 0;
    uint32_t rules = 0;
    int used = 0;
    // %n is not counted among the six and is reached only after ".bfr" has matched, so used stays
    // 0 for a missing suffix and falls short of the size when text follows it.
    if (std::sscanf(name.c_str(), "%8" SCNu64 "-level%2d-%4[a-z]-%" SCNd64 "ms-%" SCNd64 "-r%8" SCNx32 ".bfr%n", &serial,
                    &level, outcome, &ms, &recorded, &rules, &used) != 6 ||
        static_cast<size_t>(used) != name.size()) {
        return false;
    }
    const std::string result = outcome;
    if ((result != "won" && result != "lost") || level < 0 || ms < 0) {
        return false;
    }
    e.id = name;
    e.serial = serial;
    e.level = level;
    e.won = result == "won";
    e.milliseconds = ms;
    e.recorded = recorded;
    e.rules = rules;
    // Writing the name again rejects looser spellings that sscanf takes, such as "12-level3" for
    // "00000012-level03". By then e is already filled in, so it means nothing after false.
    return EntryName(e) == name; // one spelling per entry
}

ShelfEntry EntryOf(const Replay& r, const std::vector<ShelfEntry>& kept) {
    ShelfEntry e;
    for (const ShelfEntry& k : kept) {
        e.serial = std::max(e.serial, k.serial + 1);
    }
    e.level = r.level;
    e.won = r.result.won;
    // A negative time becomes 0, since ParseEntryName refuses one; 41.4996 s rounds to 41500 ms.
    e.milliseconds = static_cast<int64_t>(std::llround(std::max(0.0, r.result.seconds) * 1000));
    e.recorded = r.recordedUnixSeconds;
    e.rules = r.rulesId;
    e.id = EntryName(e);
    return e;
}

std::vector<ShelfEntry> FolderShelf::List() const {
    std::vector<ShelfEntry> entries;
    std::error_code error;
    // A missing folder sets error and gives an empty list. Keep's temporary files do not parse as
    // entry names and are passed over.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        ShelfEntry e;
        if (it->is_regular_file(error) && ParseEntryName(it->path().filename().string(), e)) {
            entries.push_back(e);
        }
    }
    SortNewestFirst(entries);
    return entries;
}

std::string FolderShelf::Code(const std::string& id) const {
    ShelfEntry e;
    if (!ParseEntryName(id, e)) {
        return {}; // only names the shelf made: never a path
    }
    std::ifstream in(folder / id, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

bool FolderShelf::Keep(const Replay& r) {
    std::error_code error;
    fs::create_directories(folder, error);
    std::vector<ShelfEntry> entries = List();
    const ShelfEntry entry = EntryOf(r, entries);
    const std::string code = EncodeText(r) + "\n";
    // Written under a fresh name and renamed, so a kept replay is whole or absent.
    const fs::path temporary = folder / (".keeping-" + entry.id);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    size_t written = 0;
    // write may take only part of the text, so each round goes on from what is stored; an error or
    // 0 ends it short.
    while (written < code.size()) {
        const ssize_t n = ::write(fd, code.data() + written, code.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<size_t>(n);
    }
    // close can report a late write error, so it counts too.
    const bool closed = ::close(fd) == 0;
    const bool whole = written == code.size() && closed;
    if (!whole || std::rename(temporary.c_str(), (folder / entry.id).c_str()) != 0) {
        fs::remove(temporary, error);
        return false;
    }
    // The new entry has the highest serial and the rules asked for, so it is always among those
    // kept.
    entries.push_back(entry);
    const std::vector<ShelfEntry> kept = EntriesToKeep(entries, r.rulesId);
    for (const ShelfEntry& e : entries) {
        const bool keep = std::any_of(kept.begin(), kept.end(), [&](const ShelfEntry& k) { return k.id == e.id; });
        if (!keep) {
            fs::remove(folder / e.id, error);
        }
    }
    return true;
}

std::vector<ShelfEntry> KeyValueShelf::List() const {
    std::string index;
    std::vector<ShelfEntry> entries;
    if (!storage.Read(prefix + "index", index)) {
        return entries;
    }
    std::istringstream lines(index);
    for (std::string name; std::getline(lines, name);) {
        ShelfEntry e;
        if (ParseEntryName(name, e)) {
            entries.push_back(e);
        }
    }
    SortNewestFirst(entries);
    return entries;
}

std::string KeyValueShelf::Code(const std::string& id) const {
    ShelfEntry e;
    std::string code;
    if (!ParseEntryName(id, e) || !storage.Read(prefix + id, code)) {
        return {};
    }
    return code;
}

bool KeyValueShelf::Keep(const Replay& r) {
    std::vector<ShelfEntry> entries = List();
    const ShelfEntry entry = EntryOf(r, entries);
    if (!storage.Write(prefix + entry.id, EncodeText(r))) {
        return false;
    }
    entries.push_back(entry);
    const std::vector<ShelfEntry> kept = EntriesToKeep(entries, r.rulesId);
    std::string index;
    for (const ShelfEntry& e : kept) {
        index += e.id + "\n";
    }
    // The index is replaced after the new code is stored and before old ones are removed, so it
    // does not name a removed code. If it is refused, the new code is taken back.
    if (!storage.Write(prefix + "index", index)) {
        storage.Remove(prefix + entry.id);
        return false;
    }
    for (const ShelfEntry& e : entries) {
        const bool keep = std::any_of(kept.begin(), kept.end(), [&](const ShelfEntry& k) { return k.id == e.id; });
        if (!keep) {
            storage.Remove(prefix + e.id);
        }
    }
    return true;
}

} // namespace replay
