// The "Menu" scene: the main menu, laid out from data/scenes/menu.json.
//
// Objects (roots unless indented):
//   MenuManager            MenuManager
//   SoundManager           SoundManager with Channel0..Channel7 (clips of "Menu")
//   Canvas                 Canvas
//     MenuBackground                   the title picture (it carries the logo)
//     btnShop, btnPlay                  bound to MenuManager's ClickBtnShop / ClickBtnPlay
//     ...                               the popups of scenes/menu_popups.h
//     popupLoadScene                    loading overlay, inactive
//     shadowGame                        fade layer (Animator "hide"/"show"), active, on top
#include "core/data_folder.h"
#include "core/data_table.h"
#include "core/scene_names.h"
#include "engine/data_reader.h"
#include "engine/world.h"
#include "scenes/menu_ads.h"
#include "scenes/menu_popups.h"
#include "scenes/scene_data.h"
#include "scenes/scenes.h"
#include "scenes/screen_widgets.h"
#include "scenes/sound_manager_object.h"
#include "screens/menu_manager.h"

namespace scenes {

namespace {

namespace w = widgets;

struct MenuLayout {
    w::Placement background, btnPlay, btnShop, loadingOverlay;
    w::FadeLayout fade;
};

const MenuLayout& Layout() {
    static const MenuLayout layout = ReadShippedFile("scenes/menu.json", [](engine::DataReader& reader) {
        engine::DataObject root = reader.Root();
        MenuLayout l;
        l.background = w::ReadPlacement(root, "background");
        l.btnPlay = w::ReadPlacement(root, "btnPlay");
        l.btnShop = w::ReadPlacement(root, "btnShop");
        l.loadingOverlay = w::ReadPlacement(root, "loadingOverlay");
        l.fade = w::ReadFade(root, "fade");
        return reader.Finish(std::move(l));
    });
    return layout;
}

} // namespace

void BuildMenuScene(engine::World& world) {
    const MenuLayout& layout = Layout();
    auto* menu = world.CreateObject("MenuManager")->AddComponent<MenuManager>();
    (void)BuildSoundManager(world, SceneNames::kMenu);

    engine::Object* canvas = w::CreateCanvas(world);
    w::AddPicture(world, *canvas, "MenuBackground", "menu_background", layout.background);
    w::AddButton(world, *canvas, "btnShop", "btn_shop", layout.btnShop, menu, "ClickBtnShop");
    w::AddButton(world, *canvas, "btnPlay", "btn_play", layout.btnPlay, menu, "ClickBtnPlay");

    BuildMenuPopups(world, *canvas);

    engine::Image* loading =
        w::AddPicture(world, *canvas, "popupLoadScene", "loading_overlay", layout.loadingOverlay);
    loading->GetObject().SetActive(false);
    menu->popupLoadScene = loading->ObjectHandle();
    menu->shadowGame = w::AddFadeLayer(world, *canvas, "shadowGame", layout.fade)->Handle();
    BuildMenuAds(world);
}

void LoadMenuData() {
    (void)Layout();
}

} // namespace scenes
