// The pick-up items "item_0" ... "item_4" (health, mana, full restore, coin,
// armour), built from data/battle/items.json: tag "item", item layer, a
// sprite, a collider and an ItemController with the item's id.
#include "battle/battle_layers.h"
#include "battle/item_controller.h"
#include "core/data_folder.h"
#include "core/data_table.h"
#include "core/object_tags.h"
#include "engine/assets.h"
#include "engine/data_reader.h"
#include "engine/sprite_renderer.h"
#include "scenes/collider_data.h"
#include "scenes/data_fields.h"
#include "scenes/sprite_names.h"
#include "scenes/templates.h"

#include <string>
#include <vector>

namespace scenes {

namespace {

// gameplay_scene.cpp has its own constant of the same value and asks the library for that many
// items, so the two must change together.
constexpr int kItemCount = 5;

// One entry of the file, kept as plain values so that a builder can carry its own copy.
struct ItemData {
    std::string sprite;
    ColliderData collider;
    int32_t idItem = 0;
    float speed = 0;
    float lifeTimeMax = 0;
    int32_t valueItemCoin = 0;
};

// The sorting order is given once and applies to all the items.
struct ItemTemplateData {
    int sortingOrder = 0;
    std::vector<ItemData> items;
};

// Requires exactly kItemCount entries. Speed and lifetime must be above zero, while a coin value
// of 0 is accepted.
engine::DataResult<ItemTemplateData> ReadItemData(engine::DataReader& reader) {
    engine::DataObject root = reader.Root();
    ItemTemplateData data;
    data.sortingOrder = root.Int("sortingOrder");
    std::vector<engine::DataObject> entries = ExactObjects(root, "items", kItemCount, "items");
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::DataObject& entry = entries[i];
        ItemData item;
        // The id is checked against the entry's place in the list: the fourth entry has i = 3,
        // must carry idItem 3, and becomes "item_3".
        item.idItem = RequireIndex(entry, "idItem", i);
        item.sprite = ReadSpriteName(entry, "sprite");
        item.collider = ReadCollider(entry, "collider");
        item.speed = entry.PositiveFloat("speed");
        item.lifeTimeMax = entry.PositiveFloat("lifeTimeMax");
        item.valueItemCoin = entry.IntAtLeast("valueItemCoin", 0);
        data.items.push_back(item);
    }
    return reader.Finish(std::move(data));
}

// Fills an empty root object with the parts of one item; it runs as the builder registered in
// AddItemTemplates.
void BuildItem(engine::Object& root, const ItemData& item, int sortingOrder) {
    root.SetTag(ObjectTags::kItem);
    root.SetLayer(battle::kLayerItem);
    auto* renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = SpriteNamed(item.sprite);
    renderer->sortingOrder = sortingOrder;
    AddCollider(root, item.collider);
    auto* c = root.AddComponent<ItemController>();
    c->idItem = item.idItem;
    c->speed = item.speed;
    c->lifeTimeMax = item.lifeTimeMax;
    // The remaining lifetime starts full, equal to the maximum.
    c->lifeTime = item.lifeTimeMax;
    c->valueItemCoin = item.valueItemCoin;
}

} // namespace

void AddItemTemplates(TemplateLibrary& library) {
    const ItemTemplateData data = ReadShippedFile("battle/items.json", ReadItemData);
    for (const ItemData& item : data.items) {
        const std::string key = "item_" + std::to_string(item.idItem);
        const int order = data.sortingOrder;
        // The lambda captures item and order by value, because data is a local that ends with this
        // function; a captured reference would dangle if the builder ran later.
        library.Add(key, key, [item, order](engine::Object& root) { BuildItem(root, item, order); });
    }
}

} // namespace scenes
