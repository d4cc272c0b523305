// Reading the sprite manifest and registering its sprites.
#include "game/art_manifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

namespace app {

namespace {

// Turns a JSON list of sprites into checked engine sprites and hands them to the sprite registry.
// Reading stops at the first bad entry and gives back a fault text that names the entry, the field
// and the value found, so a caller gets either the whole list or none of it. The small helpers
// check one field or one picture each, and the reader puts their answers into that text.
// Registration starts only after the full list has been read.
const char kManifestFile[] = "art/manifest.json";

// Ends a fault text with what the field held. The value is printed as JSON, so a text keeps its
// quotes and "12" can be told from 12; beyond 40 bytes it is cut and "..." is added.
std::string Found(const nlohmann::json& entry, const char* field) {
    const auto it = entry.find(field);
    if (it == entry.end()) {
        return " (missing)";
    }
    std::string text = it->dump();
    if (text.size() > 40) {
        text = text.substr(0, 40) + "...";
    }
    return " (found " + text + ")";
}

// The field as a non-empty text, or false.
bool ReadText(const nlohmann::json& entry, const char* field, std::string& out) {
    const auto it = entry.find(field);
    if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// The field as a positive, finite number, or false.
bool ReadSize(const nlohmann::json& entry, const char* field, float& out) {
    const auto it = entry.find(field);
    if (it == entry.end() || !it->is_number()) {
        return false;
    }
    const double value = it->get<double>();
    // Written as !(value > 0) so that NaN, which fails every comparison, is refused along with
    // zero and negatives.
    if (!(value > 0) || !std::isfinite(value)) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// Why the picture at `path` cannot be shown, or "" when it reads as an SVG picture: a
// regular file, not empty, with an <svg> root element that is closed. (The desktop also
// decodes every picture at start; the page loads its own copies.)
std::string PictureFault(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::filesystem::exists(path, error) ? "is not a file" : "is missing";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "cannot be opened";
    }
    // 8 << 20 is 8388608 bytes. At most one byte more than that is read, enough to tell that a
    // file is too large without loading all of it.
    constexpr std::streamsize kMaxPictureBytes = 8 << 20;
    std::string text(static_cast<size_t>(std::min<std::uintmax_t>(std::filesystem::file_size(path, error),
                                                                  kMaxPictureBytes + 1)),
                     '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in && !in.eof()) {
        return "cannot be read";
    }
    if (text.size() > static_cast<size_t>(kMaxPictureBytes)) {
        return "is larger than 8 MB";
    }
    const size_t root = text.find("<svg");
    if (text.empty() || root == std::string::npos) {
        return text.empty() ? "is empty" : "is not an SVG picture (no <svg> element)";
    }
    const size_t end = text.find_last_not_of(" \t\r\n"); // past the root's "<svg", so at least 3
    // Two endings count as closed: "</svg>", or "/>" when that is the root's own tag. For the
    // second, the first '>' after the root must also be the last character: "<svg/>" passes (both
    // at 5), while "<svg><g/>" fails (4 against 8).
    const bool closed = (end >= 5 && text.compare(end - 5, 6, "</svg>") == 0) ||
                        (text.compare(end - 1, 2, "/>") == 0 && text.find('>', root) == end);
    if (!closed) {
        return "is cut short (its <svg> element is not closed)";
    }
    return {};
}

} // namespace

engine::DataResult<std::vector<engine::Sprite>> ReadArtManifest(const DataFolder& folder) {
    using Result = engine::DataResult<std::vector<engine::Sprite>>;
    const std::string shown = folder.ShownName(kManifestFile);
    std::ifstream in(folder.PathOf(kManifestFile), std::ios::binary);
    if (!in) {
        return Result::Fault(shown + ": cannot open file");
    }
    // With false as the last argument the parser throws nothing; bad JSON comes back as a
    // discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        return Result::Fault(shown + ": not valid JSON");
    }
    if (!doc.is_array() || doc.empty()) {
        return Result::Fault(shown + ": must be a non-empty list of sprites");
    }
    std::vector<engine::Sprite> sprites;
    std::set<std::string> names;
    for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& entry = doc[i];
        std::string where = shown + ": entry " + std::to_string(i);
        if (!entry.is_object()) {
            return Result::Fault(where + ": must be an object");
        }
        engine::Sprite sprite;
        if (!ReadText(entry, "name", sprite.name)) {
            return Result::Fault(where + ": field \"name\": must be a non-empty text" + Found(entry, "name"));
        }
        where += " (\"" + sprite.name + "\")";
        // insert reports false in second when the name is already in the set, so the later of two
        // equal names is the one refused.
        if (!names.insert(sprite.name).second) {
            return Result::Fault(where + ": field \"name\": is used by an earlier sprite");
        }
        if (!ReadText(entry, "file", sprite.file)) {
            return Result::Fault(where + ": field \"file\": must be a non-empty text" + Found(entry, "file"));
        }
        // File names in the manifest are relative to the art folder: "tree.svg" is stored as
        // "art/tree.svg".
        sprite.file = "art/" + sprite.file;
        for (const char* field : {"width", "height"}) {
            // The first letter picks the target, and everything but 'w' goes to height, so another
            // field in this list needs its own case.
            float& size = field[0] == 'w' ? sprite.width : sprite.height;
            if (!ReadSize(entry, field, size)) {
                return Result::Fault(where + ": field \"" + field + "\": must be a positive number" +
                                     Found(entry, field));
            }
        }
#ifndef __EMSCRIPTEN__ // the page fetches the pictures itself: the module's data holds none
        if (const std::string fault = PictureFault(folder.PathOf(sprite.file)); !fault.empty()) {
            return Result::Fault(where + ": field \"file\": " + folder.ShownName(sprite.file) + " " + fault);
        }
#endif
        sprites.push_back(std::move(sprite));
    }
    return Result::Value(std::move(sprites));
}

void RegisterArtManifest() {
    for (engine::Sprite& sprite : engine::OrExit(ReadArtManifest(DataFolder::Current()))) {
        (void)engine::Sprites::Register(std::move(sprite));
    }
}

} // namespace app
