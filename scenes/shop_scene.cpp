// The "Shop" scene: the fighter cards, laid out from data/scenes/shop.json.
//
// The card carousel is drawn in the world like the other scenes' sprites: the
// object CardCanvas carries a Canvas (whose rectangle gives the carousel its
// layout) and a local scale of world units per canvas unit, so that the boxes'
// local positions are canvas units. The carousel's curve bulges to the left,
// towards the detail panel (a negative angularity); with six boxes on a
// vertical list the box that stands in the front zone at rest is box 3, the
// one on the left of the curve just below the list's centre, showing card 0.
//
// Objects (roots unless indented):
//   SoundManager           SoundManager with Channel0..Channel7 (clips of "Shop")
//   ShopBackground         the shop's picture behind everything, CoverView
//   CardCanvas             Canvas, the carousel's own rectangle, no widgets
//     CardList             ListPositionCtrl and ListBank
//       cardBox0..5        ListBox and a SpriteRenderer without a sprite (it carries the
//                          box's order and tint); box b shows card (b + 3) mod 6:
//         card<c>          the card's picture (normal or locked), listCard[c]
//         cardFrame<c>     the frame drawn over it
//   Canvas                 Canvas
//     panelInfo            UIMananger and the panel picture
//       txtName, txtPrice, txtValueAttack, txtValueDefence, txtValueHp, txtValueMana
//       captions and the price's coin icon
//     skinCharacter0..5    the fighter previews, listSkinCharacter
//     btnBuy, btnSelect    bound to ShopManager's ClickBtnBuy / ClickBtnSelect
//     imgInUse             the in-use mark (ButtonActive)
//     btnBack              bound to ShopManager's ClickBtnBack
//     wallet               the balance: its picture, coin icon and txtCoin
//     popupLoadScene       loading overlay, inactive (leaving uses the fade layer)
//     shadowGame           fade layer (Animator "hide"/"show"), active, on top
//   CoinManager            the wallet (CoinManager), showing its balance in txtCoin
//   ShopManager            ShopManager
//
// The detail panel is built before the shop so that it listens before the
// shop draws its first card; the sound manager comes first of all so that
// the first card's sound is played.
#include "core/data_folder.h"
#include "core/data_table.h"
#include "core/scene_names.h"
#include "core/stat_tables.h"
#include "engine/data_reader.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "engine/view_fit.h"
#include "engine/world.h"
#include "scenes/scene_data.h"
#include "scenes/scenes.h"
#include "scenes/screen_widgets.h"
#include "scenes/shop_ads.h"
#include "scenes/sound_manager_object.h"
#include "scenes/sprite_names.h"
#include "screens/coin_manager.h"
#include "screens/list_bank.h"
#include "screens/list_box.h"
#include "screens/list_position_ctrl.h"
#include "screens/shop_manager.h"
#include "screens/ui_mananger.h"

#include <string>
#include <vector>

