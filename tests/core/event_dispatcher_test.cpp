/*
 * Checks how events travel from a post to the registered callbacks: order, identity, changes made
 * during a post, payload types and the lifetime of owners and of the dispatcher itself. Most tests
 * register callbacks that write to a shared log, post an event and compare the log, which works
 * without waiting because a post runs its callbacks before it returns. The dispatcher is a
 * singleton that comes into being on first use, so tests about its absence ask HasInstance before
 * anything else touches it. The later tests let the world step, because destruction and scene
 * changes take effect only there.
 */
#include "core/event_dispatcher.h"

#include "engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Observer::EventCallback;
using Observer::EventDispatcher;
using Observer::EventDispatcherExtension;
using Observer::EventID;
using Observer::EventPayload;

constexpr double kFrame = 1.0 / 60;
constexpr const char* kDispatcherName = "Singleton - EventDispatcher";

// Has no behaviour of its own; it serves as the owner of callbacks and as the sender of posts.
class Probe : public engine::Component {
public:
    BOSSFALL_COMPONENT(Probe)
};

// A world with one listener component and a log of what the callbacks saw.
class EventDispatcherTest : public ::testing::Test {
protected:
    // The observer is static and would outlast a test, so it is cleared before and after each one.
    // A leftover observer could refer to locals of a test that has ended.
    void SetUp() override { EventDispatcher::SetPostObserver({}); }
    void TearDown() override { EventDispatcher::SetPostObserver({}); }

    // A callback that logs `name` and the integer payload (or "-" without one).
    EventCallback Logger(const std::string& name) {
        // Each call makes a callback with an identity of its own, so a test that wants to remove
        // one must keep the returned object. A payload that is not an int32_t also logs "-",
        // because get_if then gives null. With 7 posted, Logger("A") writes "A:7".
        return EventCallback::Make(probe, [this, name](const EventPayload& p) {
            const int32_t* value = std::get_if<int32_t>(&p);
            log.push_back(name + ":" + (value ? std::to_string(*value) : "-"));
        });
    }
    void Register(EventID id, const EventCallback& cb) {
        EventDispatcherExtension::RegisterListener(probe, id, cb);
    }
    void Post(EventID id, int32_t value) { EventDispatcherExtension::PostEvent(probe, id, value); }
    void Post(EventID id) { EventDispatcherExtension::PostEvent(probe, id); }
    // Instance() creates the dispatcher when there is none, so calling this helper makes
    // HasInstance true from then on.
    EventDispatcher& Dispatcher() { return *EventDispatcher::Instance(); }
    // Hands out the log and leaves it empty, so each check sees just the calls since the previous
    // one.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    // Must be declared before the probe, whose initializer already creates an object in this
    // world.
    engine::World world;
    Probe* probe = world.CreateObject("Listener")->AddComponent<Probe>();
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(EventDispatcherTest, FirstPostCreatesTheNamedDispatcherAndReachesNobody) {
    EXPECT_FALSE(EventDispatcher::HasInstance());
    EXPECT_EQ(world.Find(kDispatcherName), nullptr);

    Post(EventID::OnChangeCoin, 5);

    ASSERT_TRUE(EventDispatcher::HasInstance());
    engine::Object* object = world.Find(kDispatcherName);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<EventDispatcher>(), EventDispatcher::Instance());
    // Posting to an event without listeners must not leave an entry behind in the table.
    EXPECT_FALSE(Dispatcher().HasEntry(EventID::OnChangeCoin));
    // Counted after the first post, so the dispatcher's own object is already included.
    size_t objects = world.ObjectCount();
    Post(EventID::OnChangeCoin, 5);
    EXPECT_EQ(world.ObjectCount(), objects) << "a second post must reuse the dispatcher";
}

TEST_F(EventDispatcherTest, HasInstanceCreatesNothing) {
    EXPECT_FALSE(EventDispatcher::HasInstance());
    // The one object is the fixture's "Listener".
    EXPECT_EQ(world.ObjectCount(), 1u);
}

