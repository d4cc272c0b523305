/*
 * Reuses copies of templates by deactivating them and handing them out again. The static SmartPool
 * functions look up a Pool by the template's address, and that Pool takes a copy off its stack of
 * inactive handles or instantiates one. Each new copy carries a PoolIdentify pointing back to its
 * pool, which is how a despawn finds the right stack from the object alone. Spawning and
 * preloading create the facade and pool on demand, while topping up, returning and destroying do
 * nothing when no facade exists.
 */
#include "core/smart_pool.h"

#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

// --- Pool ------------------------------------------------------------------------

Pool::Pool(engine::World& poolWorld, const engine::Template& prefabTemplate, int32_t capacity)
    : world(poolWorld), prefab(&prefabTemplate) {
    prefabContrainer = world.CreateObject(prefabTemplate.Name() + "_pool");
    inactive.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0);
}

engine::Object* Pool::Spawn(engine::Vec3 position, engine::Quat rotation) {
    engine::Object* object = nullptr;
    // The most recently returned copy comes off first. Handles whose object has since been
    // destroyed read as null and are dropped until a usable copy turns up or the stack is empty.
    while (!object && !inactive.empty()) {
        object = inactive.back().Get();
        inactive.pop_back();
        if (object && object->IsDestroyPending()) {
            object = nullptr; // gone at the end of this frame: never hand it out
        } else if (object && object->ActiveSelf()) {
            ++reusedWhileActive;
        }
    }
    if (!object) {
        if (!prefab) {
            return nullptr; // destroyed pool
        }
        object = world.Instantiate(*prefab, position, rotation).Get();
        int32_t n = nextId++;
        object->SetName(prefab->Name() + (n < 10 ? "_0" : "_") + std::to_string(n));
        // The link is weak, so copies do not keep their pool alive. The pool itself must be owned
        // by a shared_ptr, or this link would be empty.
        object->AddComponent<PoolIdentify>()->pool = weak_from_this();
        object->SetParent(prefabContrainer.Get(), true);
        // Room on the stack for every copy made, reserved while we allocate
        // anyway: returning copies then never allocates.
        if (inactive.capacity() < static_cast<size_t>(nextId)) {
            // Growth at least doubles: capacity 16 with nextId 17 reserves 32.
            inactive.reserve(std::max(static_cast<size_t>(nextId), 2 * inactive.capacity()));
        }
    }
    // A reused copy still has its old placement, so it is moved before activation makes it live
    // again.
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
    object->SetActive(true);
    return object;
}

void Pool::Despawn(engine::Object& object) {
    if (!object.ActiveSelf()) {
        return; // already returned: stacking it twice would hand it out twice
    }
    // Deactivating before the push means a spawn triggered by the deactivation cannot pop this
    // same copy.
    object.SetActive(false);
    inactive.push_back(object.Handle());
}

void Pool::DestroyAll() {
    // With no prefab and an empty stack, Spawn returns nullptr instead of making new copies.
    prefab = nullptr;
    inactive.clear();
    engine::Object* container = prefabContrainer.Get();
    if (!container) {
        return;
    }
    for (engine::Object* child : container->Children()) {
        world.Destroy(child->Handle());
    }
    world.Destroy(prefabContrainer);
    world.UnloadUnusedAssets();
}

void Pool::ReturnPool() {
    engine::Object* container = prefabContrainer.Get();
    if (!container) {
        return;
    }
    // By index: a handler run by a despawn may add copies to the container.
    for (size_t i = 0; i < container->ChildCount(); ++i) {
        engine::Object* child = container->Child(i);
        if (child->ActiveSelf()) {
            SmartPool::Despawn(*child);
        }
    }
}

// --- SmartPool -------------------------------------------------------------------

SmartPool& SmartPool::Instance() {
    if (SmartPool* live = instance.Get()) {
        return *live;
    }
    engine::ObjectRef object = engine::World::Current().CreateObject("SmartPool");
    SmartPool* facade = object->AddComponent<SmartPool>();
    instance = facade;
    return *facade;
}

