// The "GamePlay" scene: the battle, laid out from data/scenes/gameplay.json.
//
// Objects (roots unless indented):
//   GamePlayManager        GamePlayManager (normal speed)
//   Background             BackgroundController, CoverView (covers the view on any shape)
//     bg_0, bg_1           SpriteRenderers showing the drawn background
//   ArenaPositions         ten empty children: the places bosses move between
//   BossDiePosition        where a dead boss is put, far off the screen
//   MainPlayer             MainCharacterManager; no child of its own, so the
//                          spawned fighter is child 0
//   Boss                   BossManager; one authored child, so the first boss
//     BossAnchor           is child 1 and the fighting boss the last child
//   ItemManager            ItemManager
//   Canvas                 Canvas and UIGamePlayManager (the HUD)
//     iconMainCharacter, iconBoss      portraits
//     barHpMCFrame, barHpMC, ...       each bar's fill image over its frame
//     levelBacking, txtLevel           "Level N" (LevelLabel), under the boss's bar
//     skillButtons                     the cluster's box (bottom right), SkillButtonLook
//       btnSkill0 ... btnSkill4        bound to MainPlayer's "BtnSkill" 0..4
//         shadownBtn4                  the cooldown shade over button 4 (radial), inactive
//           txtCooldown                the seconds left
//   PopupGameOver, ...     the popups, wallet and sound (scenes/gameplay_popups.h)
//
// Only the buttons and the shade take the pointer: the other widgets let a
// touch through to the fighter.
#include "battle/background_controller.h"
#include "battle/battle_layers.h"
#include "battle/boss_manager.h"
#include "battle/game_play_manager.h"
#include "battle/item_manager.h"
#include "battle/level_label.h"
#include "battle/main_character_manager.h"
#include "battle/skill_button_look.h"
#include "battle/ui_gameplay_manager.h"
#include "core/data_folder.h"
#include "core/stat_tables.h"
#include "engine/assets.h"
#include "engine/data_reader.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "engine/view_fit.h"
#include "engine/world.h"
#include "scenes/data_fields.h"
#include "scenes/gameplay_ads.h"
#include "scenes/gameplay_popups.h"
#include "scenes/scene_data.h"
#include "scenes/scenes.h"
#include "scenes/screen_widgets.h"
#include "scenes/template_library.h"

#include <string>
#include <vector>