namespace scenes {

namespace {

namespace w = widgets;

// Box b shows card (b + 3) mod 6, so the list has exactly six boxes.
constexpr int kBoxCount = 6;
constexpr int kCardOfBoxShift = 3;

using w::TextLayout;

struct CarouselLayout {
    float worldUnitsPerCanvasUnit = 0;
    engine::Vec2 position;
    Direction direction = Direction::VERTICAL;
    float divideFactor = 0;
    int32_t slidingFrames = 0;
    float slidingFactor = 0;
    float angularity = 0;
    float positionAdjust = 0;
    bool alignToCenter = false;
    float cardScale = 0;
};

struct ShopLayout {
    std::string backgroundSprite;
    float backgroundScale = 0;
    int backgroundSortingOrder = 0;
    CarouselLayout carousel;
    w::Placement preview, panel, priceIcon, btnBuy, btnSelect, inUseMark, btnBack;
    TextLayout txtName, txtPrice, txtValueAttack, txtValueDefence, txtValueHp, txtValueMana;
    std::vector<TextLayout> captions;
    w::Placement walletBackground, walletIcon;
    TextLayout walletLabel;
    w::Placement loadingOverlay;
    w::FadeLayout fade;
};

CarouselLayout ReadCarousel(engine::DataObject& root) {
    engine::DataObject o = root.Object("carousel");
    CarouselLayout c;
    c.worldUnitsPerCanvasUnit = o.PositiveFloat("worldUnitsPerCanvasUnit");
    c.position = w::ReadVec2(o, "position");
    const std::string direction = o.String("direction");
    o.Require(direction == "VERTICAL" || direction == "HORIZONTAL", "direction",
              "must be \"VERTICAL\" or \"HORIZONTAL\"");
    c.direction = direction == "HORIZONTAL" ? Direction::HORIZONTAL : Direction::VERTICAL;
    const int32_t boxes = o.Int("boxCount");
    o.Require(boxes == kBoxCount, "boxCount", "must be 6: box b shows card (b + 3) mod 6");
    c.divideFactor = o.PositiveFloat("divideFactor");
    c.slidingFrames = o.PositiveInt("slidingFrames");
    c.slidingFactor = o.PositiveFloat("slidingFactor");
    o.Require(c.slidingFactor <= 1, "slidingFactor", "must be at most 1");
    c.angularity = o.Float("angularity");
    c.positionAdjust = o.Float("positionAdjust");
    c.alignToCenter = o.Bool("alignToCenter");
    c.cardScale = o.PositiveFloat("cardScale");
    return c;
}

engine::DataResult<ShopLayout> ReadLayout(engine::DataReader& reader) {
    engine::DataObject root = reader.Root();
    ShopLayout l;
    engine::DataObject background = root.Object("background");
    l.backgroundSprite = ReadSpriteName(background, "sprite");
    for (const char* sprite : {"card_locked_overlay", "card_frame"}) {
        NoteSprite(sprite, root.FieldPlace("carousel")); // every box of the carousel
    }
    l.backgroundScale = background.PositiveFloat("scale");
    l.backgroundSortingOrder = background.Int("sortingOrder");
    l.carousel = ReadCarousel(root);
    l.preview = w::ReadPlacement(root, "preview");
    l.panel = w::ReadPlacement(root, "panel");
    l.txtName = w::ReadText(root, "txtName", false);
    l.txtPrice = w::ReadText(root, "txtPrice", false);
    l.txtValueAttack = w::ReadText(root, "txtValueAttack", false);
    l.txtValueDefence = w::ReadText(root, "txtValueDefence", false);
    l.txtValueHp = w::ReadText(root, "txtValueHp", false);
    l.txtValueMana = w::ReadText(root, "txtValueMana", false);
    for (engine::DataObject& caption : root.Objects("captions")) {
        l.captions.push_back(w::ReadTextObject(caption, true));
    }
    l.priceIcon = w::ReadPlacement(root, "priceIcon");
    l.btnBuy = w::ReadPlacement(root, "btnBuy");
    l.btnSelect = w::ReadPlacement(root, "btnSelect");
    l.inUseMark = w::ReadPlacement(root, "inUseMark");
    l.btnBack = w::ReadPlacement(root, "btnBack");
    engine::DataObject wallet = root.Object("wallet");
    l.walletBackground = w::ReadPlacement(wallet, "background");
    l.walletIcon = w::ReadPlacement(wallet, "icon");
    l.walletLabel = w::ReadText(wallet, "label", false);
    l.loadingOverlay = w::ReadPlacement(root, "loadingOverlay");
    l.fade = w::ReadFade(root, "fade");
    return reader.Finish(std::move(l));
}

const ShopLayout& Layout() {
    static const ShopLayout layout = ReadShippedFile("scenes/shop.json", ReadLayout);
    return layout;
}

engine::SpriteRenderer* AddSprite(engine::World& world, engine::Object& parent, const std::string& name,
                                  const std::string& sprite, float scale) {
    engine::Object* object = world.CreateObject(name, &parent).Get();
    object->GetTransform().SetLocalScale({scale, scale, 1});
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = SpriteNamed(sprite);
    return renderer;
}

void BuildBackground(engine::World& world, const ShopLayout& layout) {
    engine::Object* object = world.CreateObject("ShopBackground").Get();
    object->GetTransform().SetLocalScale({layout.backgroundScale, layout.backgroundScale, 1});
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = SpriteNamed(layout.backgroundSprite);
    renderer->sortingOrder = layout.backgroundSortingOrder;
    // Covers the view on every shape, cropping the overflow.
    object->AddComponent<engine::CoverView>()->baseScale = layout.backgroundScale;
}

// What the shop is given once it exists.
struct ShopWiring {
    std::vector<engine::ObjectRef> listSkinCharacter;
    std::vector<engine::ObjectRef> listCard;
    std::vector<const engine::Sprite*> listImgCard;
    std::vector<const engine::Sprite*> listImgLockCard;
};

// A button bound later, once the shop exists.
engine::Button* AddButton(engine::World& world, engine::Object& parent, const std::string& name,
                          const std::string& sprite, const w::Placement& placement, bool active) {
    auto* button = world.CreateObject(name, &parent)->AddComponent<engine::Button>();
    button->sprite = SpriteNamed(sprite);
    w::Place(*button, placement);
    button->GetObject().SetActive(active);
    return button;
}

// A locked card: the dark silhouette of the fighter's card (the locked
// overlay when the card's picture is not registered, as in tests).
const engine::Sprite* LockedCard(int card) {
    const std::string picture = "card_fighter_" + std::to_string(card);
    const std::string name = picture + "_silhouette";
    if (const engine::Sprite* registered = engine::Sprites::Get(name)) {
        return registered;
    }
    const engine::Sprite* normal = SpriteNamed(picture);
    if (normal == nullptr) {
        return SpriteNamed("card_locked_overlay");
    }
    engine::Sprite silhouette = *normal;
    silhouette.name = name;
    silhouette.silhouette = true;
    return engine::Sprites::Register(std::move(silhouette));
}

// The carousel, and the shop's card images (listCard, listImgCard, listImgLockCard).
void BuildCarousel(engine::World& world, const CarouselLayout& layout, ShopWiring& shop) {
    engine::Object* cardCanvas = world.CreateObject("CardCanvas").Get();
    cardCanvas->AddComponent<engine::Canvas>();
    const float k = layout.worldUnitsPerCanvasUnit;
    cardCanvas->GetTransform().SetLocalScale({k, k, 1});

    engine::Object* list = world.CreateObject("CardList", cardCanvas).Get();
    list->GetTransform().SetLocalPosition({layout.position.x, layout.position.y, 0});
    auto* ctrl = list->AddComponent<ListPositionCtrl>();
    ctrl->direction = layout.direction;
    ctrl->divideFactor = layout.divideFactor;
    ctrl->slidingFrames = layout.slidingFrames;
    ctrl->slidingFactor = layout.slidingFactor;
    ctrl->angularity = layout.angularity;
    ctrl->positionAdjust = layout.positionAdjust;
    ctrl->alignToCenter = layout.alignToCenter;
    list->AddComponent<ListBank>();

    shop.listCard.assign(kBoxCount, {});
    shop.listImgCard.assign(kBoxCount, nullptr);
    shop.listImgLockCard.assign(kBoxCount, nullptr);
    std::vector<ListBox*> boxes;
    for (int b = 0; b < kBoxCount; ++b) {
        const int card = (b + kCardOfBoxShift) % kBoxCount;
        const std::string index = std::to_string(card);
        engine::Object* boxObject = world.CreateObject("cardBox" + std::to_string(b), list).Get();
        boxObject->AddComponent<engine::SpriteRenderer>(); // the box's order and tint
        auto* box = boxObject->AddComponent<ListBox>();
        box->listBoxID = b;
        boxes.push_back(box);
        engine::SpriteRenderer* picture =
            AddSprite(world, *boxObject, "card" + index, "card_locked_overlay", layout.cardScale);
        (void)AddSprite(world, *boxObject, "cardFrame" + index, "card_frame", layout.cardScale);
        const size_t c = static_cast<size_t>(card);
        shop.listCard[c] = picture->ObjectHandle();
        shop.listImgCard[c] = SpriteNamed("card_fighter_" + index);
        shop.listImgLockCard[c] = LockedCard(card);
    }
    for (int b = 0; b < kBoxCount; ++b) {
        ListBox* box = boxes[static_cast<size_t>(b)];
        box->lastListBox = boxes[static_cast<size_t>((b + kBoxCount - 1) % kBoxCount)];
        box->nextListBox = boxes[static_cast<size_t>((b + 1) % kBoxCount)];
        ctrl->listBoxes.emplace_back(box);
    }
}

void BuildDetailPanel(engine::World& world, engine::Object& canvas, const ShopLayout& layout) {
    engine::Image* panelPicture = w::AddPicture(world, canvas, "panelInfo", "panel_popup", layout.panel);
    engine::Object& panelObject = panelPicture->GetObject();
    auto* panel = panelObject.AddComponent<UIMananger>();
    // Children of the panel are placed from its centre.
    panel->txtName = w::AddText(world, panelObject, "txtName", layout.txtName);
    panel->txtPrice = w::AddText(world, panelObject, "txtPrice", layout.txtPrice);
    panel->txtValueAttack = w::AddText(world, panelObject, "txtValueAttack", layout.txtValueAttack);
    panel->txtValueDefence = w::AddText(world, panelObject, "txtValueDefence", layout.txtValueDefence);
    panel->txtValueHp = w::AddText(world, panelObject, "txtValueHp", layout.txtValueHp);
    panel->txtValueMana = w::AddText(world, panelObject, "txtValueMana", layout.txtValueMana);
    for (size_t i = 0; i < layout.captions.size(); ++i) {
        (void)w::AddText(world, panelObject, "caption" + std::to_string(i), layout.captions[i]);
    }
    (void)w::AddPicture(world, panelObject, "iconPrice", "icon_coin", layout.priceIcon);
}

// The wallet's picture and label; the label is returned for the CoinManager.
engine::Text* BuildWallet(engine::World& world, engine::Object& canvas, const ShopLayout& layout) {
    engine::Image* background =
        w::AddPicture(world, canvas, "wallet", "coin_label_bg", layout.walletBackground);
    engine::Object& walletObject = background->GetObject();
    // The icon and the label are placed from the wallet's centre.
    (void)w::AddPicture(world, walletObject, "iconCoin", "icon_coin", layout.walletIcon);
    return w::AddText(world, walletObject, "txtCoin", layout.walletLabel);
}

} // namespace

void BuildShopScene(engine::World& world) {
    const ShopLayout& layout = Layout();
    (void)BuildSoundManager(world, SceneNames::kShop);
    BuildBackground(world, layout);

    ShopWiring wiring;
    BuildCarousel(world, layout.carousel, wiring);

    engine::Object* canvas = w::CreateCanvas(world);
    BuildDetailPanel(world, *canvas, layout);
    const size_t fighters = StatCharacterList::Default().statCharacterInformation.size();
    for (size_t i = 0; i < fighters; ++i) {
        const std::string index = std::to_string(i);
        engine::Image* skin =
            w::AddPicture(world, *canvas, "skinCharacter" + index, "fighter_" + index, layout.preview);
        skin->GetObject().SetActive(false);
        wiring.listSkinCharacter.push_back(skin->ObjectHandle());
    }
    // The shop shows the buttons that fit the shown card when it starts.
    engine::Button* buy = AddButton(world, *canvas, "btnBuy", "btn_buy", layout.btnBuy, false);
    engine::Button* select = AddButton(world, *canvas, "btnSelect", "btn_select", layout.btnSelect, false);
    engine::Image* inUse = w::AddPicture(world, *canvas, "imgInUse", "status_selected", layout.inUseMark);
    inUse->GetObject().SetActive(false);
    engine::Button* back = AddButton(world, *canvas, "btnBack", "btn_back", layout.btnBack, true);
    engine::Text* coinLabel = BuildWallet(world, *canvas, layout);
    engine::Image* loading =
        w::AddPicture(world, *canvas, "popupLoadScene", "loading_overlay", layout.loadingOverlay);
    loading->GetObject().SetActive(false);
    engine::Object* shadow = w::AddFadeLayer(world, *canvas, "shadowGame", layout.fade);

    auto* wallet = world.CreateObject("CoinManager")->AddComponent<CoinManager>();
    wallet->txtCoin = coinLabel;

    // Made last: the shop's start step draws the first card, which the panel
    // (started before it) must hear.
    auto* shop = world.CreateObject("ShopManager")->AddComponent<ShopManager>();
    shop->statCharacterList = &StatCharacterList::Default();
    shop->shadowGame = shadow->Handle();
    shop->listSkinCharacter = wiring.listSkinCharacter;
    shop->ButtonBuy = buy->ObjectHandle();
    shop->ButtonSelect = select->ObjectHandle();
    shop->ButtonActive = inUse->ObjectHandle();
    shop->listCard = wiring.listCard;
    shop->listImgCard = wiring.listImgCard;
    shop->listImgLockCard = wiring.listImgLockCard;
    buy->Bind(shop, "ClickBtnBuy");
    select->Bind(shop, "ClickBtnSelect");
    back->Bind(shop, "ClickBtnBack");
    BuildShopAds(world);
}

void LoadShopData() {
    (void)Layout();
}

} // namespace scenes
