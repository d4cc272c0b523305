// Scene loads: deferred, destroy everything not kept, build and start the new scene.
#include "engine/world.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::AddProbe;
using enginetest::CountFrames;
using enginetest::EventLog;
using enginetest::Host;
using enginetest::kStep;
using enginetest::Probe;
using enginetest::StepFrames;

// Drives scene changes through a real World and checks what happens around them and in which
// order. The fixture registers a two-object Menu and a one-object Battle whose probes write
// lifecycle entries to a shared log, and a hook records the name of each scene that loads.
// LoadScene only files a request and the swap happens inside the following Step, so the tests
// request, step and then look at names, handles, routines and log entries.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A builder is stored here and runs when a load of its name takes place, so loading the
        // same name again makes new objects.
        world.RegisterScene("Menu", [this](World& w) {
            ObjectRef menu = w.CreateObject("MenuRoot");
            AddProbe(*menu, log);
            ObjectRef button = w.CreateObject("Button", menu.Get());
            AddProbe(*button, log);
        });
        world.RegisterScene("Battle", [this](World& w) {
            ObjectRef arena = w.CreateObject("Arena");
            AddProbe(*arena, log);
        });
        world.Hooks().sceneLoaded = [this](const std::string& name) { loaded.push_back(name); };
    }

    // The log and the name list are declared before the World, so they are destroyed after it; the
    // builders and the hook stored in the World reach them through this.
    EventLog log;
    std::vector<std::string> loaded;
    World world;
};

