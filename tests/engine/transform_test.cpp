// Transforms: world values through parent chains, reparenting, rotations, local moves.
#include "engine/input.h"
#include "engine/math.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace engine;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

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
        EXPECT_NEAR(std::remainder(child->GetTransform().Rotation().ScreenAngle() - c.expectedAngle, 360.0f),
                    0, 1e-3f);
        ExpectNear(parent->GetTransform().TransformPoint(c.childLocal), c.expected);

        // Setting the world position lands the child there.
        child->GetTransform().SetPosition({-3, 0.5f, 0});
        ExpectNear(child->GetTransform().Position(), {-3, 0.5f, 0});
    }
}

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

    object->SetParent(nullptr, true);
    EXPECT_EQ(object->Parent(), nullptr);
    EXPECT_EQ(parent->ChildCount(), 0u);
    ExpectNear(object->GetTransform().Position(), {3, 4, 0});
    EXPECT_NEAR(object->GetTransform().Rotation().ScreenAngle(), 30, 1e-3f);
    ExpectNear(object->GetTransform().LocalScale(), {1, 1, 1});

    // Without keeping the world pose the local values stay and the world ones follow the parent.
    object->SetParent(parent.Get(), false);
    ExpectNear(object->GetTransform().LocalPosition(), {3, 4, 0});
    ExpectNear(object->GetTransform().Position(), {1 - 8, 1 + 6, 0});
}

TEST(TransformTest, EulerTurnsZFirstAndYMirrorsX) {
    ExpectNear(Quat::Euler(0, 180, 0) * Vec3{1, 0, 0}, {-1, 0, 0});
    ExpectNear(Quat::Euler(0, 180, 0) * Vec3{0, 1, 0}, {0, 1, 0});
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3{0, 1, 0}, {0, 0, 1});
    // The screen roll comes first, then the mirror.
    const float c = std::cos(20 * kDegToRad), s = std::sin(20 * kDegToRad);
    ExpectNear(Quat::Euler(0, 180, 20) * Vec3{1, 0, 0}, {-c, s, 0});
    EXPECT_NEAR(Quat::Euler(0, 0, 20).ScreenAngle(), 20, 1e-4f);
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
        Vec3 before = child->GetTransform().Position();
        child->GetTransform().Translate(c.delta);
        Vec3 moved = child->GetTransform().Position() - before;
        ExpectNear(moved, Quat::Euler(0, 0, 90) * c.expected);
    }
}

TEST(TransformTest, CameraMapsScreenPixelsToWorldAndBack) {
    Camera camera;
    const int w = 1920, h = 1080;
    ExpectNear(camera.ScreenToWorld({0, 540, 0}, w, h), {-7, 0, 0});
    ExpectNear(camera.ScreenToWorld({1920, 540, 0}, w, h), {7, 0, 0});
    ExpectNear(camera.ScreenToWorld({960, 0, 0}, w, h), {0, 7.0f * 1080 / 1920, 0});
    ExpectNear(camera.WorldToScreen(camera.ScreenToWorld({300, 200, 0}, w, h), w, h), {300, 200, 0}, 1e-3f);
    ExpectNear(camera.ScreenToWorld({10, 10, 0}, 0, 0), {});
}

} // namespace
