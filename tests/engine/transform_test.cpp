// Transforms: world values through parent chains, reparenting, rotations, local moves.
#include "engine/input.h"
#include "engine/math.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using namespace engine;

// Compares each component with an absolute tolerance, so large coordinates need a wider one passed
// in. A NaN component fails. Failures are reported at these lines, which is why the callers that
// loop over cases set a SCOPED_TRACE.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A local pose whose defaults change nothing, so a case can leave out trailing members. The scale
// has to default to one: zero would collapse the children onto their parent.
struct Pose {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
};

void Apply(Object& object, const Pose& pose) {
    object.GetTransform().SetLocalPosition(pose.position);
    object.GetTransform().SetLocalRotation(pose.rotation);
    object.GetTransform().SetLocalScale(pose.scale);
}

// Each level scales first, then turns, then moves, from the child upwards. In "two turns, scaled
// grandparent" the child's (1, 0, 0) turns to (0, 1, 0) and moves to (1, 1, 0) in the parent; the
// grandparent doubles it to (2, 2, 0), turns it to (-2, 2, 0) and moves it to (3, 2, 0).
TEST(TransformTest, WorldPositionThroughAParentChain) {
    struct Case {
        const char* name;
        Pose grandparent, parent;
        Vec3 childLocal;
        Vec3 expected;
        float expectedAngle;
    };
    const Case cases[] = {
        {"moved", {{5, 0, 0}}, {{1, 2, 0}}, {1, 0, 0}, {7, 2, 0}, 0},
        {"turned", {}, {{1, 0, 0}, Quat::Euler(0, 0, 90)}, {1, 0, 0}, {1, 1, 0}, 90},
        {"scaled", {}, {{}, {}, {2, 3, 1}}, {1, 1, 0}, {2, 3, 0}, 0},
        {"turned and scaled", {}, {{1, 0, 0}, Quat::Euler(0, 0, 90), {2, 2, 2}}, {1, 0, 0}, {1, 2, 0}, 90},
        {"two turns",
         {{5, 0, 0}, Quat::Euler(0, 0, 90)},
         {{1, 0, 0}, Quat::Euler(0, 0, 90)},
         {1, 0, 0},
         {4, 1, 0},
         180},
        {"two turns, scaled grandparent",
         {{5, 0, 0}, Quat::Euler(0, 0, 90), {2, 2, 2}},
         {{1, 0, 0}, Quat::Euler(0, 0, 90)},
         {1, 0, 0},
         {3, 2, 0},
         180},
        {"mirrored", {{2, 0, 0}}, {{}, Quat::Euler(0, 180, 0)}, {1, 1, 0}, {1, 1, 0}, 180},
        {"turned 30", {}, {{}, Quat::Euler(0, 0, 30)}, {2, 0, 0}, {2 * std::cos(30 * kDegToRad), 1, 0}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        ObjectRef grandparent = world.CreateObject("G");
        ObjectRef parent = world.CreateObject("P", grandparent.Get());
        ObjectRef child = world.CreateObject("C", parent.Get());
        Apply(*grandparent, c.grandparent);
        Apply(*parent, c.parent);
        child->GetTransform().SetLocalPosition(c.childLocal);
        ExpectNear(child->GetTransform().Position(), c.expected);
        // The difference is wrapped by whole turns because the same half turn can be read as 180
        // or -180; a plain subtraction could then be off by 360.
        EXPECT_NEAR(std::remainder(child->GetTransform().Rotation().ScreenAngle() - c.expectedAngle, 360.0f),
                    0, 1e-3f);
        // The child's position is its local position taken through the parent, so both routes have
        // to agree.
        ExpectNear(parent->GetTransform().TransformPoint(c.childLocal), c.expected);

        // Setting the world position lands the child there.
        child->GetTransform().SetPosition({-3, 0.5f, 0});
        ExpectNear(child->GetTransform().Position(), {-3, 0.5f, 0});
    }
}

// Keeping the world pose means solving for new local values. Relative to the parent the object is
// at (2, 3, 0); turned back by 90 degrees that is (3, -2, 0), and divided by the scale it is (1.5,
// -1, 0). The local turn becomes 30 - 90 = -60 degrees and the local scale 1 / 2 in x and y.
TEST(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    World world;
    ObjectRef parent = world.CreateObject("Parent");
    Apply(*parent, {{1, 1, 0}, Quat::Euler(0, 0, 90), {2, 2, 1}});
    ObjectRef object = world.CreateObject("Object");
    Apply(*object, {{3, 4, 0}, Quat::Euler(0, 0, 30), {1, 1, 1}});

    object->SetParent(parent.Get(), true);
    EXPECT_EQ(object->Parent(), parent.Get());
    ExpectNear(object->GetTransform().Position(), {3, 4, 0});
    EXPECT_NEAR(object->GetTransform().Rotation().ScreenAngle(), 30, 1e-3f);
    ExpectNear(object->GetTransform().LossyScale(), {1, 1, 1});
    ExpectNear(object->GetTransform().LocalScale(), {0.5f, 0.5f, 1});

    // Detaching has to write the world pose back into the local values, since a root's local pose
    // is its world pose.
    object->SetParent(nullptr, true);
    EXPECT_EQ(object->Parent(), nullptr);
    EXPECT_EQ(parent->ChildCount(), 0u);
    ExpectNear(object->GetTransform().Position(), {3, 4, 0});
    EXPECT_NEAR(object->GetTransform().Rotation().ScreenAngle(), 30, 1e-3f);
    ExpectNear(object->GetTransform().LocalScale(), {1, 1, 1});

    // Without keeping the world pose the local values stay and the world ones follow the parent.
    object->SetParent(parent.Get(), false);
    ExpectNear(object->GetTransform().LocalPosition(), {3, 4, 0});
    // The local (3, 4, 0) doubles to (6, 8, 0), turns by 90 degrees to (-8, 6, 0) and is then
    // moved by the parent's (1, 1, 0).
    ExpectNear(object->GetTransform().Position(), {1 - 8, 1 + 6, 0});
}

TEST(TransformTest, EulerTurnsZFirstAndYMirrorsX) {
    ExpectNear(Quat::Euler(0, 180, 0) * Vec3{1, 0, 0}, {-1, 0, 0});
    ExpectNear(Quat::Euler(0, 180, 0) * Vec3{0, 1, 0}, {0, 1, 0});
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3{0, 1, 0}, {0, 0, 1});
    // The screen roll comes first, then the mirror.
    const float c = std::cos(20 * kDegToRad), s = std::sin(20 * kDegToRad);
    // The order shows in the sign of y. Rolling first gives (c, s, 0), which the mirror takes to
    // (-c, s, 0); mirroring first would give (-1, 0, 0) and then (-c, -s, 0).
    ExpectNear(Quat::Euler(0, 180, 20) * Vec3{1, 0, 0}, {-c, s, 0});
    EXPECT_NEAR(Quat::Euler(0, 0, 20).ScreenAngle(), 20, 1e-4f);
    // The angle comes back signed, as -135 and not as 225.
    EXPECT_NEAR(Quat::Euler(0, 0, -135).ScreenAngle(), -135, 1e-3f);
    ExpectNear(Quat::Euler(0, 0, 70).Inverse() * (Quat::Euler(0, 0, 70) * Vec3{1, 2, 3}), {1, 2, 3});
}

