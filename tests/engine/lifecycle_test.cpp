// The lifecycle of components (awake, enable, start, update, disable) and the frame order.
#include "engine/main_thread.h"
#include "engine/world.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::AddProbe;
using enginetest::EventLog;
using enginetest::kStep;
using enginetest::Probe;
using enginetest::StepFrames;

// Every "<name>:Awake" comes before the first "<any>:Start".
void ExpectAllAwakesBeforeAnyStart(const EventLog& log) {
    // Both start at -1, meaning not seen. The loop keeps overwriting lastAwake but sets firstStart
    // once, so the last awake is compared with the first start.
    int lastAwake = -1, firstStart = -1;
    for (size_t i = 0; i < log.events.size(); ++i) {
        const std::string& e = log.events[i];
        // Both suffixes are six characters long. The size check comes first because e.size() - 6
        // is unsigned and would wrap around for a shorter string.
        if (e.size() > 6 && e.compare(e.size() - 6, 6, ":Awake") == 0) {
            lastAwake = static_cast<int>(i);
        }
        if (firstStart < 0 && e.size() > 6 && e.compare(e.size() - 6, 6, ":Start") == 0) {
            firstStart = static_cast<int>(i);
        }
    }
    // A log without any start would leave firstStart at -1 and make the comparison below
    // meaningless, so the helper returns here. ASSERT leaves only this helper; the calling test
    // carries on.
    ASSERT_GE(firstStart, 0);
    EXPECT_LT(lastAwake, firstStart);
}

// Notes in its awake step whether another object of the scene can already be found.
class Finder : public Component {
public:
    BOSSFALL_COMPONENT(Finder)
    std::string target;
    bool found = false;
    // Find sees active objects only, and the result is taken once, at the moment of waking.
    // Setting target later has no effect on found.
    void Awake() override { found = GetWorld().Find(target) != nullptr; }
};

// The scene is built inside the first Step, after that frame's start phase. Awake and OnEnable are
// therefore logged by the end of that step, while the start steps stay pending until the second
// one.
TEST(LifecycleTest, SceneLoadWakesEveryComponentBeforeAnyStart) {
    EventLog log; // outlives the world: OnDestroy writes into it
    World world;
    Finder* finder = nullptr;
    world.RegisterScene("Level", [&](World& w) {
        ObjectRef a = w.CreateObject("A");
        AddProbe(*a, log);
        finder = a->AddComponent<Finder>();
        // Setting the target after AddComponent is early enough only because waking waits for the
        // whole build. C does not exist yet at this point, so found can become true only if awake
        // runs after the builder has returned.
        finder->target = "C";
        ObjectRef b = w.CreateObject("B", a.Get());
        AddProbe(*b, log);
        AddProbe(*b, log);
        ObjectRef c = w.CreateObject("C");
        AddProbe(*c, log);
        EXPECT_TRUE(log.events.empty()) << "no awake step while the scene is being built";
    });
    world.LoadScene("Level");
    world.Step(kStep);
    // One probe on A, two on B and one on C make 4. Two probes on the same object write identical
    // entries, so they can only be told apart by count.
    EXPECT_EQ(log.Count("A:Awake") + log.Count("B:Awake") + log.Count("C:Awake"), 4);
    EXPECT_EQ(log.Count("B:OnEnable"), 2);
    EXPECT_TRUE(world.StartStepsPending());
    EXPECT_TRUE(finder->found) << "awake sees every object of the scene";
    world.Step(kStep);
    EXPECT_EQ(log.Count("A:Start") + log.Count("B:Start") + log.Count("C:Start"), 4);
    ExpectAllAwakesBeforeAnyStart(log);
    // IndexOf gives -1 for a missing event, which would pass as less than. The count of 4 above
    // already shows that C:Start was logged, since it needs C's only probe.
    EXPECT_LT(log.IndexOf("C:Start"), log.IndexOf("A:Update"));
    EXPECT_FALSE(world.StartStepsPending());
}

