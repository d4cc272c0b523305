// Trigger contacts: when they begin, who is told, and the overlap of shapes.
#include "engine/physics.h"
#include "engine/world.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::EventLog;
using enginetest::kStep;
using enginetest::Probe;
using Shape = Collider2D::Shape;

// Describes a body for the tests below. The defaults give an unturned 1 by 1 box at the origin;
// radius is there for circles.
struct BodySpec {
    Shape shape = Shape::Box;
    Vec2 size{1, 1};
    float radius = 0.5f;
    Vec3 position{};
    float angle = 0; // degrees on the screen plane
    Vec3 scale{1, 1, 1};
    Vec2 offset{};
};

// Builds a live object with a collider and a probe. Filling in the collider after AddComponent is
// early enough, because contacts are looked for only when the world steps.
ObjectRef Body(World& world, const std::string& name, const BodySpec& spec, int layer = 0) {
    ObjectRef object = world.CreateObject(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(spec.position);
    object->GetTransform().SetLocalRotation(Quat::Euler(0, 0, spec.angle));
    object->GetTransform().SetLocalScale(spec.scale);
    auto* collider = object->AddComponent<Collider2D>();
    collider->shape = spec.shape;
    collider->size = spec.size;
    collider->radius = spec.radius;
    collider->offset = spec.offset;
    // Has no log, so it writes no events and only collects the names of the objects it touches.
    object->AddComponent<Probe>();
    return object;
}

BodySpec At(float x, float y) {
    BodySpec s;
    s.position = {x, y, 0};
    return s;
}

// Returns a reference into the object's probe, so the object must be alive and stay so while the
// result is used. A second probe on the same object has to be read through its own pointer.
const std::vector<std::string>& Contacts(ObjectRef object) {
    return object->GetComponent<Probe>()->contacts;
}

// Takes a copy, so the recorded order stays as it was. Used where one step brings several contacts
// and their order is not part of the test.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PhysicsTest, ContactBeginsOnceOnBothSidesForEveryComponent) {
    World world;
    ObjectRef a = Body(world, "A", At(0, 0));
    auto* second = a->AddComponent<Probe>();
    // Boxes 1 wide with centres 0.5 apart: A covers -0.5 to 0.5 and B covers 0 to 1, so they
    // overlap. Far starts at 4.5.
    ObjectRef b = Body(world, "B", At(0.5f, 0));
    ObjectRef far = Body(world, "Far", At(5, 0));
    world.Step(kStep);
    EXPECT_EQ(Contacts(a), std::vector<std::string>{"B"});
    EXPECT_EQ(second->contacts, std::vector<std::string>{"B"});
    EXPECT_EQ(Contacts(b), std::vector<std::string>{"A"});
    EXPECT_TRUE(Contacts(far).empty());

    enginetest::StepFrames(world, 5);
    EXPECT_EQ(Contacts(a).size(), 1u) << "no repeat while they stay overlapped";
    EXPECT_EQ(Contacts(b).size(), 1u);

    // At 3 the box covers 2.5 to 3.5, clear of A. The step that follows has to see them apart, or
    // the return would count as the same contact.
    b->GetTransform().SetPosition({3, 0, 0});
    world.Step(kStep);
    // Back to 0.4 to 1.4, which overlaps A by 0.1.
    b->GetTransform().SetPosition({0.9f, 0, 0});
    world.Step(kStep);
    EXPECT_EQ(Contacts(a), (std::vector<std::string>{"B", "B"})) << "a new contact after they part";
    EXPECT_EQ(Contacts(b), (std::vector<std::string>{"A", "A"}));
}

