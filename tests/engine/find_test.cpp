// Finding objects by name.
#include "engine/world.h"

#include <gtest/gtest.h>

namespace {

using engine::World;

TEST(FindTest, ActiveObjectsComeFirstAndInactiveOnesAreFoundOnlyWhenAskedFor) {
    World world;
    auto hidden = world.CreateObject("Panel");
    hidden->SetActive(false);
    auto parent = world.CreateObject("Root");
    auto child = world.CreateObject("Panel", parent.Get());
    parent->SetActive(false);

    EXPECT_EQ(world.Find("Panel"), nullptr);
    EXPECT_EQ(world.FindIncludingInactive("Panel"), hidden.Get());

    parent->SetActive(true); // the child is now active and wins over the inactive one
    EXPECT_EQ(world.Find("Panel"), child.Get());
    EXPECT_EQ(world.FindIncludingInactive("Panel"), child.Get());

    world.Destroy(child);
    world.Destroy(hidden);
    world.Step(1.0 / 60);
    EXPECT_EQ(world.FindIncludingInactive("Panel"), nullptr);
}

} // namespace