// The builder configures the probes, then Instantiate wakes the finished tree before it returns.
// Start and Update are left to the next Step.
TEST(LifecycleTest, InstantiateWakesInsideTheCallAfterTheBuilderAndStartsBeforeTheFirstUpdate) {
    EventLog log; // outlives the world: OnDestroy writes into it
    World world;
    Template recipe("Copy", [&](Object& root) {
        Probe* p = AddProbe(root, log);
        p->value = 7; // configured after AddComponent: awake must see it
        ObjectRef child = root.GetWorld().CreateObject("CopyChild", &root);
        AddProbe(*child, log, 3);
    });
    ObjectRef copy = world.Instantiate(recipe, {1, 2, 0}, Quat::Identity());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name(), "Copy");
    EXPECT_EQ(copy->GetComponent<Probe>()->valueSeenInAwake, 7);
    EXPECT_EQ(copy->Child(0)->GetComponent<Probe>()->valueSeenInAwake, 3);
    // The parent comes before its child, and each object is enabled right after its own awake
    // instead of after all awakes. The exact list also shows that no start ran inside the call.
    EXPECT_EQ(log.events, (std::vector<std::string>{"Copy:Awake", "Copy:OnEnable", "CopyChild:Awake",
                                                    "CopyChild:OnEnable"}));
    world.Step(kStep);
    // The four entries above fill positions 0 to 3, so position 4 means the root's start is the
    // very next thing logged.
    EXPECT_EQ(log.IndexOf("Copy:Start"), 4);
    EXPECT_LT(log.IndexOf("CopyChild:Start"), log.IndexOf("Copy:Update"));
    EXPECT_EQ(copy->GetComponent<Probe>()->updates, 1);
}

// An object instantiated by a start step starts and updates in the same frame; one
// instantiated by an update waits for the next frame's start phase.
TEST(LifecycleTest, InstantiatedDuringTheFrameStartsBeforeItsFirstUpdate) {
    // Spawns a single copy, either from Start or from the first Update. The recipe is held by
    // pointer, so the template must live as long as the spawner may still use it.
    class Spawner : public Component {
    public:
        BOSSFALL_COMPONENT(Spawner)
        const Template* recipe = nullptr;
        bool inStart = false;
        ObjectRef spawned;
        void Start() override {
            if (inStart) {
                spawned = GetWorld().Instantiate(*recipe, {}, Quat::Identity());
            }
        }
        void Update() override {
            // The handle is false until something has been spawned. Without that check every
            // further Update would add another copy, and the count of one start below would fail.
            if (!inStart && !spawned) {
                spawned = GetWorld().Instantiate(*recipe, {}, Quat::Identity());
            }
        }
    };
    for (bool inStart : {true, false}) {
        SCOPED_TRACE(inStart ? "from Start" : "from Update");
        EventLog log;
        World world;
        Template recipe("Spawned", [&](Object& root) { AddProbe(root, log); });
        auto* spawner = world.CreateObject("Spawner")->AddComponent<Spawner>();
        // The spawner is live, so its awake step has already run inside AddComponent. Its Start
        // waits for Step, which leaves time to set these fields.
        spawner->recipe = &recipe;
        spawner->inStart = inStart;
        world.Step(kStep);
        ASSERT_TRUE(spawner->spawned);
        // Spawned from Start, the copy still catches this frame's update phase and has 1 update.
        // Spawned from Update, it has 0 until the next Step.
        EXPECT_EQ(spawner->spawned->GetComponent<Probe>()->updates, inStart ? 1 : 0);
        world.Step(kStep);
        EXPECT_EQ(log.Count("Spawned:Start"), 1);
        EXPECT_LT(log.IndexOf("Spawned:Start"), log.IndexOf("Spawned:Update"));
    }
}

TEST(LifecycleTest, ObjectCreatedInactiveWakesWhenActivated) {
    EventLog log; // outlives the world: OnDestroy writes into it
    World world;
    Template recipe("Pooled", [&](Object& root) {
        AddProbe(root, log);
        // Switching the root off inside the builder means it is already inactive when Instantiate
        // would wake it, so nothing is logged until SetActive(true).
        root.SetActive(false);
    });
    ObjectRef copy = world.Instantiate(recipe, {}, Quat::Identity());
    ObjectRef loose = world.CreateObject("Loose");
    // This has to come before AddProbe: on an active object, AddComponent would run Awake at once
    // and the log would not stay empty.
    loose->SetActive(false);
    AddProbe(*loose, log);
    StepFrames(world, 3);
    EXPECT_TRUE(log.events.empty());

    copy->SetActive(true);
    loose->SetActive(true);
    // Read before any Step, so both events must have run inside SetActive itself, in the order of
    // the two calls.
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"Pooled:Awake", "Pooled:OnEnable", "Loose:Awake", "Loose:OnEnable"}));
    world.Step(kStep);
    EXPECT_EQ(log.Count("Pooled:Start"), 1);
    EXPECT_EQ(log.Count("Loose:Update"), 1);
}