TEST(PhysicsTest, OnlyLayersThatMayTouch) {
    World world;
    world.Physics().SetLayerCollision(1, 2, false);
    // The pair was switched off as (1, 2) and is asked for as (2, 1): the setting holds in both
    // directions.
    EXPECT_FALSE(world.Physics().LayersCollide(2, 1));
    EXPECT_TRUE(world.Physics().LayersCollide(1, 1));
    EXPECT_TRUE(world.Physics().LayersCollide(1, 3));
    // Layers outside 0 to kLayerCount - 1 collide with nothing; kLayerCount itself is the first
    // value too high.
    EXPECT_FALSE(world.Physics().LayersCollide(-1, 0));
    EXPECT_FALSE(world.Physics().LayersCollide(0, Physics2D::kLayerCount));

    // The centres lie within 0.4 of each other and the boxes are 1 wide, so all three overlap and
    // the layers alone decide who touches.
    ObjectRef skill = Body(world, "Skill", At(0, 0), 1);
    ObjectRef shield = Body(world, "Shield", At(0.2f, 0), 2);
    ObjectRef fighter = Body(world, "Fighter", At(-0.2f, 0), 3);
    world.Step(kStep);
    EXPECT_EQ(Contacts(skill), std::vector<std::string>{"Fighter"});
    EXPECT_EQ(Contacts(shield), std::vector<std::string>{"Fighter"});
    EXPECT_EQ(Sorted(Contacts(fighter)), (std::vector<std::string>{"Shield", "Skill"}));

    // Allowing the pair begins the contact between the two bodies already overlapping, without any
    // movement. The fighter is not reported again.
    world.Physics().SetLayerCollision(2, 1, true);
    world.Step(kStep);
    EXPECT_EQ(Contacts(skill), (std::vector<std::string>{"Fighter", "Shield"}));
}

// A contact needs enabled colliders on active objects; one that comes back while
// still overlapping (a pool hands the object out again) begins a new contact.
TEST(PhysicsTest, InterruptedColliderBeginsANewContact) {
    enum class Interrupt { Deactivate, DeactivateParent, DisableCollider };
    const std::pair<Interrupt, const char*> cases[] = {{Interrupt::Deactivate, "object deactivated"},
                                                       {Interrupt::DeactivateParent, "parent deactivated"},
                                                       {Interrupt::DisableCollider, "collider disabled"}};
    for (const auto& [how, name] : cases) {
        SCOPED_TRACE(name);
        World world;
        ObjectRef holder = world.CreateObject("Holder");
        ObjectRef bullet = Body(world, "Bullet", At(0, 0));
        // The holder stays at the origin without turn or scale, so the bullet's local and world
        // positions are the same.
        bullet->SetParent(holder.Get());
        ObjectRef target = Body(world, "Target", At(0.3f, 0));
        world.Step(kStep);
        ASSERT_EQ(Contacts(target).size(), 1u);

        // Switches the bullet off or on in the way under test. The capture how = how copies the
        // structured binding into the closure.
        auto setOn = [&, how = how](bool on) {
            switch (how) {
            case Interrupt::Deactivate:
                bullet->SetActive(on);
                break;
            case Interrupt::DeactivateParent:
                holder->SetActive(on);
                break;
            case Interrupt::DisableCollider:
                bullet->GetComponent<Collider2D>()->SetEnabled(on);
                break;
            }
        };
        // Off, moved, on again within one frame, still overlapping.
        setOn(false);
        // The centres are now 0.2 apart, so the pair overlaps before and after. A search that only
        // compared overlaps between frames would miss the interruption.
        bullet->GetTransform().SetPosition({0.1f, 0, 0});
        setOn(true);
        world.Step(kStep);
        EXPECT_EQ(Contacts(target).size(), 2u);

        // Off for whole frames: no contact while off, a new one when on again.
        setOn(false);
        enginetest::StepFrames(world, 3);
        EXPECT_EQ(Contacts(target).size(), 2u);
        setOn(true);
        world.Step(kStep);
        EXPECT_EQ(Contacts(target).size(), 3u);
        // One more step with nothing changed, to show that the new contact is also reported only
        // once.
        world.Step(kStep);
        EXPECT_EQ(Contacts(target).size(), 3u);
    }
}

TEST(PhysicsTest, ColliderThatStartsOffBeginsWhenTurnedOn) {
    World world;
    ObjectRef target = Body(world, "Target", At(0, 0));
    ObjectRef sleeping = world.CreateObject("Sleeping");
    // Switched off before the collider and probe are added, so neither has been active when the
    // first step runs. The body below has only its collider disabled.
    sleeping->SetActive(false);
    sleeping->AddComponent<Collider2D>();
    sleeping->AddComponent<Probe>();
    ObjectRef disabled = Body(world, "Disabled", At(0.1f, 0));
    disabled->GetComponent<Collider2D>()->SetEnabled(false);
    world.Step(kStep);
    EXPECT_TRUE(Contacts(target).empty());
    // Only the target's collider counts: one on an inactive object or one that is disabled is left
    // out.
    EXPECT_EQ(world.Physics().ColliderCount(), 1u);

    sleeping->SetActive(true);
    disabled->GetComponent<Collider2D>()->SetEnabled(true);
    world.Step(kStep);
    EXPECT_EQ(Sorted(Contacts(target)), (std::vector<std::string>{"Disabled", "Sleeping"}));
    // The two bodies turned on together also touch each other, not just the target that was there
    // before.
    EXPECT_EQ(Sorted(Contacts(sleeping)), (std::vector<std::string>{"Disabled", "Target"}));
}

