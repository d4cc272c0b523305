// Preferences file: JSON encoding of the typed values, the crash-safe save
// (temporary file, sync, rename, sync of the folder) and the load that moves
// a bad file aside instead of failing.
#include "platform/common/file_prefs_store.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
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
using Json = nlohmann::json;
using Values = engine::PrefMap;

constexpr int FormatVersion = 1;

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

// Float as a JSON number. The short decimal form keeps the file readable ("0.1", not
// 0.10000000149011612); the exact value is kept where the short form would not read back.
Json FloatJson(float value) {
    if (!std::isfinite(value)) {
        return engine::FormatFloat(value); // JSON has no number for these
    }
    const double shortest = std::strtod(engine::FormatFloat(value).c_str(), nullptr);
    if (std::fabs(shortest) <= std::numeric_limits<float>::max() && static_cast<float>(shortest) == value) {
        return shortest;
    }
    return static_cast<double>(value);
}

// One value as {"int": 5}, {"float": 0.5} or {"string": "x"}.
struct EncodeValue {
    Json operator()(int32_t value) const { return Json{{"int", value}}; }
    Json operator()(float value) const { return Json{{"float", FloatJson(value)}}; }
    Json operator()(const std::string& value) const { return Json{{"string", value}}; }
};

std::string Encode(const Values& values) {
    Json entries = Json::object();
    for (const auto& [key, value] : values) {
        entries[key] = std::visit(EncodeValue{}, value);
    }
    Json root = Json::object();
    root["version"] = FormatVersion;
    root["values"] = std::move(entries);
    // Replacing bad UTF-8 keeps the save from failing; the game only writes valid text.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool DecodeInt(const Json& json, engine::PrefValue& out) {
    if (json.is_number_unsigned()) {
        const uint64_t value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return false;
        }
        out = static_cast<int32_t>(value);
        return true;
    }
    if (json.is_number_integer()) {
        const int64_t value = json.get<int64_t>();
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        out = static_cast<int32_t>(value);
        return true;
    }
    return false;
}

bool DecodeFloat(const Json& json, engine::PrefValue& out) {
    if (json.is_number()) {
        const double value = json.get<double>();
        if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
            return false;
        }
        out = static_cast<float>(value);
        return true;
    }
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text == "nan" || text == "inf" || text == "-inf") {
            out = std::strtof(text.c_str(), nullptr);
            return true;
        }
    }
    return false;
}

bool DecodeEntry(const Json& entry, engine::PrefValue& out) {
    if (!entry.is_object() || entry.size() != 1) {
        return false;
    }
    const auto member = entry.begin();
    if (member.key() == "int") {
        return DecodeInt(member.value(), out);
    }
    if (member.key() == "float") {
        return DecodeFloat(member.value(), out);
    }
    if (member.key() == "string" && member.value().is_string()) {
        out = member.value().get<std::string>();
        return true;
    }
    return false;
}

bool Decode(const std::string& text, Values& values, std::string& error) {
    try {
        const Json root = Json::parse(text);
        if (!root.is_object()) {
            error = "not a JSON object";
            return false;
        }
        const auto version = root.find("version");
        if (version == root.end() || !version->is_number_integer() ||
            version->get<int64_t>() != FormatVersion) {
            error = "unknown version";
            return false;
        }
        const auto entries = root.find("values");
        if (entries == root.end() || !entries->is_object()) {
            error = "no \"values\" object";
            return false;
        }
        for (auto entry = entries->begin(); entry != entries->end(); ++entry) {
            engine::PrefValue value;
            if (!DecodeEntry(entry.value(), value)) {
                error = "bad value for key \"" + entry.key() + "\"";
                return false;
            }
            values.emplace(entry.key(), std::move(value));
        }
        return true;
    } catch (const Json::exception& exception) {
        error = exception.what();
        return false;
    }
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
    if (!ReadFile(filePath, contents, error) || !Decode(contents, loaded, error)) {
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
    const std::string text = Encode(stored);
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