namespace scenes {

namespace {

constexpr int kBackgroundCount = 5;
constexpr size_t kBackgroundObjects = 2;
constexpr int kFighterCount = static_cast<int>(StatCharacterList::kGameCount);
constexpr int kBossCount = static_cast<int>(StatBossList::kGameCount);
constexpr size_t kArenaPositionCount = 10;
constexpr size_t kSkillButtonCount = 5;
constexpr int kItemCount = 5;

using WidgetLayout = widgets::Placement;

struct GamePlayLayout {
    int backgroundSortingOrder = 0;
    std::vector<engine::Vec3> backgrounds;
    engine::Vec3 mainPlayer;
    engine::Vec3 boss;
    std::vector<engine::Vec3> arena;
    engine::Vec3 bossDie;
    float delayTimeInstance = 0;
    WidgetLayout fighterPortrait, bossPortrait, barHpMC, barManaMC, barHpBoss;
    engine::Vec2 barFrameSize;
    WidgetLayout levelBacking;
    widgets::TextLayout txtLevel;
    WidgetLayout skillCluster; // the box the five buttons are placed in
    engine::Vec2 skillButtonSize;
    engine::Vec2 skillButtonHitSize;        // the touch area of each, at least the picture
    std::vector<engine::Vec2> skillButtons; // from the cluster's centre
};

engine::Vec2 ReadSize(engine::DataObject& o, const char* field) {
    engine::Vec2 size = ReadVec2(o, field);
    o.Require(size.x > 0 && size.y > 0, field, "must be positive");
    return size;
}

WidgetLayout ReadWidget(engine::DataObject& hud, const char* field) {
    return widgets::ReadPlacement(hud, field);
}

// The "position" of every entry of a list that must hold exactly `count` entries.
std::vector<engine::Vec3> ReadPositions(engine::DataObject& o, const char* field, size_t count) {
    std::vector<engine::Vec3> points;
    std::vector<engine::DataObject> entries = ExactObjects(o, field, count, "entries");
    for (engine::DataObject& entry : entries) {
        points.push_back(ReadPoint(entry, "position"));
    }
    return points;
}

GamePlayLayout LoadLayout() {
    engine::DataReader reader = DataFolder::Current().Open("scenes/gameplay.json");
    engine::DataObject root = reader.Root();
    GamePlayLayout layout;
    engine::DataObject bg = root.Object("backgrounds");
    layout.backgroundSortingOrder = bg.Int("sortingOrder");
    layout.backgrounds = ReadPositions(bg, "objects", kBackgroundObjects);
    engine::DataObject mainPlayer = root.Object("mainPlayer");
    layout.mainPlayer = ReadPoint(mainPlayer, "position");
    engine::DataObject boss = root.Object("boss");
    layout.boss = ReadPoint(boss, "position");
    layout.arena = ReadPositions(root, "arenaPositions", kArenaPositionCount);
    layout.bossDie = ReadPoint(root, "bossDiePosition");
    engine::DataObject items = root.Object("itemManager");
    layout.delayTimeInstance = items.FloatAtLeast("delayTimeInstance", 0);

    engine::DataObject hud = root.Object("hud");
    layout.fighterPortrait = ReadWidget(hud, "fighterPortrait");
    layout.bossPortrait = ReadWidget(hud, "bossPortrait");
    layout.barHpMC = ReadWidget(hud, "barHpMC");
    layout.barManaMC = ReadWidget(hud, "barManaMC");
    layout.barHpBoss = ReadWidget(hud, "barHpBoss");
    layout.barFrameSize = ReadSize(hud, "barFrameSize");
    layout.levelBacking = ReadWidget(hud, "levelBacking");
    layout.txtLevel = widgets::ReadText(hud, "txtLevel", false);
    layout.skillCluster = ReadWidget(hud, "skillCluster");
    layout.skillButtonSize = ReadSize(hud, "skillButtonSize");
    layout.skillButtonHitSize = ReadSize(hud, "skillButtonHitSize");
    std::vector<engine::DataObject> buttons = ExactObjects(hud, "skillButtons", kSkillButtonCount, "buttons");
    for (engine::DataObject& button : buttons) {
        layout.skillButtons.push_back(ReadVec2(button, "position"));
    }
    return engine::OrExit(reader.Finish(std::move(layout)));
}

const GamePlayLayout& Layout() {
    static const GamePlayLayout layout = LoadLayout();
    return layout;
}

engine::Object* Create(engine::World& world, const std::string& name, engine::Object* parent = nullptr) {
    return world.CreateObject(name, parent).Get();
}

engine::Object* CreateAt(engine::World& world, const std::string& name, engine::Vec3 position,
                         engine::Object* parent = nullptr) {
    engine::Object* o = Create(world, name, parent);
    o->GetTransform().SetPosition(position);
    return o;
}

std::vector<const engine::Sprite*> SpriteList(const std::string& prefix, int count) {
    std::vector<const engine::Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        sprites.push_back(engine::Sprites::Get(prefix + std::to_string(i)));
    }
    return sprites;
}

std::vector<const engine::Template*> TemplateList(const std::string& prefix, int count) {
    std::vector<const engine::Template*> templates;
    const TemplateLibrary& library = TemplateLibrary::Get();
    for (int i = 0; i < count; ++i) {
        templates.push_back(&library.At(prefix + std::to_string(i)));
    }
    return templates;
}

// An image that does not take the pointer (portraits, bars, frames).
// The frame is centred on the bar: both share the bar's anchor, the frame's
// offset moved by half the difference of their sizes.
engine::Image* AddBar(engine::World& world, engine::Object& canvas, const std::string& name,
                      const std::string& sprite, const WidgetLayout& layout, engine::Vec2 frameSize) {
    WidgetLayout frame = layout;
    frame.size = frameSize;
    const engine::Vec2 grow = frameSize - layout.size;
    frame.position =
        layout.position + engine::Vec2{grow.x * (layout.pivot.x - 0.5f), grow.y * (layout.pivot.y - 0.5f)};
    widgets::AddPicture(world, canvas, name + "Frame", "bar_frame", frame);
    return widgets::AddPicture(world, canvas, name, sprite, layout);
}

void BuildBackground(engine::World& world, const GamePlayLayout& layout) {
    auto* controller = Create(world, "Background")->AddComponent<BackgroundController>();
    // The backdrop (14 x 7.875 at scale 1) covers the view on every shape, cropping the overflow.
    controller->GetObject().AddComponent<engine::CoverView>();
    controller->listSpriteBG = SpriteList("bg_", kBackgroundCount);
    for (size_t i = 0; i < layout.backgrounds.size(); ++i) {
        engine::Object* bg =
            CreateAt(world, "bg_" + std::to_string(i), layout.backgrounds[i], &controller->GetObject());
        auto* renderer = bg->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = controller->listSpriteBG[0];
        renderer->sortingOrder = layout.backgroundSortingOrder;
        controller->bg.push_back(bg->Handle());
    }
}

BossManager* BuildBossSide(engine::World& world, const GamePlayLayout& layout) {
    engine::Object* arena = Create(world, "ArenaPositions");
    engine::Object* die = CreateAt(world, "BossDiePosition", layout.bossDie);
    engine::Object* bossObject = CreateAt(world, "Boss", layout.boss);
    (void)Create(world, "BossAnchor", bossObject); // the one authored child
    auto* bosses = bossObject->AddComponent<BossManager>();
    bosses->listBoss = TemplateList("boss_", kBossCount);
    bosses->listIconBoss = SpriteList("portrait_boss_", kBossCount);
    for (size_t i = 0; i < layout.arena.size(); ++i) {
        bosses->listPos.push_back(
            CreateAt(world, "ArenaPosition" + std::to_string(i), layout.arena[i], arena)->Handle());
    }
    bosses->listPosDie = die->Handle();
    return bosses;
}

MainCharacterManager* BuildFighterSide(engine::World& world, const GamePlayLayout& layout) {
    auto* fighters = CreateAt(world, "MainPlayer", layout.mainPlayer)->AddComponent<MainCharacterManager>();
    fighters->listMain = TemplateList("fighter_", kFighterCount);
    fighters->listIconMain = SpriteList("portrait_fighter_", kFighterCount);
    return fighters;
}

void BuildHud(engine::World& world, const GamePlayLayout& layout, MainCharacterManager& fighters,
              BossManager& bosses) {
    engine::Object* canvas = Create(world, "Canvas");
    canvas->AddComponent<engine::Canvas>();

    engine::Image* fighterIcon = widgets::AddPicture(world, *canvas, "iconMainCharacter",
                                                     "portrait_fighter_0", layout.fighterPortrait);
    engine::Image* bossIcon =
        widgets::AddPicture(world, *canvas, "iconBoss", "portrait_boss_0", layout.bossPortrait);
    fighters.iconMainCharacter = fighterIcon->ObjectHandle();
    bosses.iconBoss = bossIcon->ObjectHandle();

    auto* hud = canvas->AddComponent<UIGamePlayManager>();
    hud->iconMainCharacter = fighterIcon;
    hud->iconBoss = bossIcon;
    hud->barHpMC = AddBar(world, *canvas, "barHpMC", "bar_fill_hp", layout.barHpMC, layout.barFrameSize);
    hud->barManaMC =
        AddBar(world, *canvas, "barManaMC", "bar_fill_mana", layout.barManaMC, layout.barFrameSize);
    hud->barHpBoss =
        AddBar(world, *canvas, "barHpBoss", "bar_fill_boss", layout.barHpBoss, layout.barFrameSize);
    widgets::AddPicture(world, *canvas, "levelBacking", "hud_label_bg", layout.levelBacking);
    auto* level = canvas->AddComponent<LevelLabel>();
    level->txtLevel = widgets::AddText(world, *canvas, "txtLevel", layout.txtLevel);
    hud->listIconMC = fighters.listIconMain;
    hud->listIconBoss = bosses.listIconBoss;

    auto* cluster = Create(world, "skillButtons", canvas)->AddComponent<engine::RectWidget>();
    widgets::Place(*cluster, layout.skillCluster);
    auto* look = cluster->GetObject().AddComponent<SkillButtonLook>();
    look->manager = &fighters;
    for (size_t k = 0; k < layout.skillButtons.size(); ++k) {
        const std::string index = std::to_string(k);
        engine::Object* object = Create(world, "btnSkill" + index, &cluster->GetObject());
        auto* button = object->AddComponent<engine::Button>();
        button->sprite = engine::Sprites::Get("btn_skill_" + index);
        button->anchoredPosition = layout.skillButtons[k];
        button->size = layout.skillButtonSize;
        button->hitSize = layout.skillButtonHitSize;
        button->Bind(&fighters, "BtnSkill", static_cast<int>(k));
        look->buttons.emplace_back(button);
        if (k == 4) {
            // Over the button, taking its presses while it cools down: it
            // sweeps away clockwise under the seconds left.
            engine::Object* shade = Create(world, "shadownBtn4", object);
            auto* image = shade->AddComponent<engine::Image>();
            image->sprite = engine::Sprites::Get("btn_skill_shade");
            image->size = layout.skillButtonSize;
            image->fillMethod = engine::FillMethod::Radial;
            auto* seconds = Create(world, "txtCooldown", shade)->AddComponent<engine::Text>();
            seconds->size = layout.skillButtonSize;
            seconds->fontSize = layout.skillButtonSize.y * 0.45f;
            shade->SetActive(false);
            fighters.shadownBtn4 = shade->Handle();
            look->cooldownShade = image;
            look->cooldownText = seconds;
        }
    }
}

} // namespace

void BuildGamePlayScene(engine::World& world) {
    const GamePlayLayout& layout = Layout();
    battle::ConfigureBattleLayers(world.Physics());

    (void)Create(world, "GamePlayManager")->AddComponent<GamePlayManager>();
    BuildBackground(world, layout);
    BossManager* bosses = BuildBossSide(world, layout);
    MainCharacterManager* fighters = BuildFighterSide(world, layout);
    BuildHud(world, layout, *fighters, *bosses);
    BuildGamePlayPopups(world, *world.Find("Canvas"));
    BuildGamePlayAds(world);

    auto* items = Create(world, "ItemManager")->AddComponent<ItemManager>();
    items->listItem = TemplateList("item_", kItemCount);
    items->delayTimeInstance = layout.delayTimeInstance;
}

void LoadGamePlayData() {
    (void)Layout();
}

} // namespace scenes
