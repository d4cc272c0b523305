/*
 * Builds the popup that offers a video for gold, from a layout read once out of
 * scenes/watch_video.json. The popup component sits on a holder object with three children: the
 * shadow with its panel, the offer and the reward. A scene first creates the canvas, then the
 * popup on it, and then the button that opens it, since each step takes an object made by the one
 * before.
 */
#include "scenes/watch_video_popup.h"
#include "scenes/scene_data.h"

#include "ads/watch_video_receive_gold.h"
#include "core/data_folder.h"
#include "core/data_table.h"
#include "engine/data_reader.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/popup_builders.h"

#include <utility>

namespace scenes {

namespace {

namespace w = widgets;
namespace p = popups;

struct PopupLayout {
    int32_t canvasSortingOrder = 0;
    p::ShadowLayout shadow;
    w::Placement frame, btnXemNhanVang, btnClose, btnNhanVang;
    p::TextLayout txtOffer, notice, txtReward, ribbon;
    WatchVideoPlacements open;
};

// The file is read on the first call only; later calls return the same object, so references into
// it stay valid for the whole run.
const PopupLayout& Layout() {
    static const PopupLayout layout =
        ReadShippedFile("scenes/watch_video.json", [](engine::DataReader& reader) {
            engine::DataObject root = reader.Root();
            PopupLayout l;
            l.canvasSortingOrder = root.Int("canvasSortingOrder");
            l.shadow = p::ReadShadow(root, "shadow");
            l.frame = w::ReadPlacement(root, "frame");
            // The "frame" entry is used twice: the line above reads its placement, and here it is
            // opened again for the ribbon it holds.
            engine::DataObject frame = root.Object("frame");
            l.ribbon = p::ReadRibbon(frame);
            l.txtOffer = p::ReadText(root, "txtOffer", true);
            l.btnXemNhanVang = w::ReadPlacement(root, "btnXemNhanVang");
            l.btnClose = w::ReadPlacement(root, "btnClose");
            l.notice = p::ReadText(root, "notice", true);
            l.txtReward = p::ReadText(root, "txtReward", true);
            l.btnNhanVang = w::ReadPlacement(root, "btnNhanVang");
            l.open.openOnLosePanel = w::ReadPlacement(root, "openOnLosePanel");
            l.open.openInShop = w::ReadPlacement(root, "openInShop");
            return reader.Finish(std::move(l));
        });
    return layout;
}

// A layout box: groups its children, shows nothing, takes no pointer.
engine::Object* AddBox(engine::World& world, engine::Object& parent, const std::string& name) {
    engine::Object* box = world.CreateObject(name, &parent).Get();
    box->AddComponent<engine::RectWidget>()->size = {0, 0};
    // Starts hidden together with its children, so neither the offer nor the reward shows just
    // because the popup was built.
    box->SetActive(false);
    return box;
}

} // namespace

const WatchVideoPlacements& WatchVideoLayout() {
    return Layout().open;
}

engine::Object* CreateWatchVideoCanvas(engine::World& world) {
    engine::Object* canvas = w::CreateCanvas(world);
    canvas->SetName("WatchVideoCanvas");
    // The layer comes from the layout file, so the popup's place among other canvases can be
    // changed in data.
    canvas->GetComponent<engine::Canvas>()->sortingOrder = Layout().canvasSortingOrder;
    return canvas;
}

// Creates the holder's children in a fixed order, which gives each its index: 0 shadow, 1 offer, 2
// reward. Inserting another child between them would shift those after it.
WatchVideoReceiveGold* BuildWatchVideoPopup(engine::World& world, engine::Object& canvas) {
    const PopupLayout& layout = Layout();
    engine::Object* holder = world.CreateObject("WatchVideoReceiveGold", &canvas).Get();
    auto* popup = holder->AddComponent<WatchVideoReceiveGold>();

    engine::Object* frame = p::AddShadow(world, *holder, "popupWatchVideo", layout.shadow); // child 0
    // The panel is a child of the object AddShadow returns, so hiding that object hides the panel
    // and its ribbon as well.
    engine::Image* panel = w::AddPicture(world, *frame, "panelWatchVideo", "panel_popup", layout.frame);
    (void)p::AddRibbon(world, panel->GetObject(), layout.ribbon);

    engine::Object* offer = AddBox(world, *holder, "offerWatchVideo"); // child 1
    (void)p::AddText(world, *offer, "txtOffer", layout.txtOffer);
    // The first string names the object and the last one the popup's handler; here they happen to
    // be the same.
    w::AddButton(world, *offer, "btnXemNhanVang", "btn_video", layout.btnXemNhanVang, popup,
                 "btnXemNhanVang");
    w::AddButton(world, *offer, "btnClose", "btn_close", layout.btnClose, popup, "Close");
    engine::Text* notice = p::AddText(world, *offer, "noticeWatchVideo", layout.notice);
    // Switched off separately from its box, so activating the offer alone doesn't reveal the
    // notice.
    notice->GetObject().SetActive(false);
    popup->txtThongBao = notice->ObjectHandle();

    engine::Object* reward = AddBox(world, *holder, "rewardWatchVideo"); // child 2
    (void)p::AddText(world, *reward, "txtReward", layout.txtReward);
    w::AddButton(world, *reward, "btnNhanVang", "btn_yes", layout.btnNhanVang, popup, "btnNhanVang");
    return popup;
}

// Needs a popup that already exists, because the click is bound to it; parent and placement are
// the caller's choice, so one popup can be opened from different screens.
engine::Button* AddWatchVideoButton(engine::World& world, engine::Object& parent,
                                    WatchVideoReceiveGold& popup, const widgets::Placement& placement) {
    return w::AddButton(world, parent, "btnWatchVideo", "btn_video", placement, &popup, "Open");
}

// Calling Layout is enough to read the file now rather than when a scene first builds the popup.
void LoadWatchVideoData() {
    (void)Layout();
}

} // namespace scenes