Pool& SmartPool::Init(const engine::Template& prefab, int32_t capacity) {
    SmartPool& facade = Instance();
    // A new key starts as a null pointer and is filled below. For an existing pool the capacity
    // argument is ignored.
    std::shared_ptr<Pool>& pool = facade.pools[&prefab];
    if (!pool) {
        pool = std::make_shared<Pool>(facade.GetWorld(), prefab, capacity);
    }
    return *pool;
}

engine::Object* SmartPool::Spawn(const engine::Template& prefab, engine::Vec3 position,
                                 engine::Quat rotation) {
    return Init(prefab, DEFAULT_POOL_SIZE).Spawn(position, rotation);
}

void SmartPool::Despawn(engine::Object& object) {
    auto* identify = object.GetComponent<PoolIdentify>();
    std::shared_ptr<Pool> pool = identify ? identify->pool.lock() : nullptr;
    if (pool) {
        pool->Despawn(object);
    } else {
        object.SetActive(false);
    }
}

// Spawns all copies before returning any; returning each at once would recycle a single copy. The
// count is a target, not an addition: with 2 inactive copies, a count of 5 makes 3 new ones.
void SmartPool::Preload(const engine::Template& prefab, int32_t count) {
    Pool& pool = Init(prefab, count);
    std::vector<engine::ObjectRef> copies;
    copies.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int32_t i = 0; i < count; ++i) {
        copies.push_back(pool.Spawn({}, engine::Quat::Identity())->Handle());
    }
    for (const engine::ObjectRef& copy : copies) {
        if (engine::Object* object = copy.Get()) {
            Despawn(*object);
        }
    }
}

void SmartPool::TopUp(double share) {
    SmartPool* facade = instance.Get();
    if (!facade || !(share > 0)) {
        return;
    }
    // The templates first: preloading may add pools to the table.
    std::vector<std::pair<const engine::Template*, int32_t>> wanted;
    for (const auto& [prefab, pool] : facade->pools) {
        if (pool->CheckPoolExist()) {
            // With NextId 10, share 0.25 and 4 inactive copies, extra is 3 and the wanted count 7,
            // so Preload reuses 4 and creates 3.
            const auto extra = static_cast<int32_t>(std::ceil(pool->NextId() * share));
            wanted.emplace_back(prefab, static_cast<int32_t>(pool->InactiveCount()) + extra);
        }
    }
    for (const auto& [prefab, count] : wanted) {
        Preload(*prefab, count);
    }
}

void SmartPool::DestroyPool(const engine::Template& prefab) {
    SmartPool* facade = instance.Get();
    if (!facade) {
        return;
    }
    auto it = facade->pools.find(&prefab);
    if (it == facade->pools.end()) {
        return;
    }
    // The local pointer keeps the pool alive after its entry is erased, and a spawn during
    // destruction would start a fresh pool.
    std::shared_ptr<Pool> pool = std::move(it->second);
    facade->pools.erase(it);
    pool->DestroyAll();
}

void SmartPool::ReturnPool(const engine::Template& prefab) {
    if (Pool* pool = FindPool(prefab)) {
        pool->ReturnPool();
    }
}

void SmartPool::ReturnPoolAll() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        return;
    }
    // Searches the world by marker rather than by container, so copies moved to another parent are
    // found too.
    for (PoolIdentify* identify : world->FindComponents<PoolIdentify>()) {
        Despawn(identify->GetObject());
    }
}

Pool* SmartPool::FindPool(const engine::Template& prefab) {
    SmartPool* facade = instance.Get();
    if (!facade) {
        return nullptr;
    }
    auto it = facade->pools.find(&prefab);
    return it != facade->pools.end() ? it->second.get() : nullptr;
}

void SmartPool::OnSceneLoaded() {
    for (auto it = pools.begin(); it != pools.end();) {
        if (!it->second->CheckPoolExist()) {
            // Erasing invalidates the iterator, so the loop continues from the one erase returns.
            it = pools.erase(it);
        } else {
            ++it;
        }
    }
    // There is no garbage collector to run: releasing the assets is all.
    GetWorld().UnloadUnusedAssets();
}
