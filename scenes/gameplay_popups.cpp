/*
 * Builds a scene's popups, wallet and pause controls on a canvas the caller supplies, placing them
 * from a JSON layout that is read once and then shared. The builders create widgets and hand their
 * handles and text pointers to the popup components, which reach the widgets through those fields.
 * The order of calls matters: the game-over popup takes the wallet's handles, the settings need
 * the pause shade and a sound manager, and the quit confirmation needs both the pause and the
 * settings panels.
 */
#include "scenes/gameplay_popups.h"
#include "scenes/scene_data.h"

#include "core/data_folder.h"
#include "core/data_table.h"
#include "core/scene_names.h"
#include "engine/data_reader.h"
#include "engine/world.h"
#include "scenes/popup_builders.h"
#include "scenes/screen_widgets.h"
#include "scenes/sound_manager_object.h"
#include "screens/coin_manager.h"
#include "screens/popup_exit_controller.h"
#include "screens/popup_game_over.h"
#include "screens/popup_pause.h"
#include "screens/popup_setting_controller.h"
#include "screens/sound_manager.h"

namespace scenes {

namespace {

namespace w = widgets;
namespace p = popups;

// One shape serves both end panels. The win panel leaves the three button placements at their
// defaults, and the loss panel leaves startScale at 0.
struct EndPanelLayout {
    w::Placement panel, banner;
    p::TextLayout ribbon;
    float startScale = 0;
    p::TextLayout txtNameBoss, txtCoin, txtTimeLife;
    w::Placement btnReplay, btnMenu, btnExit; // the loss panel only
};

struct GamePlayPopupsLayout {
    p::ShadowLayout shadow;
    EndPanelLayout win, lose;
    w::Placement dialog, btnRevivel, btnSkipResu;
    p::TextLayout dialogTitle, dialogRibbon, notice, pauseRibbon;
    w::Placement loadingOverlay;
    w::Placement walletBackground, walletIcon;
    p::TextLayout walletLabel;
    w::Placement btnPause;
    w::Placement pausePanel, btnResume, btnHome, btnSetting, btnExit;
    p::TextLayout txtKeys; // the keys, for players with a keyboard
    p::SettingsLayout settings;
    p::ExitLayout exit;
};

// A panel's placement sits in the fields of its own object, beside the entries of its children, so
// it is read from the object itself and not from a named field.
w::Placement ReadPanel(engine::DataObject& o) {
    return w::ReadPlacementOf(o);
}

// The loss flag decides which fields are read: startScale (0 or more) for the win panel, the three
// buttons for the loss panel. A field read for one panel only has to be used for that panel only.
EndPanelLayout ReadEndPanel(engine::DataObject& root, const char* field, bool loss) {
    engine::DataObject o = root.Object(field);
    EndPanelLayout layout;
    layout.panel = ReadPanel(o);
    if (!loss) {
        layout.startScale = o.FloatAtLeast("startScale", 0);
    }
    layout.banner = w::ReadPlacement(o, "banner");
    layout.ribbon = p::ReadRibbon(o);
    layout.txtNameBoss = p::ReadText(o, "txtNameBoss", false);
    layout.txtCoin = p::ReadText(o, "txtCoin", false);
    layout.txtTimeLife = p::ReadText(o, "txtTimeLife", false);
    if (loss) {
        layout.btnReplay = w::ReadPlacement(o, "btnReplay");
        layout.btnMenu = w::ReadPlacement(o, "btnMenu");
        layout.btnExit = w::ReadPlacement(o, "btnExit");
    }
    return layout;
}

// The static local is filled on the first call, and later calls return the same object, so the
// references the builders hold stay valid.
const GamePlayPopupsLayout& Layout() {
    static const GamePlayPopupsLayout layout =
        ReadShippedFile("scenes/gameplay_popups.json", [](engine::DataReader& reader) {
            engine::DataObject root = reader.Root();
            GamePlayPopupsLayout l;
            l.shadow = p::ReadShadow(root, "shadow");
            l.win = ReadEndPanel(root, "winPanel", false);
            l.lose = ReadEndPanel(root, "losePanel", true);
            // The same object gives the dialog's own placement and then those of its title,
            // buttons and ribbon.
            engine::DataObject dialog = root.Object("dialogResu");
            l.dialog = ReadPanel(dialog);
            l.dialogTitle = p::ReadText(dialog, "txtTitle", true);
            l.btnRevivel = w::ReadPlacement(dialog, "btnRevivel");
            l.btnSkipResu = w::ReadPlacement(dialog, "btnSkipResu");
            l.dialogRibbon = p::ReadRibbon(dialog);
            l.notice = p::ReadText(root, "notice", true);
            l.loadingOverlay = w::ReadPlacement(root, "loadingOverlay");
            engine::DataObject wallet = root.Object("wallet");
            l.walletBackground = w::ReadPlacement(wallet, "background");
            l.walletIcon = w::ReadPlacement(wallet, "icon");
            l.walletLabel = p::ReadText(wallet, "label", false);
            l.btnPause = w::ReadPlacement(root, "btnPause");
            engine::DataObject pause = root.Object("pausePanel");
            l.pausePanel = ReadPanel(pause);
            l.btnResume = w::ReadPlacement(pause, "btnResume");
            l.btnHome = w::ReadPlacement(pause, "btnHome");
            l.btnSetting = w::ReadPlacement(pause, "btnSetting");
            l.btnExit = w::ReadPlacement(pause, "btnExit");
            l.pauseRibbon = p::ReadRibbon(pause);
            l.txtKeys = p::ReadText(pause, "txtKeys", true);
            l.settings = p::ReadSettings(root, "settings");
            l.exit = p::ReadExit(root, "exit");
            return reader.Finish(std::move(l));
        });
    return layout;
}

// What AddEndPanel hands back for wiring. The pointers are to objects created in the world, and
// this struct does not own them.
struct EndPanel {
    engine::Object* panel;
    engine::Text *txtNameBoss, *txtCoin, *txtTimeLife;
};

// Adds the parts the win and loss panels share. The banner goes in first and the ribbon last;
// anything particular to one panel is added by the caller afterwards.
EndPanel AddEndPanel(engine::World& world, engine::Object& canvas, const std::string& name,
                     const std::string& banner, const EndPanelLayout& layout) {
    EndPanel end{};
    end.panel = p::AddPanel(world, canvas, name, layout.panel, layout.startScale);
    (void)w::AddPicture(world, *end.panel, name + "Banner", banner, layout.banner);
    end.txtNameBoss = p::AddText(world, *end.panel, "txtNameBoss", layout.txtNameBoss);
    end.txtCoin = p::AddText(world, *end.panel, "txtCoin", layout.txtCoin);
    end.txtTimeLife = p::AddText(world, *end.panel, "txtTimeLife", layout.txtTimeLife);
    (void)p::AddRibbon(world, *end.panel, layout.ribbon);
    return end;
}

// Creates the component first, because the buttons are bound to it as they are added. Handlers are
// given as text, so the compiler does not notice when a method is renamed and its string here is
// not.
PopupGameOver* BuildGameOver(engine::World& world, engine::Object& canvas,
                             const GamePlayPopupsLayout& layout) {
    auto* popup = world.CreateObject("PopupGameOver")->AddComponent<PopupGameOver>();
    popup->shadowPopup = p::AddShadow(world, canvas, "shadowPopup", layout.shadow)->Handle();

    EndPanel win = AddEndPanel(world, canvas, "popupWin", "panel_win_banner", layout.win);
    popup->popupWin = win.panel->Handle();
    // The fields ending in 1 belong to the win panel; the same names without the 1, set further
    // down, belong to the loss panel.
    popup->txtNameBoss1 = win.txtNameBoss;
    popup->txtCoin1 = win.txtCoin;
    popup->txtTimeLife1 = win.txtTimeLife;

    EndPanel lose = AddEndPanel(world, canvas, "popupLose", "panel_lose_banner", layout.lose);
    // ReadEndPanel reads no startScale for a loss, so AddEndPanel was given 0 and the full scale
    // has to be set here.
    lose.panel->GetTransform().SetLocalScale({1, 1, 1}); // shown without a tween
    w::AddButton(world, *lose.panel, "btnReplay", "btn_replay", layout.lose.btnReplay, popup, "BtnReplay");
    w::AddButton(world, *lose.panel, "btnMenu", "btn_menu", layout.lose.btnMenu, popup, "BtnMenu");
    w::AddButton(world, *lose.panel, "btnExit", "btn_exit", layout.lose.btnExit, popup, "BtnExit");
    popup->popupLose = lose.panel->Handle();
    popup->txtNameBoss = lose.txtNameBoss;
    popup->txtCoin = lose.txtCoin;
    popup->txtTimeLife = lose.txtTimeLife;

    engine::Object* dialog = p::AddPanel(world, canvas, "dialogResu", layout.dialog, 1);
    (void)p::AddText(world, *dialog, "txtTitle", layout.dialogTitle);
    w::AddButton(world, *dialog, "btnRevivel", "btn_video", layout.btnRevivel, popup, "btnRevivel");
    w::AddButton(world, *dialog, "btnSkipResu", "btn_no", layout.btnSkipResu, popup, "btnSkipResu");
    (void)p::AddRibbon(world, *dialog, layout.dialogRibbon);
    popup->dialogResu = dialog->Handle();

    engine::Text* notice = p::AddText(world, canvas, "txtThongBao", layout.notice);
    // Starts hidden. The popup gets the handle of the text's object, not the text, so it can
    // switch the whole object on.
    notice->GetObject().SetActive(false);
    popup->txtThongBao = notice->ObjectHandle();
    return popup;
}

// The wallet's three pieces, to hide while an end panel is open.
std::vector<engine::ObjectRef> BuildWallet(engine::World& world, engine::Object& canvas,
                                           const GamePlayPopupsLayout& layout) {
    auto* wallet = world.CreateObject("CoinManager")->AddComponent<CoinManager>();
    engine::Image* background =
        w::AddPicture(world, canvas, "walletBackground", "coin_label_bg", layout.walletBackground);
    engine::Image* icon = w::AddPicture(world, canvas, "walletIcon", "icon_coin", layout.walletIcon);
    wallet->txtCoin = p::AddText(world, canvas, "txtWallet", layout.walletLabel);
    // The label is held twice: as the text the wallet component writes to, and as a handle among
    // the pieces to hide.
    return {background->ObjectHandle(), icon->ObjectHandle(), wallet->txtCoin->ObjectHandle()};
}

} // namespace

// Expects the canvas to exist already. Objects are added to it from the wallet up to the loading
// overlay, so moving a block changes their order under the canvas.
void BuildGamePlayPopups(engine::World& world, engine::Object& canvas) {
    const GamePlayPopupsLayout& layout = Layout();
    // A sound manager already in the scene is reused, so a second one is not made. Either way the
    // pointer is set before the settings panel takes it by reference.
    SoundManager* sound = world.FindComponent<SoundManager>();
    if (sound == nullptr) {
        sound = BuildSoundManager(world, SceneNames::kGamePlay);
    }

    std::vector<engine::ObjectRef> walletPieces = BuildWallet(world, canvas, layout);
    auto* pause = world.CreateObject("PopupPause")->AddComponent<PopupPause>();
    pause->btnPause =
        w::AddButton(world, canvas, "btnPause", "btn_pause", layout.btnPause, pause, "ClickBtnPause");

    PopupGameOver* popup = BuildGameOver(world, canvas, layout);
    // The handles are moved into the popup, so walletPieces must not be used after this.
    popup->hiddenUnderEndPanels = std::move(walletPieces);

    // This shade is passed to BuildSettings as well, so the pause panel and the settings share one
    // object. The quit confirmation is given the shade's layout instead.
    engine::Object* shadowPause = p::AddShadow(world, canvas, "shadowPause", layout.shadow);
    engine::Object* pausePanel = p::AddPanel(world, canvas, "popupPause", layout.pausePanel, 1);
    w::AddButton(world, *pausePanel, "btnResume", "btn_play", layout.btnResume, pause, "ClickBtnResume");
    w::AddButton(world, *pausePanel, "btnHome", "btn_home", layout.btnHome, pause, "ClickBtnHome");
    w::AddButton(world, *pausePanel, "btnSetting", "btn_settings", layout.btnSetting, pause,
                 "ClickBtnSetting");
    w::AddButton(world, *pausePanel, "btnExit", "btn_exit", layout.btnExit, pause, "ClickBtnExit");
    (void)p::AddRibbon(world, *pausePanel, layout.pauseRibbon);
    // Only the widget is skipped on Android; its layout entry is read on every platform.
    if (world.Input().platform != engine::PlatformKind::Android) { // a phone has no keys to tell of
        p::AddText(world, *pausePanel, "txtKeys", layout.txtKeys);
    }
    // Has to be set before BuildExit below, which takes the value pause->popup holds at that
    // moment.
    pause->popup = pausePanel->Handle();
    pause->shadow = shadowPause->Handle();

    PopupSettingController* settings =
        p::BuildSettings(world, canvas, layout.settings, shadowPause->Handle(), *sound);
    pause->popupSetting = settings->popupSetting;

    // The list names the panels the confirmation hides and restores, so both must have been built
    // by now. The final true marks it as opened during play.
    PopupExitController* exit =
        p::BuildExit(world, canvas, layout.exit, layout.shadow, {pause->popup, settings->popupSetting}, true);
    pause->popupExit = exit->popupExit;

    // Added after the other canvas objects to keep it on top of them, and left inactive until a
    // scene load needs it.
    engine::Image* loading =
        w::AddPicture(world, canvas, "popupLoadScene", "loading_overlay", layout.loadingOverlay);
    loading->GetObject().SetActive(false);
    popup->popupLoadScene = loading->ObjectHandle();
}

// Calling Layout for its side effect reads the file now, so the first build of the scene does not
// have to.
void LoadGamePlayPopupsData() {
    (void)Layout();
}

} // namespace scenes
