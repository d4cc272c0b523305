/*
 * Builds the main menu's settings panel and quit confirmation from one JSON layout file. The
 * layout is parsed on the first use by either public function and kept for later builds. Creation
 * order decides what lies over what, and the settings controls are tied by method name to a sound
 * manager that must exist before them.
 */
#include "scenes/menu_popups.h"
#include "scenes/scene_data.h"

#include "core/data_folder.h"
#include "core/data_table.h"
#include "core/scene_names.h"
#include "engine/assets.h"
#include "engine/data_reader.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/popup_builders.h"
#include "scenes/screen_widgets.h"
#include "scenes/sound_manager_object.h"
#include "scenes/sprite_names.h"
#include "screens/popup_exit_controller.h"
#include "screens/popup_setting_controller.h"
#include "screens/sound_manager.h"

namespace scenes {

namespace {

namespace w = widgets;
namespace p = popups;

struct MenuPopupsLayout {
    p::ShadowLayout shadow;
    w::Placement btnSetting;
    p::SettingsLayout settings;
    p::ExitLayout exit;
};

const MenuPopupsLayout& Layout() {
    // The static is filled once, so calling LoadMenuPopupsData beforehand moves the file read out
    // of the scene build.
    static const MenuPopupsLayout layout =
        ReadShippedFile("scenes/menu_popups.json", [](engine::DataReader& reader) {
            engine::DataObject root = reader.Root();
            MenuPopupsLayout l;
            l.shadow = p::ReadShadow(root, "shadow");
            l.btnSetting = w::ReadPlacement(root, "btnSetting");
            l.settings = p::ReadSettings(root, "settings");
            l.exit = p::ReadExit(root, "exit");
            return reader.Finish(std::move(l));
        });
    return layout;
}

} // namespace

void BuildMenuPopups(engine::World& world, engine::Object& canvas) {
    const MenuPopupsLayout& layout = Layout();
    // An existing manager is reused; a second one would leave the sliders bound to a different
    // object from the one the scene already has.
    SoundManager* sound = world.FindComponent<SoundManager>();
    if (sound == nullptr) {
        sound = BuildSoundManager(world, SceneNames::kMenu);
    }
    // The button first, so that the shade and the panel lie over it; bound once the controller exists.
    auto* open = world.CreateObject("btnSetting", &canvas)->AddComponent<engine::Button>();
    open->sprite = SpriteNamed("btn_settings");
    w::Place(*open, layout.btnSetting);
    // Created before the panel, so that the panel lies over the shade.
    engine::Object* shadow = p::AddShadow(world, canvas, "shadowSetting", layout.shadow);
    PopupSettingController* settings =
        p::BuildSettings(world, canvas, layout.settings, shadow->Handle(), *sound);
    open->Bind(settings, "ClickBtnSetting");
    (void)p::BuildExit(world, canvas, layout.exit, layout.shadow, {settings->popupSetting}, false);
}

void LoadMenuPopupsData() {
    (void)Layout();
}

} // namespace scenes