TEST(LifecycleTest, ActivationChangesCallOnEnableAndOnDisable) {
    EventLog log; // outlives the world: OnDestroy writes into it
    World world;
    ObjectRef parent = world.CreateObject("P");
    AddProbe(*parent, log);
    ObjectRef child = world.CreateObject("C", parent.Get());
    AddProbe(*child, log);
    ObjectRef off = world.CreateObject("Off", parent.Get());
    AddProbe(*off, log);
    // Off has already been awake and is now inactive by its own flag, not through its parent.
    // Switching the parent off and on must therefore give it neither OnDisable nor OnEnable.
    off->SetActive(false);
    world.Step(kStep);
    log.Clear();

    parent->SetActive(false);
    // The parent hears it before the child. Off is missing because it was inactive already, so
    // nothing changed for it.
    EXPECT_EQ(log.events, (std::vector<std::string>{"P:OnDisable", "C:OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    StepFrames(world, 2);
    EXPECT_EQ(log.events.size(), 2u) << "no update while inactive";
    log.Clear();

    parent->SetActive(true);
    EXPECT_EQ(log.events, (std::vector<std::string>{"P:OnEnable", "C:OnEnable"}));
    world.Step(kStep);
    EXPECT_EQ(log.Count("P:Start"), 0) << "start runs once";
    EXPECT_EQ(log.Count("P:Awake"), 0);
    EXPECT_EQ(log.Count("P:Update"), 1);
    EXPECT_FALSE(log.Has("Off:OnEnable"));
}

TEST(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    EventLog log, lateLog; // outlive the world: OnDestroy writes into them
    World world;
    ObjectRef object = world.CreateObject("O");
    Probe* running = AddProbe(*object, log);
    world.Step(kStep);
    running->SetEnabled(false);
    EXPECT_TRUE(log.Has("O:OnDisable"));
    StepFrames(world, 3);
    // The one update comes from the Step before SetEnabled(false); the three frames since then
    // added none.
    EXPECT_EQ(running->updates, 1);
    running->SetEnabled(true);
    world.Step(kStep);
    EXPECT_EQ(running->updates, 2);

    // Disabled before its first frame: awake runs, start waits until it is enabled.
    Template recipe("Late", [&](Object& root) { AddProbe(root, lateLog)->SetEnabled(false); });
    ObjectRef late = world.Instantiate(recipe, {}, Quat::Identity());
    StepFrames(world, 2);
    // A disabled component on an active object still wakes, but gets neither OnEnable nor Start.
    EXPECT_EQ(lateLog.events, std::vector<std::string>{"Late:Awake"});
    late->GetComponent<Probe>()->SetEnabled(true);
    world.Step(kStep);
    // OnEnable comes from SetEnabled; Start and the first Update both follow in the single Step
    // after it.
    EXPECT_EQ(lateLog.events,
              (std::vector<std::string>{"Late:Awake", "Late:OnEnable", "Late:Start", "Late:Update"}));
}

// A component that adds another in its awake step (a dependency it needs).
class Adder : public Component {
public:
    BOSSFALL_COMPONENT(Adder)
    explicit Adder(EventLog* eventLog) : log(eventLog) {}
    EventLog* log;
    // Adds to the component list of its own object while one of that list's members is still in
    // its awake step. The log pointer is dereferenced here, so it must not be null.
    void Awake() override {
        for (int i = 0; i < 8; ++i) { // enough to move the component list
            AddProbe(GetObject(), *log, i);
        }
    }
};

// Takes the same component through the four ways an object can wake. Each case gets its own log
// and world, so the counts do not add up across cases.
TEST(LifecycleTest, ComponentAddedDuringAwakeIsWokenAndStarted) {
    enum class How { AddComponent, Instantiate, SceneLoad, Activation };
    const std::pair<How, const char*> cases[] = {{How::AddComponent, "AddComponent on a live object"},
                                                 {How::Instantiate, "Instantiate"},
                                                 {How::SceneLoad, "scene load"},
                                                 {How::Activation, "first activation"}};
    for (const auto& [how, name] : cases) {
        SCOPED_TRACE(name);
        EventLog log;
        World world;
        Template recipe("Host", [&](Object& root) { root.AddComponent<Adder>(&log); });
        world.RegisterScene("S", [&](World& w) { (void)w.Instantiate(recipe, {}, Quat::Identity()); });
        switch (how) {
        case How::AddComponent: {
            world.CreateObject("Host")->AddComponent<Adder>(&log); // awake runs inside AddComponent
            break;
        }
        case How::Instantiate:
            (void)world.Instantiate(recipe, {}, Quat::Identity());
            break;
        case How::SceneLoad:
            world.LoadScene("S");
            // This Step only builds and wakes the scene, at the end of its frame. The shared Step
            // after the switch then gives the first start and update, as in the other cases.
            world.Step(kStep);
            break;
        case How::Activation: {
            ObjectRef o = world.CreateObject("Host");
            o->SetActive(false);
            o->AddComponent<Adder>(&log);
            o->SetActive(true);
            break;
        }
        }
        world.Step(kStep);
        // Adder logs nothing itself, so the 8 entries are its probes. An exact count catches a
        // probe woken twice as well as one that was missed.
        EXPECT_EQ(log.Count("Host:Awake"), 8);
        EXPECT_EQ(log.Count("Host:Start"), 8);
        EXPECT_EQ(log.Count("Host:Update"), 8);
    }
}

// A scene builder that changes a survivor (shows its panel for the new scene, gives it
// a component): what was awake is enabled, what never was wakes with the scene.
TEST(LifecycleTest, SurvivorChangedDuringASceneBuildEnablesAndWakes) {
    EventLog log; // outlives the world: OnDestroy writes into it
    World world;
    ObjectRef keeper = world.CreateObject("Keeper");
    // Panel and Fresh are not marked themselves; they survive the scene change as children of
    // Keeper.
    keeper->KeepAcrossScenes();
    ObjectRef panel = world.CreateObject("Panel", keeper.Get());
    AddProbe(*panel, log);
    ObjectRef fresh = world.CreateObject("Fresh", keeper.Get());
    fresh->SetActive(false);
    AddProbe(*fresh, log);
    world.Step(kStep);
    // Panel has been awake and started by now, while Fresh has never woken. Clearing the log next
    // drops those early events, so the checks below see only what the scene change causes.
    panel->SetActive(false);
    log.Clear();

    world.RegisterScene("Next", [&](World&) {
        panel->SetActive(true);
        fresh->SetActive(true);
        // Outside a scene build, this call on a live object would run Awake at once.
        AddProbe(*keeper, log);
        EXPECT_FALSE(log.Has("Keeper:Awake")) << "not while the scene is being built";
    });
    world.LoadScene("Next");
    world.Step(kStep);
    EXPECT_TRUE(log.Has("Panel:OnEnable"));
    EXPECT_TRUE(log.Has("Fresh:Awake"));
    EXPECT_TRUE(log.Has("Fresh:OnEnable"));
    EXPECT_TRUE(log.Has("Keeper:Awake"));
    world.Step(kStep);
    EXPECT_TRUE(log.Has("Fresh:Start"));
    EXPECT_TRUE(log.Has("Keeper:Start"));
    // Panel was still inactive during the update phase of the step that built the scene, so only
    // the second Step counts.
    EXPECT_EQ(log.Count("Panel:Update"), 1);
}

// A template builder that instantiates another template as a separate object.
TEST(LifecycleTest, TemplateBuilderInstantiatingAnotherTemplateWakesBoth) {
    EventLog log; // outlives the world: OnDestroy writes into it
    World world;
    Template inner("Inner", [&](Object& root) { AddProbe(root, log); });
    Template outer("Outer", [&](Object& root) {
        AddProbe(root, log);
        (void)root.GetWorld().Instantiate(inner, {}, Quat::Identity());        // its own root
        (void)root.GetWorld().Instantiate(inner, {}, Quat::Identity(), &root); // a child
    });
    (void)world.Instantiate(outer, {}, Quat::Identity());
    EXPECT_EQ(log.Count("Outer:Awake"), 1);
    // One copy stands on its own and one is a child of the outer root. Exactly 2 means that
    // neither was skipped and that the nested child was not woken a second time with the outer
    // tree.
    EXPECT_EQ(log.Count("Inner:Awake"), 2);
    world.Step(kStep);
    EXPECT_EQ(log.Count("Inner:Update"), 2);
}

// Awake steps that build children under their own object, and OnDisable steps that
// move a sibling away, while the world walks the children.
class Nester : public Component {
public:
    BOSSFALL_COMPONENT(Nester)
    explicit Nester(EventLog* eventLog, int levels) : log(eventLog), depth(levels) {}
    EventLog* log;
    int depth;
    Object* moveOnDisable = nullptr;
    Object* moveTo = nullptr;
    void Awake() override {
        // The depth test ends the recursion: a Nester with depth 0 creates nothing. With depth 2
        // the root makes 6 children of depth 1, and each of those makes 6 of depth 0, giving 6 +
        // 36 objects named Nested.
        for (int i = 0; depth > 0 && i < 6; ++i) {
            ObjectRef child = GetWorld().CreateObject("Nested", &GetObject());
            child->AddComponent<Nester>(log, depth - 1);
            AddProbe(*child, *log);
        }
    }
    void OnDisable() override {
        if (moveOnDisable) {
            moveOnDisable->SetParent(moveTo);
        }
    }
};

TEST(LifecycleTest, HandlersThatChangeTheChildrenWhileTheyAreWalked) {
    EventLog log;
    World world;
    Template recipe("Nest", [&](Object& root) { root.AddComponent<Nester>(&log, 2); });
    ObjectRef nest = world.Instantiate(recipe, {}, Quat::Identity());
    // Only the probes write to the log, one on each nested object, so the count equals the number
    // of objects. The root has a Nester but no probe.
    EXPECT_EQ(log.Count("Nested:Awake"), 6 + 36);
    world.Step(kStep);
    EXPECT_EQ(log.Count("Nested:Update"), 6 + 36);

    ObjectRef elsewhere = world.CreateObject("Elsewhere");
    auto* first = nest->Child(0)->GetComponent<Nester>();
    first->moveOnDisable = nest->Child(1);
    first->moveTo = elsewhere.Get();
    // Child 0 hears OnDisable first and moves child 1 under Elsewhere while the children of nest
    // are being switched off. That leaves 6 - 1 = 5 here and 1 there.
    nest->SetActive(false);
    EXPECT_EQ(nest->ChildCount(), 5u);
    EXPECT_EQ(elsewhere->ChildCount(), 1u);
    EXPECT_TRUE(elsewhere->Child(0)->ActiveInHierarchy()) << "moved out before its turn came";
    world.Destroy(nest);
    world.Step(kStep);
    // The handle turns false once the object is gone, which happens during the Step and not in
    // Destroy.
    EXPECT_FALSE(nest);
    // The moved child kept its own six children, so destroying nest did not reach the subtree that
    // had left it.
    EXPECT_EQ(elsewhere->Child(0)->ChildCount(), 6u);
}

// --- Frame order ----------------------------------------------------------------------

class OrderRecorder : public Component {
public:
    BOSSFALL_COMPONENT(OrderRecorder)
    std::vector<std::string>* log = nullptr;
    bool logDestroy = false;
    bool updated = false;
    void Start() override { log->push_back("start"); }
    void Update() override {
        // Only the first update is logged, which keeps a recorder to one entry however many frames
        // run.
        if (!updated) {
            updated = true;
            log->push_back("update");
        }
    }
    void OnTriggerEnter2D(Object&) override { log->push_back("contact"); }
    void OnDestroy() override {
        if (logDestroy) {
            log->push_back("destroy");
        }
    }
};

class RecordingPrefs : public PrefsStore {
public:
    std::vector<std::string>* log = nullptr;

protected:
    // Stands in for writing to storage: it notes when the save happens and reports success.
    bool Persist(const engine::PrefMap&) override {
        log->push_back("prefs");
        return true;
    }
};

// The routine holds only the pointer while it is suspended, so the vector must outlive it.
Routine LogNextFrame(std::vector<std::string>* log) {
    co_await NextFrame();
    log->push_back("routine");
}

// Everything is prepared so that one Step passes through each phase once. The tween lasts 0.001 s,
// less than the 1/60 s step, so it ends within that frame. A and B both stay where they were
// created, so their colliders touch at once; only A has a recorder, so one contact is logged.
TEST(LifecycleTest, FrameRunsItsStepsInTheDocumentedOrder) {
    std::vector<std::string> log;
    RecordingPrefs prefs;
    prefs.log = &log;
    World world;
    world.SetPrefs(&prefs);

    ObjectRef a = world.CreateObject("A");
    a->AddComponent<OrderRecorder>()->log = &log;
    a->AddComponent<Collider2D>();
    ObjectRef b = world.CreateObject("B");
    b->AddComponent<Collider2D>();
    a->GetComponent<OrderRecorder>()->StartRoutine(LogNextFrame(&log));
    (void)world.Tweens().Move(a, {0, 0, 0}, 0.001f, Ease::Linear, Clock::Game,
                              [&] { log.push_back("tween"); });
    ObjectRef doomed = world.CreateObject("Doomed");
    auto* doomedRecorder = doomed->AddComponent<OrderRecorder>();
    doomedRecorder->log = &log;
    // Only Doomed reports its end, so the destroy entry can come from no other recorder.
    doomedRecorder->logDestroy = true;
    doomed->SetActive(false); // no start or update of its own
    world.Destroy(doomed);
    world.RegisterScene("Next", [&](World& w) {
        log.push_back("scene");
        // Gives the store a change to save. As it is made while the scene is built, the save has
        // to come later in the same frame to include it.
        w.Prefs().SetInt("written", 1);
    });
    world.Hooks().sceneLoaded = [&](const std::string& name) { log.push_back("loaded " + name); };
    world.LoadScene("Next");
    // Still in time after LoadScene, because the scene changes inside Step. A and B are kept so
    // that they are not removed along with the old scene.
    a->KeepAcrossScenes();
    b->KeepAcrossScenes();
    MainThreadQueue::Post([&] { log.push_back("queued"); });

    world.Step(kStep);
    // The whole list is compared, so an extra entry or a phase that runs twice fails just as a
    // wrong order does.
    EXPECT_EQ(log, (std::vector<std::string>{"queued", "start", "update", "routine", "tween", "contact",
                                             "destroy", "scene", "loaded Next", "prefs"}));
}

// Hears when the player leaves the game and comes back.
class PauseListener : public Component {
public:
    BOSSFALL_COMPONENT(PauseListener)
    std::vector<std::string>* log = nullptr;
    void OnApplicationPause(bool paused) override {
        log->push_back(GetObject().Name() + (paused ? ":away" : ":back"));
    }
};

TEST(LifecycleTest, LeavingAndComingBackIsHeardByActiveEnabledComponentsOncePerChange) {
    World world;
    std::vector<std::string> log;
    for (const char* name : {"A", "Inactive", "Disabled", "B"}) {
        ObjectRef o = world.CreateObject(name);
        o->AddComponent<PauseListener>()->log = &log;
    }
    // Find returns active objects only. It works here because the object is still active when it
    // is looked up.
    world.Find("Inactive")->SetActive(false);
    world.Find("Disabled")->GetComponent<PauseListener>()->SetEnabled(false);
    world.Step(kStep);

    // A new world counts as not paused, so this call must stay silent, as must the repeated true
    // below.
    world.SetApplicationPaused(false); // no change
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(true);
    EXPECT_TRUE(world.ApplicationPaused());
    world.SetApplicationPaused(false);
    // Two real changes and two listeners that are both active and enabled give four entries, with
    // A before B in the order of creation each time.
    EXPECT_EQ(log, (std::vector<std::string>{"A:away", "B:away", "A:back", "B:back"}));
}

} // namespace