TEST(TransformTest, TranslateMovesAlongTheObjectsOwnAxes) {
    struct Case {
        const char* name;
        Quat rotation;
        Vec3 delta;
        Vec3 expected;
    };
    const Case cases[] = {
        {"unturned", Quat::Identity(), {1, 0, 0}, {1, 0, 0}},
        {"turned 90", Quat::Euler(0, 0, 90), {1, 0, 0}, {0, 1, 0}},
        {"turned 90, up", Quat::Euler(0, 0, 90), {0, 1, 0}, {-1, 0, 0}},
        {"mirrored", Quat::Euler(0, 180, 0), {1, 0, 0}, {-1, 0, 0}},
        {"turned 45", Quat::Euler(0, 0, 45), {2, 0, 0}, {std::sqrt(2.0f), std::sqrt(2.0f), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        ObjectRef object = world.CreateObject("Bullet");
        object->GetTransform().SetLocalRotation(c.rotation);
        object->GetTransform().Translate(c.delta);
        ExpectNear(object->GetTransform().Position(), c.expected);

        // The same under a turned, scaled parent: the move is in world units along the object's axes.
        ObjectRef parent = world.CreateObject("Hand");
        Apply(*parent, {{2, 2, 0}, Quat::Euler(0, 0, 90), {3, 3, 1}});
        ObjectRef child = world.CreateObject("Shot", parent.Get());
        child->GetTransform().SetLocalRotation(c.rotation);
        // The parent's own position and scale place the child away from the origin, so only the
        // difference between two readings shows the move.
        Vec3 before = child->GetTransform().Position();
        child->GetTransform().Translate(c.delta);
        Vec3 moved = child->GetTransform().Position() - before;
        // The parent's turn adds to the direction but its scale of 3 must not stretch the
        // distance. Unturned, a step of (1, 0, 0) moves the child by (0, 1, 0) in the world, which
        // means its local x grows by only 1/3.
        ExpectNear(moved, Quat::Euler(0, 0, 90) * c.expected);
    }
}

// Translate by a step of zeros, which standing objects skip, leaves the local
// position with the bits the whole sum gives: -0, infinities, NaN, and parent
// scales of 0, NaN and infinity included.
TEST(TransformTest, TranslateByZerosGivesTheSumsBits) {
    const float inf = INFINITY, nan = NAN;
    const Vec3 places[] = {{1.5f, -2, 0}, {0, 0, 0}, {-0.0f, 1, 0}, {1, 1, -0.0f}, {inf, 1, 0}, {nan, 0, 0}};
    // The last rotation holds a NaN, so turning even a zero step gives NaN. Skipping on the zero
    // delta alone would wrongly keep the old position.
    const Quat rotations[] = {Quat::Identity(), Quat::Euler(0, 0, 30), {0, 0, nan, 1}};
    // The sign of a zero step matters: -0 + 0 is +0, while -0 + -0 stays -0. A position holding -0
    // may therefore change under a step that looks like nothing.
    const Vec3 steps[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {0, -0.0f, 0}};
    const Vec3 parentScales[] = {{1, 1, 1}, {2, 0.5f, 1}, {0, 1, 1}, {1, nan, 1}, {inf, 1, 1}};
    // Compared as bits because == calls -0 and 0 equal and calls NaN unequal to itself, which
    // would hide the first difference and reject a correct NaN.
    auto bits = [](float f) { return detail::Bits(f); };
    auto expectBits = [&](Vec3 got, Vec3 expected) {
        EXPECT_EQ(bits(got.x), bits(expected.x)) << got.x << " vs " << expected.x;
        EXPECT_EQ(bits(got.y), bits(expected.y)) << got.y << " vs " << expected.y;
        EXPECT_EQ(bits(got.z), bits(expected.z)) << got.z << " vs " << expected.z;
    };
    World world;
    for (const Vec3& place : places) {
        for (const Quat& rotation : rotations) {
            for (const Vec3& delta : steps) {
                const Vec3 step = rotation * delta;
                // Fresh objects for each combination keep earlier positions and cached poses out
                // of the result.
                ObjectRef root = world.CreateObject("Standing");
                root->GetTransform().SetLocalRotation(rotation);
                root->GetTransform().SetLocalPosition(place);
                root->GetTransform().Translate(delta);
                expectBits(root->GetTransform().LocalPosition(), place + step);
                for (const Vec3& scale : parentScales) {
                    ObjectRef parent = world.CreateObject("Pool");
                    parent->GetTransform().SetLocalScale(scale);
                    ObjectRef child = world.CreateObject("Effect", parent.Get());
                    child->GetTransform().SetLocalRotation(rotation);
                    child->GetTransform().SetLocalPosition(place);
                    child->GetTransform().Translate(delta);
                    // The parents are unturned, so the world step only has to be divided by the
                    // parent's scale on each axis. An axis with scale 0 has no inverse and its
                    // local coordinate becomes 0, even where the place was 1.5. A NaN scale passes
                    // through the division, and an infinite one shrinks the step to a zero.
                    auto along = [](float from, float by, float s) { return s == 0 ? 0 : from + by / s; };
                    expectBits(child->GetTransform().LocalPosition(),
                               {along(place.x, step.x, scale.x), along(place.y, step.y, scale.y),
                                along(place.z, step.z, scale.z)});
                }
            }
        }
    }
}

// The identity shortcut of Rotate and Compose gives the product's very bits,
// also for zeros of either sign, infinities, NaN and the tiniest numbers.
TEST(TransformTest, RotateAndComposeGiveTheProductsBits) {
    const float inf = INFINITY, nan = NAN, tiny = 1e-45f;
    // These include near misses of the identity. {0, 0, 0, -1} turns no vector, yet multiplying a
    // quaternion by it flips the signs, so Compose cannot treat it as the identity. Zeros of
    // either sign in x, y and z can also change the sign of a zero result.
    const Quat rotations[] = {Quat::Identity(), Quat::Identity().Inverse(), {0, 0, 0, -1},
                              Quat::Euler(0, 0, 30), Quat::Euler(0, 180, 0), {0, 0, -0.0f, 1}};
    const Vec3 vectors[] = {{1.5f, -2, 0},    {0, 0, 0},  {-0.0f, 0, 0}, {0, -0.0f, -0.0f}, {inf, 1, 1},
                            {1, -inf, 0},     {nan, 0, 0}, {tiny, -tiny, 3}, {-7, 1e30f, -1e-30f}};
    auto bits = [](float f) { return detail::Bits(f); };
    for (const Quat& q : rotations) {
        for (const Vec3& v : vectors) {
            // The plain operator is the reference and Rotate the function under test; Compose is
            // held to the quaternion product in the same way below.
            const Vec3 expected = q * v, got = Rotate(q, v);
            EXPECT_EQ(bits(got.x), bits(expected.x)) << v.x << " " << v.y << " " << v.z;
            EXPECT_EQ(bits(got.y), bits(expected.y)) << v.x << " " << v.y << " " << v.z;
            EXPECT_EQ(bits(got.z), bits(expected.z)) << v.x << " " << v.y << " " << v.z;
            // An infinite w catches a shortcut that returns b unchecked: the full product
            // multiplies it by the identity's zero components, and infinity times zero is NaN.
            for (const float w : {1.0f, -0.0f, 0.5f, inf}) {
                const Quat b{v.x, v.y, v.z, w};
                const Quat product = q * b, composed = Compose(q, b);
                EXPECT_EQ(bits(composed.x), bits(product.x));
                EXPECT_EQ(bits(composed.y), bits(product.y));
                EXPECT_EQ(bits(composed.z), bits(product.z));
                EXPECT_EQ(bits(composed.w), bits(product.w));
            }
        }
    }
}

// At this size the view is 14 world units wide, so a pixel is 14 / 1920 units. The origin is at
// the centre of the screen and y is flipped: pixel row 0 is the top edge, at 540 * 14 / 1920 =
// 3.9375.
TEST(TransformTest, CameraMapsScreenPixelsToWorldAndBack) {
    Camera camera;
    const int w = 1920, h = 1080;
    ExpectNear(camera.ScreenToWorld({0, 540, 0}, w, h), {-7, 0, 0});
    ExpectNear(camera.ScreenToWorld({1920, 540, 0}, w, h), {7, 0, 0});
    ExpectNear(camera.ScreenToWorld({960, 0, 0}, w, h), {0, 7.0f * 1080 / 1920, 0});
    // The tolerance is wider because the result is in pixels: neighbouring floats near 300 are
    // already about 3e-5 apart, more than the default allows.
    ExpectNear(camera.WorldToScreen(camera.ScreenToWorld({300, 200, 0}, w, h), w, h), {300, 200, 0}, 1e-3f);
    // A screen without size gives the origin instead of dividing by zero.
    ExpectNear(camera.ScreenToWorld({10, 10, 0}, 0, 0), {});
}

} // namespace

namespace {

// The world pose is cached: a change anywhere above a transform is seen below
// it, and reads after a change give the values a walk up the parents gives.
TEST(TransformCacheTest, ChangesAboveAreSeenBelow) {
    struct Change {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; they reach the
        // objects only through the two arguments.
        void (*apply)(Object& grandparent, Object& parent);
    };
    const Change changes[] = {
        {"grandparent moved",
         [](Object& g, Object&) {
             g.GetTransform().SetLocalPosition({3, -1, 0});
         }},
        {"grandparent turned",
         [](Object& g, Object&) { g.GetTransform().SetLocalRotation(Quat::Euler(0, 0, 30)); }},
        {"grandparent scaled",
         [](Object& g, Object&) {
             g.GetTransform().SetLocalScale({2, 0.5f, 1});
         }},
        {"parent set in the world",
         [](Object&, Object& p) {
             p.GetTransform().SetPosition({-2, 4, 0});
         }},
        {"parent turned in the world",
         [](Object&, Object& p) { p.GetTransform().SetRotation(Quat::Euler(0, 180, 10)); }},
        {"parent translated",
         [](Object&, Object& p) {
             p.GetTransform().Translate({1.5f, 0.25f, 0});
         }},
        // The identity shortcuts keep flags with the rotations: turning back
        // to the identity, and rotations holding -0, must be seen below.
        {"parent turned back to the identity",
         [](Object&, Object& p) { p.GetTransform().SetLocalRotation(Quat::Identity()); }},
        {"parent unturned, grandparent turned",
         [](Object& g, Object& p) {
             // Both rotations change before anything is read, so the child's world turn must come
             // from the grandparent alone. A flag left from either older rotation would give a
             // wrong shortcut.
             p.GetTransform().SetLocalRotation(Quat::Identity());
             g.GetTransform().SetLocalRotation(Quat::Euler(0, 0, -60));
         }},
        {"parent's identity holding a -0",
         [](Object&, Object& p) { p.GetTransform().SetLocalRotation({0, -0.0f, 0, 1}); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        World world;
        ObjectRef g = world.CreateObject("G");
        ObjectRef p = world.CreateObject("P", g.Get());
        ObjectRef c = world.CreateObject("C", p.Get());
        g->GetTransform().SetLocalPosition({1, 2, 0});
        p->GetTransform().SetLocalRotation(Quat::Euler(0, 0, 45));
        p->GetTransform().SetLocalScale({1.5f, 1.5f, 1});
        c->GetTransform().SetLocalPosition({0.7f, -0.3f, 0});
        (void)c->GetTransform().Position(); // cached now, all the way up
        // Reading the child has to refresh its ancestors as well. These checks also make the
        // staleness found after the change mean something: it cannot be left over from the setup.
        EXPECT_FALSE(c->GetTransform().IsStale());
        EXPECT_FALSE(g->GetTransform().IsStale());

        change.apply(*g, *p);
        // Checked before any read, since a read would refresh the child and clear the mark.
        EXPECT_TRUE(c->GetTransform().IsStale());

        // What the cache gives equals the walk, to the bit.
        const Transform& pt = p->GetTransform();
        const Transform& gt = g->GetTransform();
        const Vec3 gPosition = gt.LocalPosition();
        const Quat gRotation = gt.LocalRotation();
        const Vec3 gScale = gt.LocalScale();
        // The grandparent is a root, so its local values serve as world values. Each level applies
        // scale, rotation and position in that order. The grouping matters too: the comparisons
        // below are exact, and float products grouped differently can differ in the last bits.
        const Vec3 pPosition = gPosition + gRotation * (gScale * pt.LocalPosition());
        const Quat pRotation = gRotation * pt.LocalRotation();
        const Vec3 pScale = gScale * pt.LocalScale();
        const Vec3 cLocal = c->GetTransform().LocalPosition();
        EXPECT_EQ(c->GetTransform().Position(), pPosition + pRotation * (pScale * cLocal));
        const Quat r = c->GetTransform().Rotation();
        const Quat expected = pRotation * c->GetTransform().LocalRotation();
        EXPECT_TRUE(r.x == expected.x && r.y == expected.y && r.z == expected.z && r.w == expected.w);
        EXPECT_EQ(c->GetTransform().LossyScale(), pScale * c->GetTransform().LocalScale());
        // The flag has to describe the rotation of the whole chain, not the child's own, which
        // stays unturned here while its ancestors turn.
        EXPECT_EQ(c->GetTransform().WorldUnturned(), detail::OffIdentity(expected) == 0);
        const Vec3 point{0.25f, -1, 0};
        EXPECT_EQ(c->GetTransform().TransformPoint(point),
                  c->GetTransform().Position() + expected * (pScale * c->GetTransform().LocalScale() * point));
        // The reads above must leave the child fresh; otherwise each read would walk the chain
        // again.
        EXPECT_FALSE(c->GetTransform().IsStale());
    }
}

TEST(TransformCacheTest, ReparentingMovesTheCacheToTheNewParent) {
    World world;
    ObjectRef left = world.CreateObject("Left");
    ObjectRef right = world.CreateObject("Right");
    left->GetTransform().SetPosition({-5, 0, 0});
    right->GetTransform().SetPosition({5, 0, 0});
    right->GetTransform().SetLocalScale({2, 2, 2});
    ObjectRef child = world.CreateObject("Child", left.Get());
    ObjectRef grandchild = world.CreateObject("Grandchild", child.Get());
    child->GetTransform().SetLocalPosition({1, 0, 0});
    grandchild->GetTransform().SetLocalPosition({0, 1, 0});
    ExpectNear(grandchild->GetTransform().Position(), {-4, 1, 0});

    // Kept in place: the world pose stays, the local one changes.
    child->SetParent(right.Get(), true);
    // The right parent is at x = 5 with scale 2, so the child's local x becomes (-4 - 5) / 2 =
    // -4.5 and its local scale 0.5. The grandchild's own local values are untouched, and it still
    // has to land on the same spot.
    ExpectNear(grandchild->GetTransform().Position(), {-4, 1, 0});
    right->GetTransform().SetPosition({6, 0, 0}); // and it now follows the new parent
    ExpectNear(grandchild->GetTransform().Position(), {-3, 1, 0});
    left->GetTransform().SetPosition({-50, 0, 0}); // and no longer the old one
    ExpectNear(grandchild->GetTransform().Position(), {-3, 1, 0});

    // Not kept: the local pose stays and is now read under the new parent.
    child->SetParent(left.Get(), false);
    // The child keeps x = -4.5 and scale 0.5 from its time under the right parent. The left one is
    // now at -50 with scale 1, so the grandchild is at -54.5 and its local y of 1 is halved.
    ExpectNear(grandchild->GetTransform().Position(), {-50 - 4.5f, 0.5f, 0});
    child->SetParent(nullptr, false);
    ExpectNear(grandchild->GetTransform().Position(), {-4.5f, 0.5f, 0});
}

// Marking stops at what is already stale, and a read refreshes only what it needs.
TEST(TransformCacheTest, AReadRefreshesOnlyItsOwnChain) {
    // Stopping early is sound only while nothing below a stale transform is fresh. A read keeps to
    // that by refreshing the ancestors along with the transform itself, and leaves siblings alone.
    World world;
    ObjectRef root = world.CreateObject("Root");
    ObjectRef a = world.CreateObject("A", root.Get());
    ObjectRef b = world.CreateObject("B", root.Get());
    (void)a->GetTransform().Position();
    (void)b->GetTransform().Position();
    root->GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(a->GetTransform().IsStale());
    EXPECT_TRUE(b->GetTransform().IsStale());
    ExpectNear(a->GetTransform().Position(), {1, 0, 0});
    EXPECT_FALSE(root->GetTransform().IsStale());
    // Reading a refreshed the root they share but not b, so b must still carry its own mark: a
    // fresh parent does not prove a fresh child.
    EXPECT_TRUE(b->GetTransform().IsStale());
    // Here the children differ, with a fresh and b stale. The mark must still reach a, although
    // there is nothing left to do at b; otherwise a would go on giving its cached x of 1.
    root->GetTransform().SetLocalPosition({2, 0, 0}); // b is stale already: still stale, still right
    ExpectNear(b->GetTransform().Position(), {2, 0, 0});
    ExpectNear(a->GetTransform().Position(), {2, 0, 0});
}

} // namespace