// The names in both lists stand for callbacks; the removals are carried out after all
// registrations and before the single post.
struct ChainCase {
    const char* name;
    std::vector<std::string> registered; // callbacks by name, "A" twice is one callback registered twice
    std::vector<std::string> removed;
    Log expected;
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

class EventChainTest : public EventDispatcherTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(EventChainTest, PostCallsTheChainInRegistrationOrderWithOnePayload) {
    const ChainCase& c = GetParam();
    std::map<std::string, EventCallback> callbacks;
    for (const std::string& name : c.registered) {
        // A name gets its callback once, so a repeated name registers the same identity again
        // instead of a second callback that merely logs the same text.
        if (!callbacks.count(name)) {
            callbacks[name] = Logger(name);
        }
        Register(EventID::OnSkillBoss, callbacks[name]);
    }
    for (const std::string& name : c.removed) {
        // For a name that was not registered, operator[] inserts a default callback, so
        // RemoveUnknownKeepsChain passes an empty one. Removing a filled callback that is not in
        // the chain is covered by the identity test below.
        Dispatcher().RemoveListener(EventID::OnSkillBoss, callbacks[name]);
    }
    Post(EventID::OnSkillBoss, 7);
    EXPECT_EQ(TakeLog(), c.expected);
}

// In RemoveTakesTheLastOccurrence the chain A, B, A must become A, B. Taking the first occurrence
// would leave B, A and log "B:7" before "A:7", so the order of the log tells the two apart.
INSTANTIATE_TEST_SUITE_P(
    EventChains, EventChainTest,
    ::testing::Values(ChainCase{"TwoInOrder", {"A", "B"}, {}, {"A:7", "B:7"}},
                      ChainCase{"RegisteredTwiceCalledTwice", {"A", "A"}, {}, {"A:7", "A:7"}},
                      ChainCase{"RemoveTakesTheLastOccurrence", {"A", "B", "A"}, {"A"}, {"A:7", "B:7"}},
                      ChainCase{"RemoveTwiceTakesBoth", {"A", "B", "A"}, {"A", "A"}, {"B:7"}},
                      ChainCase{"RemoveUnknownKeepsChain", {"A"}, {"B"}, {"A:7"}}),
    [](const ::testing::TestParamInfo<ChainCase>& param) { return std::string(param.param.name); });

// Identity comes from the call to Make, not from the function: two callbacks made from the same
// lambda differ, while a copy equals its source. Empty callbacks are not equal even to each other.
// Removal follows the same rule, so b leaves the chain at one listener and the copy of a brings it
// to zero.
TEST_F(EventDispatcherTest, CopiesShareIdentityAndSeparateMakesDoNot) {
    auto fn = [](const EventPayload&) {};
    EventCallback a = EventCallback::Make(fn);
    EventCallback copy = a;
    EventCallback b = EventCallback::Make(fn);
    EXPECT_TRUE(a == copy);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(EventCallback::Make(nullptr).IsEmpty());
    EXPECT_FALSE(EventCallback() == EventCallback());

    Register(EventID::OnPickItem, a);
    Dispatcher().RemoveListener(EventID::OnPickItem, b);
    EXPECT_EQ(Dispatcher().ListenerCount(EventID::OnPickItem), 1u);
    Dispatcher().RemoveListener(EventID::OnPickItem, copy);
    EXPECT_EQ(Dispatcher().ListenerCount(EventID::OnPickItem), 0u);
}

// A post works on the chain as it stood when the post began, so a listener added on the way has to
// wait for the next one.
TEST_F(EventDispatcherTest, CallbackRegisteredDuringAPostRunsFromTheNextPost) {
    bool added = false;
    Register(EventID::OnNextBoss, EventCallback::Make([&](const EventPayload&) {
                 log.push_back("first");
                 // Without the flag each post would register another "late" callback and the chain
                 // would keep growing.
                 if (!added) {
                     added = true;
                     Register(EventID::OnNextBoss, Logger("late"));
                 }
             }));
    Post(EventID::OnNextBoss, 1);
    EXPECT_EQ(TakeLog(), (Log{"first"}));
    Post(EventID::OnNextBoss, 2);
    EXPECT_EQ(TakeLog(), (Log{"first", "late:2"}));
}

// The counterpart for removal: the running post still reaches the removed callback, and the change
// shows from the next post on. The callback is kept in a variable because removal needs the same
// identity that was registered.
TEST_F(EventDispatcherTest, CallbackRemovedDuringAPostStillRunsInThatPost) {
    EventCallback second = Logger("second");
    Register(EventID::OnNextBoss, EventCallback::Make([&](const EventPayload&) {
                 log.push_back("first");
                 Dispatcher().RemoveListener(EventID::OnNextBoss, second);
             }));
    Register(EventID::OnNextBoss, second);
    Post(EventID::OnNextBoss, 1);
    EXPECT_EQ(TakeLog(), (Log{"first", "second:1"}));
    Post(EventID::OnNextBoss, 2);
    EXPECT_EQ(TakeLog(), (Log{"first"}));
}

// Clearing drops the entry at once, yet the post under way still calls the listeners it began
// with. The second post therefore finds nothing, not even the callback that did the clearing.
TEST_F(EventDispatcherTest, ClearingDuringAPostFinishesThatPost) {
    Register(EventID::OnPickItem, EventCallback::Make([&](const EventPayload&) {
                 log.push_back("clear");
                 Dispatcher().ClearAllListener();
             }));
    Register(EventID::OnPickItem, Logger("after"));
    Post(EventID::OnPickItem, 3);
    EXPECT_EQ(TakeLog(), (Log{"clear", "after:3"}));
    EXPECT_FALSE(Dispatcher().HasEntry(EventID::OnPickItem));
    Post(EventID::OnPickItem, 3);
    EXPECT_TRUE(TakeLog().empty());
}

// Tells two states apart: an entry whose chain is empty, and no entry. Removing the last callback
// leads to the first state, and a post that meets the empty chain turns it into the second.
// Registering afterwards must build a working entry again.
TEST_F(EventDispatcherTest, EmptyChainEntryStaysUntilTheNextPostRemovesIt) {
    EventCallback only = Logger("only");
    Register(EventID::OnChangeCoin, only);
    Dispatcher().RemoveListener(EventID::OnChangeCoin, only);
    EXPECT_TRUE(Dispatcher().HasEntry(EventID::OnChangeCoin));
    EXPECT_EQ(Dispatcher().ListenerCount(EventID::OnChangeCoin), 0u);

    Post(EventID::OnChangeCoin, 1);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(Dispatcher().HasEntry(EventID::OnChangeCoin));

    Register(EventID::OnChangeCoin, only);
    EXPECT_TRUE(Dispatcher().HasEntry(EventID::OnChangeCoin));
    Post(EventID::OnChangeCoin, 2);
    EXPECT_EQ(TakeLog(), (Log{"only:2"}));
}

// The removal must not create an entry as a side effect of looking the event up.
TEST_F(EventDispatcherTest, RemovingFromAnEventWithoutEntryDoesNothing) {
    Dispatcher().RemoveListener(EventID::OnDieBoss, Logger("x"));
    EXPECT_FALSE(Dispatcher().HasEntry(EventID::OnDieBoss));
}

// Registering an empty callback still creates the entry but adds nothing to the chain. An empty
// one registered later leaves the existing chain as it is, so the count stays at 1.
TEST_F(EventDispatcherTest, EmptyCallbackMakesAnEntryWithAnEmptyChain) {
    Register(EventID::OnDieBoss, EventCallback());
    EXPECT_TRUE(Dispatcher().HasEntry(EventID::OnDieBoss));
    EXPECT_EQ(Dispatcher().ListenerCount(EventID::OnDieBoss), 0u);
    Register(EventID::OnDieBoss, Logger("real"));
    Register(EventID::OnDieBoss, EventCallback::Make(nullptr));
    EXPECT_EQ(Dispatcher().ListenerCount(EventID::OnDieBoss), 1u);
}

// The second listener posts 4 * 10 = 40 to another event. That inner post runs to its end before
// the outer one goes on, so "bar:40" lands between "hit2" and "hit3:4". A queued delivery would
// put it last.
TEST_F(EventDispatcherTest, NestedPostsAreDeliveredDepthFirst) {
    Register(EventID::OnSkillMainCharacter, Logger("hit1"));
    Register(EventID::OnSkillMainCharacter, EventCallback::Make([&](const EventPayload& p) {
                 log.push_back("hit2");
                 Post(EventID::OnChangeBarHPBoss, std::get<int32_t>(p) * 10);
             }));
    Register(EventID::OnSkillMainCharacter, Logger("hit3"));
    Register(EventID::OnChangeBarHPBoss, Logger("bar"));
    Post(EventID::OnSkillMainCharacter, 4);
    EXPECT_EQ(TakeLog(), (Log{"hit1:4", "hit2", "bar:40", "hit3:4"}));
}

TEST_F(EventDispatcherTest, RecordsArriveExactlyAsPostedAndEmptyEventsCarryNothing) {
    Observer::Info seen;
    Observer::InforSound sound;
    int noPayloadCalls = 0;
    bool payloadWasEmpty = false;
    Register(EventID::OnDragCardCharacter,
             EventCallback::Typed<Observer::Info>(probe, [&](const Observer::Info& info) { seen = info; }));
    Register(EventID::OnPlaySound, EventCallback::Typed<Observer::InforSound>(
                                       probe, [&](const Observer::InforSound& s) { sound = s; }));
    // Two listeners on one event check both sides of a post without payload: NoPayload is still
    // called, and a plain callback receives std::monostate.
    Register(EventID::OnDieBoss, EventCallback::NoPayload(probe, [&] { ++noPayloadCalls; }));
    Register(EventID::OnDieBoss, EventCallback::Make([&](const EventPayload& p) {
                 payloadWasEmpty = std::holds_alternative<std::monostate>(p);
             }));

    // The values differ from one another, so fields swapped on the way would show in the checks
    // below.
    Observer::Info info{"A rather long fighter name beyond small strings", 1500, 12, 7, 300, 80};
    EventDispatcherExtension::PostEvent(probe, EventID::OnDragCardCharacter, info);
    EventDispatcherExtension::PostEvent(probe, EventID::OnPlaySound, Observer::InforSound{3, 8});
    Post(EventID::OnDieBoss);

    EXPECT_EQ(seen.txtName, info.txtName);
    EXPECT_EQ(seen.valuePrice, 1500);
    EXPECT_EQ(seen.valueMana, 80);
    EXPECT_EQ(sound.idSpeaker, 3);
    EXPECT_EQ(sound.idSound, 8);
    EXPECT_EQ(noPayloadCalls, 1);
    EXPECT_TRUE(payloadWasEmpty);
}

// A mismatch between the posted type and the expected one is skipped quietly: the callback is not
// run and nothing is thrown.
TEST_F(EventDispatcherTest, TypedCallbackIgnoresAPayloadOfAnotherType) {
    int calls = 0;
    Register(EventID::OnChangeCoin, EventCallback::Typed<int32_t>(probe, [&](int32_t) { ++calls; }));
    EventDispatcherExtension::PostEvent(probe, EventID::OnChangeCoin, Observer::UIHpBoss{1, 2});
    EXPECT_EQ(calls, 0);
}

// Three kinds of owner share one event: an object that is switched off, one that is destroyed, and
// none at all. Only destruction silences a callback; being inactive does not, so listeners on
// hidden objects must expect to be called.
TEST_F(EventDispatcherTest, CallbackOfADestroyedOwnerIsSkippedAndADeactivatedOneStillRuns) {
    engine::ObjectRef bossObject = world.CreateObject("Boss");
    auto* boss = bossObject->AddComponent<Probe>();
    engine::ObjectRef goneObject = world.CreateObject("Gone");
    auto* gone = goneObject->AddComponent<Probe>();
    Register(EventID::OnSkillMainCharacter,
             EventCallback::Typed<int32_t>(boss, [&](int32_t) { log.push_back("boss"); }));
    Register(EventID::OnSkillMainCharacter,
             EventCallback::Typed<int32_t>(gone, [&](int32_t) { log.push_back("gone"); }));
    Register(EventID::OnSkillMainCharacter,
             EventCallback::Make([&](const EventPayload&) { log.push_back("free"); }));

    bossObject->SetActive(false);
    world.Destroy(goneObject);
    Post(EventID::OnSkillMainCharacter, 1);
    EXPECT_EQ(TakeLog(), (Log{"boss", "gone", "free"})) << "destruction takes effect at the end of the frame";

    // Completes the pending destruction. The callback of the gone owner was not unregistered by
    // hand, and the next post has to pass over it.
    world.Step(kFrame);
    Post(EventID::OnSkillMainCharacter, 1);
    EXPECT_EQ(TakeLog(), (Log{"boss", "free"}));
}

// The observer runs once per post and ahead of the listeners. The first post has no listener and
// still leaves a trace, and -1 appears as "OnNextBoss=-1" while the post without payload gives the
// bare name.
TEST_F(EventDispatcherTest, PostObserverSeesEveryPostFirstEvenWithoutListeners) {
    std::vector<std::string> trace;
    EventDispatcher::SetPostObserver([&](EventID id, const EventPayload& p) {
        const int32_t* v = std::get_if<int32_t>(&p);
        trace.push_back(std::string(Observer::EventName(id)) + (v ? "=" + std::to_string(*v) : ""));
        log.push_back("observer");
    });
    Post(EventID::OnNextBoss, -1);
    Register(EventID::OnDieBoss, Logger("listener"));
    Post(EventID::OnDieBoss);
    EXPECT_EQ(trace, (std::vector<std::string>{"OnNextBoss=-1", "OnDieBoss"}));
    EXPECT_EQ(TakeLog(), (Log{"observer", "observer", "listener:-"}));
}

// The surplus dispatcher marks its own object for destruction as soon as it is added, and
// Instance() keeps returning the first one. The coin listener, registered before the duplicate
// appeared, must still be called after the duplicate is gone.
TEST_F(EventDispatcherTest, DuplicateDestroysItsOwnObjectAndLeavesTheInstanceAlone) {
    Register(EventID::OnChangeCoin, Logger("coin"));
    EventDispatcher* first = EventDispatcher::Instance();

    engine::ObjectRef dup = world.CreateObject("Another dispatcher");
    auto* duplicate = dup->AddComponent<EventDispatcher>();
    EXPECT_TRUE(dup->IsDestroyPending());
    EXPECT_EQ(EventDispatcher::Instance(), first);
    EXPECT_NE(duplicate, first);

    world.Step(kFrame);
    EXPECT_FALSE(dup);
    EXPECT_EQ(EventDispatcher::Instance(), first);
    Post(EventID::OnChangeCoin, 9);
    EXPECT_EQ(TakeLog(), (Log{"coin:9"}));
}

// Callbacks go away together with the dispatcher that held them. The post afterwards creates a new
// dispatcher with an empty table, so the probe's callback is not called although its owner is
// still alive.
TEST_F(EventDispatcherTest, DestroyingTheInstanceEmptiesTheTable) {
    Register(EventID::OnChangeCoin, Logger("coin"));
    engine::ObjectRef object = EventDispatcher::Instance()->ObjectHandle();
    world.Destroy(object);
    world.Step(kFrame);
    EXPECT_FALSE(EventDispatcher::HasInstance());

    Post(EventID::OnChangeCoin, 1);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(EventDispatcher::HasInstance());
    EXPECT_FALSE(EventDispatcher::Instance()->ObjectHandle() == object);
}

// Two scenes, each with a listener that registers in its start step.
class EventSceneTest : public EventDispatcherTest {
protected:
    class StartListener : public engine::Component {
    public:
        BOSSFALL_COMPONENT(StartListener)
        StartListener(Log& sink, EventID event, std::string tagText)
            : log(sink), id(event), tag(std::move(tagText)) {}
        // Registration waits for the start step, so a newly loaded scene has no listener until a
        // further frame has run. Being the owner, the component takes its callback out of service
        // when it is destroyed.
        void Start() override {
            EventDispatcherExtension::RegisterListener(this, id,
                                                       EventCallback::Typed<int32_t>(this, [this](int32_t v) {
                                                           log.push_back(tag + ":" + std::to_string(v));
                                                       }));
        }
        // Refers to the fixture's log, so entries from either scene end up where TakeLog reads
        // them.
        Log& log;
        EventID id;
        std::string tag;
    };

