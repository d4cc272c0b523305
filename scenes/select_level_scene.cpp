// The "SelectLevel" scene: the level map, laid out from data/scenes/select_level.json
// and the road slots of data/art/map_slots.json.
//
// The map is drawn in the world: a map pixel (x, y), origin top-left and y
// down as in the map picture, stands at world ((x - centre.x) / pixelsPerUnit,
// (centre.y - y) / pixelsPerUnit), so the whole picture spans the camera's
// width; spriteScale shrinks the map's sprites to match.
//
// Objects (roots unless indented):
//   SelectManager          SelectManager
//   SoundManager           SoundManager with Channel0..Channel7 (clips of "SelectLevel")
//   Map                    the map picture; FollowInBounds keeps the camera on the
//                          map (covering the screen) and on the marker
//   MapSlots               posFrame0..posFrame22: slot k marks level k - 1, slot 0 the start
//   LevelNodes             frameBoss0..frameBoss21: a node on every level's slot
//     levelNumber          on each node, the level as players count it (1 to 22)
//   frameBoss              the marker that moves along the road
//     effectPick1, effectPick           the two highlight effects, inactive
//   Canvas                 Canvas
//     btnBack, btnShop                  bound to SelectManager's OnBtnBack / OnBtnShop
//     btnReplays                        opens the kept replays (scenes/replay_list_popup.h)
//     frameMC0..frameMC5                the chosen fighter's frame, all inactive
//     shadowGame                        fade layer (Animator "hide"/"show"), on top of the map
//     shadowReplays, popupReplays       the replay list over it, inactive
#include "core/data_folder.h"
#include "core/data_table.h"
#include "core/scene_names.h"
#include "core/stat_tables.h"
#include "engine/data_reader.h"
#include "engine/sprite_renderer.h"
#include "engine/view_fit.h"
#include "engine/world.h"
#include "scenes/replay_controls.h"
#include "scenes/replay_list_popup.h"
#include "scenes/scene_data.h"
#include "scenes/scenes.h"
#include "scenes/screen_widgets.h"
#include "scenes/sound_manager_object.h"
#include "scenes/sprite_names.h"
#include "screens/select_manager.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace scenes {

namespace {

namespace w = widgets;

// Slots 0 to 22: the start and one per level 0 to 21.
constexpr size_t kSlotCount = 23;

struct WorldSprite {
    std::string sprite;
    int sortingOrder = 0;
};

struct SelectLevelLayout {
    WorldSprite map, levelNode, frameBoss, effectPick1, effectPick;
    std::string levelNodeCleared; // the sprite of a cleared level's node
    WorldSprite levelNumber;      // its sprite is a prefix: level k shows <prefix><k + 1>
    engine::Vec2 centre;
    float pixelsPerUnit = 1;
    float spriteScale = 1;
    std::vector<engine::Vec3> slots; // world positions
    w::Placement btnBack, btnShop, fighterFrame;
    w::FadeLayout fade;
};

WorldSprite ReadWorldSprite(engine::DataObject& root, const char* field) {
    engine::DataObject o = root.Object(field);
    return {ReadSpriteName(o, "sprite"), o.Int("sortingOrder")};
}

// data/art/map_slots.json: [{"x": .., "y": ..}, ...] in map pixels, exactly
// kSlotCount points. The file is a list, which the data reader does not take,
// so it is checked here; a fault ends the program like any data fault.
std::vector<engine::Vec2> ReadSlotPixels() {
    const DataFolder& folder = DataFolder::Current();
    const std::string shown = folder.ShownName("art/map_slots.json");
    std::ifstream in(folder.PathOf("art/map_slots.json"));
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_array() || doc.size() != kSlotCount) {
        engine::ExitWithDataFault(shown + ": must be a list of exactly " + std::to_string(kSlotCount) +
                                  " points {\"x\", \"y\"}");
    }
    std::vector<engine::Vec2> pixels;
    for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& p = doc[i];
        if (!p.is_object() || !p.contains("x") || !p.contains("y") || !p["x"].is_number() ||
            !p["y"].is_number()) {
            engine::ExitWithDataFault(shown + ": entry " + std::to_string(i) +
                                      ": must be a point {\"x\", \"y\"}");
        }
        pixels.push_back({p["x"].get<float>(), p["y"].get<float>()});
    }
    return pixels;
}

const SelectLevelLayout& Layout() {
    static const SelectLevelLayout shipped = [] {
        SelectLevelLayout layout =
            ReadShippedFile("scenes/select_level.json", [](engine::DataReader& reader) {
                engine::DataObject root = reader.Root();
                SelectLevelLayout l;
                l.map = ReadWorldSprite(root, "map");
                engine::DataObject map = root.Object("map");
                l.centre = w::ReadVec2(map, "centre");
                l.pixelsPerUnit = map.PositiveFloat("pixelsPerUnit");
                l.spriteScale = map.PositiveFloat("spriteScale");
                l.levelNode = ReadWorldSprite(root, "levelNode");
                engine::DataObject cleared = root.Object("levelNodeCleared");
                l.levelNodeCleared = ReadSpriteName(cleared, "sprite");
                engine::DataObject number = root.Object("levelNumber");
                l.levelNumber = {number.NonEmptyString("spritePrefix"), number.Int("sortingOrder")};
                for (size_t k = 1; k < kSlotCount; ++k) { // the number of each level node (slots 1 on)
                    NoteSprite(l.levelNumber.sprite + std::to_string(k), number.FieldPlace("spritePrefix"));
                }
                l.frameBoss = ReadWorldSprite(root, "frameBoss");
                l.effectPick1 = ReadWorldSprite(root, "effectPick1");
                l.effectPick = ReadWorldSprite(root, "effectPick");
                l.btnBack = w::ReadPlacement(root, "btnBack");
                l.btnShop = w::ReadPlacement(root, "btnShop");
                l.fighterFrame = w::ReadPlacement(root, "fighterFrame");
                l.fade = w::ReadFade(root, "fade");
                return reader.Finish(std::move(l));
            });

        for (engine::Vec2 p : ReadSlotPixels()) {
            layout.slots.push_back({(p.x - layout.centre.x) / layout.pixelsPerUnit,
                                    (layout.centre.y - p.y) / layout.pixelsPerUnit, 0});
        }
        return layout;
    }();
    return shipped;
}

