// Reading the scenes' key and controller shortcuts.
#include "scenes/key_shortcuts.h"

#include "core/data_folder.h"
#include "core/data_table.h"
#include "core/scene_names.h"
#include "engine/data_reader.h"
#include "engine/world.h"

#include <map>
#include <sstream>

namespace scenes {

namespace {

constexpr const char* kFile = "scenes/shortcuts.json";

// The order must follow engine::PadButton, because a name's index is cast straight to that enum:
// "West" is at index 2 and becomes the button with value 2.
constexpr const char* kPadNames[] = {"South",        "East",          "West",  "North",
                                     "LeftShoulder", "RightShoulder", "Start", "Back"};
// Compares the counts only; a change of order in the enum has to be carried over by hand.
static_assert(std::size(kPadNames) == static_cast<size_t>(engine::PadButton::Count));

// Splits on whitespace. Repeated spaces add no empty words, and an empty text gives an empty list.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

engine::KeyShortcut ReadShortcut(engine::DataObject& entry) {
    engine::KeyShortcut shortcut;
    shortcut.button = entry.NonEmptyString("button");
    entry.NameEntry(shortcut.button);
    for (const std::string& name : Words(entry.String("keys"))) {
        // Zeroed first, so the key has a defined value even when the name is unknown.
        engine::Key key{};
        entry.Require(engine::KeyFromName(name, key), "keys", "\"" + name + "\" is not a key the game knows");
        shortcut.keys.push_back(key);
    }
    for (const std::string& name : Words(entry.String("pad"))) {
        size_t index = 0;
        // An unknown name runs the index to the end of the table, which the Require below rejects.
        while (index < std::size(kPadNames) && name != kPadNames[index]) {
            ++index;
        }
        entry.Require(index < std::size(kPadNames), "pad", "\"" + name + "\" is not a controller button");
        shortcut.pads.push_back(static_cast<engine::PadButton>(index));
    }
    // Shortcuts work on Android unless the entry says "android": false.
    shortcut.onAndroid = !entry.Has("android") || entry.Bool("android");
    return shortcut;
}

using ShortcutTable = std::map<std::string, std::vector<engine::KeyShortcut>, std::less<>>;

// Read once, on first use. Only scenes named in SceneNames::kAll are looked up, and one that is
// absent or has an empty list gets no map entry.
const ShortcutTable& Table() {
    static const ShortcutTable table = ReadShippedFile(kFile, [](engine::DataReader& reader) {
        engine::DataObject root = reader.Root();
        ShortcutTable t;
        for (std::string_view name : SceneNames::kAll) {
            const std::string scene(name);
            if (!root.Has(scene.c_str())) {
                continue;
            }
            for (engine::DataObject entry : root.Objects(scene.c_str())) {
                t[scene].push_back(ReadShortcut(entry));
            }
        }
        return reader.Finish(std::move(t));
    });
    return table;
}

} // namespace

// A scene without shortcuts gets the shared empty list. Both possible results are static, so the
// reference stays valid.
const std::vector<engine::KeyShortcut>& KeyShortcutsOf(const std::string& scene) {
    static const std::vector<engine::KeyShortcut> none;
    const auto it = Table().find(scene);
    return it == Table().end() ? none : it->second;
}

// The object is created even for a scene without shortcuts; its list is then empty.
void AddKeyShortcuts(engine::World& world, const std::string& scene) {
    auto* keys = world.CreateObject("KeyShortcuts")->AddComponent<engine::KeyShortcuts>();
    keys->shortcuts = KeyShortcutsOf(scene);
}

} // namespace scenes