    void SetUp() override {
        EventDispatcherTest::SetUp();
        probe = nullptr; // its object does not survive a scene load; the sender is not used anyway
        // The function runs when the scene is loaded, not here; each load creates new objects.
        world.RegisterScene("First", [this](engine::World& w) {
            w.CreateObject("Wallet")->AddComponent<StartListener>(log, EventID::OnChangeCoin, "first");
        });
        world.RegisterScene("Second", [this](engine::World& w) {
            w.CreateObject("Boss")->AddComponent<StartListener>(log, EventID::OnSkillMainCharacter, "second");
        });
    }
    void Load(const std::string& scene) {
        world.LoadScene(scene);
        world.Step(kFrame); // loads the scene
        world.Step(kFrame); // runs its start steps
    }
};

// Nothing carries over between scenes. The second scene's listener brings up a new dispatcher, the
// old coin event has neither listener nor entry there, and the new listener answers to its own
// event.
TEST_F(EventSceneTest, ASceneChangeDropsTheDispatcherAndItsCallbacks) {
    Load("First");
    Post(EventID::OnChangeCoin, 10);
    EXPECT_EQ(TakeLog(), (Log{"first:10"}));

    engine::ObjectRef firstDispatcher = EventDispatcher::Instance()->ObjectHandle();
    Load("Second");
    ASSERT_TRUE(EventDispatcher::HasInstance()) << "the new listener's registration creates one";
    EXPECT_FALSE(EventDispatcher::Instance()->ObjectHandle() == firstDispatcher);
    Post(EventID::OnChangeCoin, 10);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(Dispatcher().HasEntry(EventID::OnChangeCoin));
    Post(EventID::OnSkillMainCharacter, 3);
    EXPECT_EQ(TakeLog(), (Log{"second:3"}));
}

TEST_F(EventSceneTest, TheDispatcherObjectDiesWithItsScene) {
    Load("First");
    engine::ObjectRef old = EventDispatcher::Instance()->ObjectHandle();
    // Steps once instead of using Load, whose second step would run the new listener's start and
    // so create a dispatcher again.
    world.LoadScene("Second");
    world.Step(kFrame);
    EXPECT_FALSE(old);
    EXPECT_FALSE(EventDispatcher::HasInstance()) << "nothing in the new scene has used it yet";
}

// Two dispatchers arrive in the same load, so neither was there beforehand. One becomes the
// instance, and the second step leaves time for the other to be destroyed before they are counted.
TEST_F(EventSceneTest, ASceneWithTwoPlacedDispatchersKeepsOne) {
    world.RegisterScene("Doubled", [](engine::World& w) {
        w.CreateObject("Dispatcher A")->AddComponent<EventDispatcher>();
        w.CreateObject("Dispatcher B")->AddComponent<EventDispatcher>();
    });
    world.LoadScene("Doubled");
    world.Step(kFrame);
    ASSERT_TRUE(EventDispatcher::HasInstance());
    world.Step(kFrame);
    EXPECT_EQ(world.FindComponents<EventDispatcher>().size(), 1u);
    EXPECT_EQ(world.FindComponents<EventDispatcher>().front(), EventDispatcher::Instance());
}

TEST_F(EventDispatcherTest, AStaleInstanceOfAnEarlierWorldReadsEmpty) {
    {
        // The dispatcher made in this block goes away with the inner world at the closing brace.
        // The fixture's world is still alive then, and HasInstance must report false instead of
        // relying on a leftover pointer.
        engine::World other;
        EventDispatcher::Instance();
        EXPECT_TRUE(EventDispatcher::HasInstance());
    }
    EXPECT_FALSE(EventDispatcher::HasInstance());
}

} // namespace
