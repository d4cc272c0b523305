#include "game/rules_id.h"

#include "core/data_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace app {

namespace {

void Mix(uint32_t& hash, const std::string& bytes) {
    for (unsigned char c : bytes) {
        hash = (hash ^ c) * 16777619u;
    }
}

// What a battle's course depends on: the numbers and the battle's own layout
// (a touch lands on its buttons), not the sound, the art or the other screens.
bool DecidesABattle(const std::string& relative) {
    for (const char* other : {"audio/", "art/", "scenes/menu", "scenes/select_level", "scenes/shop",
                              "scenes/replay"}) {
        if (relative.rfind(other, 0) == 0) {
            return false;
        }
    }
    return true;
}

uint32_t ComputeRulesId() {
    namespace fs = std::filesystem;
    const fs::path root = DataFolder::Current().Path();
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        const std::string relative = path.lexically_relative(root).generic_string();
        if (path.extension() == ".json" && DecidesABattle(relative)) {
            files.push_back(relative);
        }
    }
    std::sort(files.begin(), files.end()); // the same order on every file system
    uint32_t hash = 2166136261u;
    Mix(hash, "rules " + std::to_string(kRulesRevision));
    for (const std::string& file : files) {
        std::ifstream in(root / file, std::ios::binary);
        Mix(hash, file);
        Mix(hash, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    return hash;
}

} // namespace

uint32_t RulesId() {
    static std::string folder;
    static uint32_t id = 0;
    if (folder != DataFolder::Current().Path()) { // once per run (tests change folders)
        folder = DataFolder::Current().Path();
        id = ComputeRulesId();
    }
    return id;
}

} // namespace app