TEST_F(SceneTest, LoadTakesPlaceAtTheEndOfTheFrame) {
    world.LoadScene("Menu");
    world.Step(kStep);
    ASSERT_EQ(world.ActiveSceneName(), "Menu");
    ObjectRef menu = world.Find("MenuRoot")->Handle();
    // Start comes one frame after the build, as the Arena checks below show. Running that frame
    // before clearing the log leaves MenuRoot's Update as the first entry of the frame under test.
    world.Step(kStep);
    log.Clear();

    world.LoadScene("Battle");
    EXPECT_TRUE(world.IsSceneLoadPending());
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_TRUE(menu);
    world.Step(kStep);
    EXPECT_EQ(log.IndexOf("MenuRoot:Update"), 0) << "the old scene runs its last frame";
    EXPECT_GT(log.IndexOf("MenuRoot:OnDestroy"), 0);
    EXPECT_LT(log.IndexOf("Button:OnDestroy"), log.IndexOf("Arena:Awake"));
    EXPECT_FALSE(world.IsSceneLoadPending());
    EXPECT_EQ(world.ActiveSceneName(), "Battle");
    EXPECT_FALSE(menu);
    EXPECT_EQ(world.Find("Button"), nullptr);
    EXPECT_NE(world.Find("Arena"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu", "Battle"}));
    // The new scene is built and awake within the loading frame, but its Start waits for the next
    // one.
    EXPECT_FALSE(log.Has("Arena:Start"));
    world.Step(kStep);
    EXPECT_TRUE(log.Has("Arena:Start"));
    EXPECT_EQ(log.Count("Arena:Update"), 1);
}

TEST_F(SceneTest, SurvivorKeepsItsRoutinesAndOthersLoseTheirs) {
    world.LoadScene("Menu");
    world.Step(kStep);
    ObjectRef keeper = world.CreateObject("Keeper");
    keeper->KeepAcrossScenes();
    // The child is not marked itself; it survives because its parent does.
    ObjectRef keptChild = world.CreateObject("KeptChild", keeper.Get());
    AddProbe(*keeper, log);
    int keeperFrames = 0, childFrames = 0, menuFrames = 0;
    keeper->GetComponent<Probe>()->StartRoutine(CountFrames(&keeperFrames));
    keptChild->AddComponent<Host>()->StartRoutine(CountFrames(&childFrames));
    world.Find("Button")->GetComponent<Probe>()->StartRoutine(CountFrames(&menuFrames));
    world.Step(kStep);
    // One routine each on the keeper, its child and the Menu button; the load then takes away only
    // the button's.
    ASSERT_EQ(world.RoutineCount(), 3u);

    world.LoadScene("Battle");
    world.Step(kStep);
    EXPECT_EQ(world.RoutineCount(), 2u);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(keptChild);
    EXPECT_TRUE(log.Has("Keeper:SceneLoaded"));
    EXPECT_FALSE(log.Has("Keeper:OnDestroy"));
    StepFrames(world, 3);
    // The routines count one per Step: the frame before the load, the load's own frame and three
    // more make 5. The button's routine still runs in the load's frame, because the swap comes at
    // the end, so it stops at 2.
    EXPECT_EQ(keeperFrames, 5);
    EXPECT_EQ(childFrames, 5);
    EXPECT_EQ(menuFrames, 2);
}

// A routine asks for the load and goes on; it ends when its object goes with the old scene.
TEST_F(SceneTest, LoadRequestedByARunningRoutine) {
    world.LoadScene("Menu");
    world.Step(kStep);
    std::vector<std::string> steps;
    // The pointers are parameters, not captures: a coroutine copies its parameters into its own
    // frame, while captures stay behind in the lambda object.
    auto loader = [](World* w, std::vector<std::string>* out) -> Routine {
        co_await NextFrame();
        w->LoadScene("Battle");
        out->push_back("requested");
        co_await NextFrame();
        out->push_back("after the load");
    };
    world.Find("MenuRoot")->GetComponent<Probe>()->StartRoutine(loader(&world, &steps));
    // Four frames would be enough to reach the second push, so its absence shows that the routine
    // was ended and not just late.
    StepFrames(world, 4);
    EXPECT_EQ(steps, std::vector<std::string>{"requested"});
    EXPECT_EQ(world.ActiveSceneName(), "Battle");
    EXPECT_EQ(world.RoutineCount(), 0u);
}

// Objects created while the old scene goes (an effect spawned by OnDestroy) go with it.
class SpawnOnDestroy : public Component {
public:
    BOSSFALL_COMPONENT(SpawnOnDestroy)
    ObjectRef survivorToDestroy;
    void OnDestroy() override {
        for (int i = 0; i < 4; ++i) {
            GetWorld().CreateObject("Leftover")->AddComponent<Host>();
        }
        // The target is a kept object, so the unload would pass it by without this request.
        GetWorld().Destroy(survivorToDestroy);
    }
};

TEST_F(SceneTest, NothingOfTheOldSceneSurvivesItsOwnUnload) {
    world.LoadScene("Menu");
    world.Step(kStep);
    ObjectRef keeper = world.CreateObject("Keeper");
    keeper->KeepAcrossScenes();
    AddProbe(*keeper, log);
    // Fill some slots and free them, so the leftovers land in low slots.
    for (int i = 0; i < 8; ++i) {
        world.Destroy(world.CreateObject("Filler"));
    }
    // Gives the destroys a frame to go through, so the slots are free before the load is
    // requested.
    world.Step(kStep);
    world.Find("Button")->AddComponent<SpawnOnDestroy>()->survivorToDestroy = keeper;

    world.LoadScene("Battle");
    world.Step(kStep);
    EXPECT_EQ(world.Find("Leftover"), nullptr);
    EXPECT_FALSE(keeper) << "a destroy asked for during the unload still takes place";
    EXPECT_EQ(log.Count("Keeper:OnDestroy"), 1);
    EXPECT_EQ(world.ObjectCount(), 1u); // the arena
}

TEST_F(SceneTest, UnknownSceneNameLeavesTheCurrentScene) {
    world.LoadScene("Menu");
    world.Step(kStep);
    world.LoadScene("Nowhere");
    world.Step(kStep);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_NE(world.Find("MenuRoot"), nullptr);
    // The hook stays silent for a name without a builder, so the list still holds just the first
    // load.
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
}

TEST_F(SceneTest, ReloadingTheSameSceneBuildsAFreshCopy) {
    world.LoadScene("Menu");
    world.Step(kStep);
    ObjectRef first = world.Find("MenuRoot")->Handle();
    world.LoadScene("Menu");
    world.Step(kStep);
    ASSERT_NE(world.Find("MenuRoot"), nullptr);
    EXPECT_FALSE(first);
    // The log is not cleared between the loads, so it holds one Awake from each build.
    EXPECT_EQ(log.Count("MenuRoot:Awake"), 2);
    EXPECT_EQ(world.ObjectCount(), 2u);
}

} // namespace