// Runs a table of shape pairs through both the direct overlap test and the search made by a frame,
// with the two bodies in either order.
TEST(PhysicsTest, ShapesOverlap) {
    struct Case {
        const char* name;
        BodySpec a, b;
        bool overlap;
    };
    // w and h are full widths, so a box of size 1 reaches 0.5 to each side of its centre. The
    // angle is in degrees.
    auto box = [](float x, float y, float w, float h, float angle = 0) {
        BodySpec s;
        s.position = {x, y, 0};
        s.size = {w, h};
        s.angle = angle;
        return s;
    };
    // The scale applies to both axes and multiplies the radius: 0.5 at scale 2 reaches 1, and with
    // another 0.5 it touches a circle 1.4 away.
    auto circle = [](float x, float y, float r, float scale = 1) {
        BodySpec s;
        s.shape = Shape::Circle;
        s.position = {x, y, 0};
        s.radius = r;
        s.scale = {scale, scale, 1};
        return s;
    };
    // The offset moves the shape and not the object: it covers 1.5 to 2.5 on x, which leaves the
    // object's own position uncovered.
    BodySpec offsetBox = box(0, 0, 1, 1);
    offsetBox.offset = {2, 0};
    // Stretched to 4 wide, it covers -2 to 2 and so reaches the small box at 1.8.
    BodySpec wideBox = box(0, 0, 1, 1);
    wideBox.scale = {4, 1, 1};
    // The close cases sit on either side of a limit. Unit boxes turned by 45 degrees reach 0.707
    // along x, so two of them meet at 1.414: 1.3 overlaps and 1.5 does not. A circle at (0.6, 0.6)
    // is 0.141 from the corner at (0.5, 0.5), within its radius of 0.2, while one at (0.7, 0.7) is
    // 0.283 away although the bounding boxes overlap.
    const Case cases[] = {
        {"boxes side by side, touching", box(0, 0, 1, 1), box(0.9f, 0, 1, 1), true},
        {"boxes side by side, apart", box(0, 0, 1, 1), box(1.1f, 0, 1, 1), false},
        {"long thin box turned upright, above", box(0, 0, 4, 0.2f, 90), box(0, 1.5f, 0.2f, 0.2f), true},
        {"long thin box turned upright, beside", box(0, 0, 4, 0.2f, 90), box(1.5f, 0, 0.2f, 0.2f), false},
        {"long thin box unturned, beside", box(0, 0, 4, 0.2f), box(1.5f, 0, 0.2f, 0.2f), true},
        {"diagonal box along its axis", box(0, 0, 4, 0.2f, 45), box(1, 1, 0.2f, 0.2f), true},
        {"diagonal box across its axis", box(0, 0, 4, 0.2f, 45), box(1, -1, 0.2f, 0.2f), false},
        {"turned boxes corner to corner", box(0, 0, 1, 1, 45), box(1.3f, 0, 1, 1, 45), true},
        {"turned boxes apart", box(0, 0, 1, 1, 45), box(1.5f, 0, 1, 1, 45), false},
        {"circles touching", circle(0, 0, 0.5f), circle(0.99f, 0, 0.5f), true},
        {"circles apart", circle(0, 0, 0.5f), circle(1.01f, 0, 0.5f), false},
        {"circles diagonal", circle(0, 0, 0.5f), circle(0.7f, 0.7f, 0.5f), true},
        {"scaled circle", circle(0, 0, 0.5f, 2), circle(1.4f, 0, 0.5f), true},
        {"circle near a box corner", box(0, 0, 1, 1), circle(0.6f, 0.6f, 0.2f), true},
        {"circle off a box corner", box(0, 0, 1, 1), circle(0.7f, 0.7f, 0.2f), false},
        {"circle at the end of an upright box", box(0, 0, 4, 0.2f, 90), circle(0, 1.8f, 0.3f), true},
        {"circle beside an upright box", box(0, 0, 4, 0.2f, 90), circle(0.5f, 0, 0.3f), false},
        {"box moved by its offset", offsetBox, box(2, 0, 0.5f, 0.5f), true},
        {"box left by its offset", offsetBox, box(0, 0, 0.5f, 0.5f), false},
        {"box widened by its scale", wideBox, box(1.8f, 0, 0.2f, 0.2f), true},
    };
    for (const Case& c : cases) {
        // Whether two shapes overlap must not depend on which comes first, so box against circle
        // is also tried as circle against box.
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (swapped ? " (swapped)" : ""));
            // A fresh world for each run, so that bodies from an earlier case cannot add contacts.
            World world;
            ObjectRef a = Body(world, "A", swapped ? c.b : c.a);
            ObjectRef b = Body(world, "B", swapped ? c.a : c.b);
            EXPECT_EQ(Physics2D::Overlaps(*a->GetComponent<Collider2D>(), *b->GetComponent<Collider2D>()),
                      c.overlap);
            // The frame's search finds the same (its broad phase must not miss turned shapes).
            world.Step(kStep);
            EXPECT_EQ(Contacts(a).size(), c.overlap ? 1u : 0u);
        }
    }
}

