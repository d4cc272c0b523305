// 2D trigger contacts.
//
//   auto* c = obj->AddComponent<Collider2D>();
//   c->shape = Collider2D::Shape::Circle; c->radius = 0.3f;
//   world.Physics().SetLayerCollision(kLayerBossSkill, kLayerFighter, true);
//
// A contact begins when two enabled colliders on active objects, whose layers
// may touch, start to overlap. Every component of both objects is told
// (OnTriggerEnter2D) with the other object. No repeat while they stay
// overlapped; a new contact after they part, or after one side is disabled or
// deactivated and then enabled again. Contacts are found once per frame,
// after tweens. Boxes turn with the object's rotation on the screen plane.
#pragma once

#include "engine/component.h"
#include "engine/contact_grid.h"
#include "engine/math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

namespace detail {
struct WorldShape; // a collider in world space (physics.cpp)
} // namespace detail

class Collider2D : public Component {
public:
    BOSSFALL_COMPONENT(Collider2D)
    enum class Shape { Box, Circle };

    Shape shape = Shape::Box;
    Vec2 offset{};
    Vec2 size{1, 1};     // box, before the object's scale
    float radius = 0.5f; // circle, before the object's scale

    void OnEnable() override;
    void OnDisable() override;

    uint32_t ContactId() const { return contactId; }

private:
    friend class Physics2D;
    static constexpr uint32_t kNotRegistered = UINT32_MAX;
    uint32_t contactId = 0;         // renewed on every enable, so stale pairs never match
    uint32_t slot = kNotRegistered; // its place in the physics' collider list
};

class Physics2D {
public:
    static constexpr int kLayerCount = 32;
    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // Layers touch each other by default; a game turns off the pairs it must not see.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // Called by the world once per frame: finds begun contacts and tells both
    // sides, in four phases (the grid built between the first two).
    void Step();
    // Exact overlap test of two colliders in world space.
    static bool Overlaps(const Collider2D& a, const Collider2D& b);

    // Constant time: a collider keeps its place in the list, and the last one takes a leaver's place.
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    size_t ColliderCount() const { return colliders.size(); }
    // Contacts that began in the last step (benchmarks and tools).
    size_t ContactsBegunLastStep() const { return begun.size(); }

private:
    // A pair of contact ids as one number: the lower id in the high half, so
    // pairs order by their first id, then by their second.
    using PairKey = uint64_t;
    static PairKey KeyOf(uint32_t lower, uint32_t higher) { return (PairKey{lower} << 32) | higher; }
    // A pair found overlapping this step, with the colliders' places in the list.
    struct Found {
        PairKey ids;
        uint32_t first, second; // first has the lower contact id
    };
    // The phases of Step, in order.
    void GatherShapes();         // shapes in world space, boxes by layer
    void FindOverlappingPairs(); // pairs whose boxes share a cell and whose shapes overlap, sorted
    void FindBegunContacts();    // the pairs not touching last step
    void DeliverBegunContacts(); // OnTriggerEnter2D on both sides

    std::array<uint32_t, kLayerCount> matrix{};
    std::vector<Collider2D*> colliders;
    std::vector<PairKey> touching;          // sorted
    std::vector<PairKey> previous;          // scratch: last step's pairs
    std::vector<Found> current;             // scratch
    std::vector<detail::WorldShape> shapes; // scratch, in collider order
    std::vector<detail::GridBox> boxes;     // scratch, one per collider on a layer
    std::vector<uint32_t> boxCollider;      // scratch: the collider of each box
    detail::ContactGrid grid;
    std::vector<std::pair<ObjectRef, ObjectRef>> begun; // scratch
    uint32_t nextContactId = 1;
};

} // namespace engine
