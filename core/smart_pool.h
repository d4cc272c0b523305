// The object pool: deactivated copies of templates, handed out again instead of
// instantiating and destroying them.
//
//   engine::Object* shot = SmartPool::Spawn(fireball, {1, 0, 0}, engine::Quat::Identity());
//   ...
//   SmartPool::Despawn(*shot);           // deactivated, stacked for the next Spawn
//
// SmartPool is the static facade: one pool per template (keyed by the
// template's address), held by a component on the object "SmartPool" that the
// first use in a scene creates. A Pool parents every copy it makes to its
// container object "<template>_pool" and names the copies "<template>_00",
// "_01", ... "_09", "_10", ... in the order they are made. The stack is
// last-in-first-out; destroyed copies on it are skipped.
//
// Rules chosen here:
// - Spawn returns a raw Object*: use it within the frame, keep Handle() across
//   frames. It is never nullptr for a live pool.
// - Returning a copy that is already inactive does nothing, so a copy returned
//   twice (two contacts in one frame) is still handed out only once at a time.
// - A PoolIdentify refers to its pool weakly: once the pool is gone
//   (DestroyPool, end of scene) despawning its copy only deactivates it.
// - Reusing a copy allocates nothing once the stack has grown to its size.
//
// Lifetime: containers, copies and the facade's object are scene objects and
// are destroyed with the scene; the next scene's first Spawn makes new ones.
// Templates must outlive the pools that key on them.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/template.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// The pool of one template. Plain class, owned by the facade.
class Pool : public std::enable_shared_from_this<Pool> {
public:
    // Creates the empty container object "<template>_pool" in `world` (the
    // facade's, which outlives the pool); no copy is made yet.
    Pool(engine::World& world, const engine::Template& prefab, int32_t capacity);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // An active copy at that world position and rotation (reused or new).
    engine::Object* Spawn(engine::Vec3 position, engine::Quat rotation);
    // Deactivates the copy and stacks it; an inactive copy is ignored.
    void Despawn(engine::Object& object);
    // Destroys the container and every copy (at the end of the frame).
    void DestroyAll();
    // True while the container object exists.
    bool CheckPoolExist() const { return static_cast<bool>(prefabContrainer); }
    // Returns every active copy under the container, in child order.
    void ReturnPool();

    int32_t NextId() const { return nextId; }
    // How often, in the whole run, a stacked copy was found active when it was
    // handed out (someone activated a returned copy): 0 in a sound game. Soaks check it.
    static uint64_t ReusedWhileActive() { return reusedWhileActive; }
    size_t InactiveCount() const { return inactive.size(); }
    engine::Object* Container() const { return prefabContrainer.Get(); }
    const engine::Template* Prefab() const { return prefab; }

private:
    static inline uint64_t reusedWhileActive = 0;
    engine::World& world;
    int32_t nextId = 0;
    std::vector<engine::ObjectRef> inactive; // a stack: back() is handed out first
    engine::ObjectRef prefabContrainer;
    const engine::Template* prefab = nullptr;
};

// Sits on every copy a pool made; names that pool.
class PoolIdentify final : public engine::Component {
public:
    BOSSFALL_COMPONENT(PoolIdentify)

    // Empty once the pool has been destroyed.
    std::weak_ptr<Pool> pool;
};

class SmartPool : public engine::Component {
public:
    BOSSFALL_COMPONENT(SmartPool)

    static constexpr int32_t DEFAULT_POOL_SIZE = 3;

    static engine::Object* Spawn(const engine::Template& prefab, engine::Vec3 position,
                                 engine::Quat rotation);
    // Returns the object to its pool; an object no pool made is only deactivated.
    static void Despawn(engine::Object& object);
    // Makes the pool (room for `count`) and fills it with `count` inactive copies.
    static void Preload(const engine::Template& prefab, int32_t count);
    // Adds to every pool of the scene `share` of the copies it has made so far,
    // so that a moment busier than any before still finds copies ready.
    static void TopUp(double share);
    static void DestroyPool(const engine::Template& prefab);
    static void ReturnPool(const engine::Template& prefab);
    // Returns every active pooled copy of the scene.
    static void ReturnPoolAll();

    // Inspection (tests, tools): the template's pool in this scene, or nullptr.
    static Pool* FindPool(const engine::Template& prefab);

    // Drops the pools whose container is gone, then releases unused assets.
    void OnSceneLoaded() override;

private:
    static SmartPool& Instance();
    static Pool& Init(const engine::Template& prefab, int32_t capacity);

    std::unordered_map<const engine::Template*, std::shared_ptr<Pool>> pools;
    static inline engine::ComponentRef<SmartPool> instance;
};