// The parent's 90 degree turn carries the arm's local (2, 0) to (0, 2). Right stands where the arm
// would be if the turn were ignored.
TEST(PhysicsTest, ColliderOnAChildFollowsTheParentsTurn) {
    World world;
    ObjectRef parent = world.CreateObject("Parent");
    parent->GetTransform().SetLocalRotation(Quat::Euler(0, 0, 90));
    ObjectRef arm = world.CreateObject("Arm", parent.Get());
    arm->GetTransform().SetLocalPosition({2, 0, 0});
    arm->AddComponent<Collider2D>()->size = {0.5f, 0.5f};
    arm->AddComponent<Probe>();
    ObjectRef above = Body(world, "Above", At(0, 2));
    ObjectRef right = Body(world, "Right", At(2, 0));
    world.Step(kStep);
    EXPECT_EQ(Contacts(arm), std::vector<std::string>{"Above"});
    EXPECT_EQ(Contacts(above), std::vector<std::string>{"Arm"});
    EXPECT_TRUE(Contacts(right).empty());
}

// Handlers change the world while contacts are delivered.
class ContactReaction : public Component {
public:
    BOSSFALL_COMPONENT(ContactReaction)
    int spawn = 0;
    bool destroyOther = false;
    bool deactivateSelf = false;
    void OnTriggerEnter2D(Object& other) override {
        // The spawned colliders keep their default shape and position, so they appear at the
        // origin, among the bodies whose contacts are being delivered.
        for (int i = 0; i < spawn; ++i) {
            ObjectRef o = GetWorld().CreateObject("Spawned");
            o->AddComponent<Collider2D>();
        }
        if (destroyOther) {
            // Asks for the destruction of the other object while its contact is still being
            // handled.
            GetWorld().Destroy(other.Handle());
        }
        if (deactivateSelf) {
            GetObject().SetActive(false);
        }
    }
};

// Both contacts reach the hitter in one step, although it deactivates itself in the first:
// contacts already found are still delivered.
TEST(PhysicsTest, HandlersMaySpawnDestroyAndDeactivate) {
    World world;
    ObjectRef hitter = Body(world, "Hitter", At(0, 0));
    auto* reaction = hitter->AddComponent<ContactReaction>();
    reaction->spawn = 40;
    reaction->destroyOther = true;
    reaction->deactivateSelf = true;
    ObjectRef victimA = Body(world, "VictimA", At(0.2f, 0));
    ObjectRef victimB = Body(world, "VictimB", At(-0.2f, 0));
    world.Step(kStep);
    // The handles are empty after the same step, because a frame destroys objects after it has
    // delivered the contacts.
    EXPECT_FALSE(victimA);
    EXPECT_FALSE(victimB);
    EXPECT_FALSE(hitter->ActiveInHierarchy());
    world.Step(kStep);
    world.Step(kStep);
    // Two contacts with 40 spawns each make 80. The inactive hitter and the destroyed victims no
    // longer count, and the spawned objects have no reaction that would add more.
    EXPECT_EQ(world.Physics().ColliderCount(), 80u);
}

} // namespace