engine::Object* AddWorldSprite(engine::World& world, const std::string& name, const WorldSprite& look,
                               engine::Vec3 position, float scale, engine::Object* parent = nullptr) {
    engine::Object* object = world.CreateObject(name, parent).Get();
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale({scale, scale, 1});
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = SpriteNamed(look.sprite);
    renderer->sortingOrder = look.sortingOrder;
    return object;
}

void BuildMap(engine::World& world, const SelectLevelLayout& layout, SelectManager& select) {
    engine::Object* map = AddWorldSprite(world, "Map", layout.map, {}, layout.spriteScale);
    engine::Object* slots = world.CreateObject("MapSlots").Get();
    for (size_t k = 0; k < layout.slots.size(); ++k) {
        engine::Object* slot = world.CreateObject("posFrame" + std::to_string(k), slots).Get();
        slot->GetTransform().SetPosition(layout.slots[k]);
        select.listPosFrame.push_back(slot->Handle());
    }
    engine::Object* nodes = world.CreateObject("LevelNodes").Get();
    for (size_t k = 1; k < layout.slots.size(); ++k) {
        engine::Object* node = AddWorldSprite(world, "frameBoss" + std::to_string(k - 1), layout.levelNode,
                                              layout.slots[k], 1.0f, nodes);
        node->GetTransform().SetLocalScale({layout.spriteScale, layout.spriteScale, 1});
        select.listFrameBoss.push_back(node->Handle());
        const WorldSprite number{layout.levelNumber.sprite + std::to_string(k),
                                 layout.levelNumber.sortingOrder};
        (void)AddWorldSprite(world, "levelNumber", number, layout.slots[k], 1.0f, node);
    }
    select.spriteNodeCleared = SpriteNamed(layout.levelNodeCleared);
    engine::Object* frame =
        AddWorldSprite(world, "frameBoss", layout.frameBoss, layout.slots[0], layout.spriteScale);
    select.frameBoss = frame->Handle();
    engine::Object* first =
        AddWorldSprite(world, "effectPick1", layout.effectPick1, layout.slots[0], 1.0f, frame);
    engine::Object* second =
        AddWorldSprite(world, "effectPick", layout.effectPick, layout.slots[0], 1.0f, frame);
    first->SetActive(false);
    second->SetActive(false);
    select.effectPick1 = first->Handle();
    select.effectPick = second->Handle();

    // The camera shows only the map, zoomed in until it covers the screen, and
    // follows the marker: the current slot is always on the screen.
    // The picture spans twice its centre in map pixels.
    const float width = 2 * layout.centre.x / layout.pixelsPerUnit;
    const float height = 2 * layout.centre.y / layout.pixelsPerUnit;
    auto* view = map->AddComponent<engine::FollowInBounds>();
    view->bounds = {-width * 0.5f, -height * 0.5f, width, height};
    view->target = frame->Handle();
}

void BuildCanvas(engine::World& world, const SelectLevelLayout& layout, SelectManager& select) {
    engine::Object* canvas = w::CreateCanvas(world);
    w::AddButton(world, *canvas, "btnBack", "btn_back", layout.btnBack, &select, "OnBtnBack");
    w::AddButton(world, *canvas, "btnShop", "btn_shop", layout.btnShop, &select, "OnBtnShop");
    const size_t fighters = StatCharacterList::Default().statCharacterInformation.size();
    for (size_t i = 0; i < fighters; ++i) {
        const std::string index = std::to_string(i);
        engine::Image* frame = w::AddPicture(world, *canvas, "frameMC" + index, "portrait_fighter_" + index,
                                             layout.fighterFrame);
        frame->GetObject().SetActive(false);
        select.listFrameMC.push_back(frame->ObjectHandle());
    }
    ReplayList* replays = BuildReplayButton(world, *canvas);
    select.shadowGame = w::AddFadeLayer(world, *canvas, "shadowGame", layout.fade)->Handle();
    BuildReplayList(world, *canvas, *replays);
}

} // namespace

void BuildSelectLevelScene(engine::World& world) {
    const SelectLevelLayout& layout = Layout();
    auto* select = world.CreateObject("SelectManager")->AddComponent<SelectManager>();
    (void)BuildSoundManager(world, SceneNames::kSelectLevel);
    BuildMap(world, layout, *select);
    BuildCanvas(world, layout, *select);
}

void LoadSelectLevelData() {
    LoadReplayListData();
    LoadReplayControlsData();
    (void)Layout();
}

} // namespace scenes
