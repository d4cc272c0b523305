/*
 * Steps a new world once and checks an object reference stays valid.
 */
#include "engine/world.h"
#include <gtest/gtest.h>
using namespace engine;
TEST(WorldSmoke, Builds) { World w; auto o = w.CreateObject("a"); w.Step(1.0/60); EXPECT_TRUE(o); }
