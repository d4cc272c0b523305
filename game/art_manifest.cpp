// Reading the sprite manifest and registering its sprites.
#include "game/art_manifest.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>

namespace app {

namespace {

const char kManifestFile[] = "art/manifest.json";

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
    if (!(value > 0) || !std::isfinite(value)) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

} // namespace

engine::DataResult<std::vector<engine::Sprite>> ReadArtManifest(const DataFolder& folder) {
    using Result = engine::DataResult<std::vector<engine::Sprite>>;
    const std::string shown = folder.ShownName(kManifestFile);
    std::ifstream in(folder.PathOf(kManifestFile), std::ios::binary);
    if (!in) {
        return Result::Fault(shown + ": cannot open file");
    }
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
        if (!names.insert(sprite.name).second) {
            return Result::Fault(where + ": field \"name\": is used by an earlier sprite");
        }
        if (!ReadText(entry, "file", sprite.file)) {
            return Result::Fault(where + ": field \"file\": must be a non-empty text" + Found(entry, "file"));
        }
        sprite.file = "art/" + sprite.file;
        for (const char* field : {"width", "height"}) {
            float& size = field[0] == 'w' ? sprite.width : sprite.height;
            if (!ReadSize(entry, field, size)) {
                return Result::Fault(where + ": field \"" + field + "\": must be a positive number" +
                                     Found(entry, field));
            }
        }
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
