// Work handed to the main thread from other threads.
#include "engine/main_thread.h"
#include "engine/world.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using engine::MainThreadQueue;
using engine::World;
using enginetest::kStep;

// Records, from inside a frame, what the frame had done when it ran.
class FrameWatcher : public engine::Component {
public:
    BOSSFALL_COMPONENT(FrameWatcher)
    int updates = 0;
    void Update() override { ++updates; }
};

// Checks three things about each posted item: its order, its thread and its place in the frame.
TEST(MainThreadTest, WorkFromAnotherThreadRunsOnTheMainThreadAtTheStartOfTheNextStep) {
    World world;
    auto* watcher = world.CreateObject("Watcher")->AddComponent<FrameWatcher>();
    // Brings the watcher to 1 update. Work that ran after the updates of the next frame would see
    // 2.
    world.Step(kStep);

    std::vector<int> order;
    std::vector<bool> onMain;
    std::vector<int> updatesSeen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            // i is copied because the loop moves on before the work runs. The vectors need no
            // lock: the worker only posts, and the main thread fills them during Step.
            MainThreadQueue::Post([&, i] {
                order.push_back(i);
                onMain.push_back(MainThreadQueue::IsMainThread());
                updatesSeen.push_back(watcher->updates);
            });
        }
    });
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs until the next frame";

    world.Step(kStep);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_TRUE(onMain[i]);
        EXPECT_EQ(updatesSeen[i], 1) << "before the frame's updates";
    }
}

TEST(MainThreadTest, WorkPostedWhileDrainingWaitsForTheNextStep) {
    World world;
    int first = 0, second = 0;
    // The inner post happens while the queue is being drained. Leaving it for the next step means
    // work that posts itself again cannot hold up a frame for ever.
    MainThreadQueue::Post([&] {
        ++first;
        MainThreadQueue::Post([&] { ++second; });
    });
    world.Step(kStep);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    world.Step(kStep);
    EXPECT_EQ(second, 1);
}

TEST(MainThreadTest, OnlyTheWorldsThreadIsTheMainThread) {
    World world;
    EXPECT_TRUE(MainThreadQueue::IsMainThread());
    std::atomic<bool> elsewhere{true};
    // The atomic starts as true, so the check passes only if the thread really stored false.
    std::thread other([&] { elsewhere = MainThreadQueue::IsMainThread(); });
    other.join();
    EXPECT_FALSE(elsewhere);
}

TEST(MainThreadTest, PostsFromManyThreadsAllArriveOnce) {
    World world;
    std::vector<int> seen(4 * 250, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 250; ++i) {
                // Each post has a slot of its own, for example t = 2, i = 10 gives 510, so a lost
                // item shows as 0 and a repeated one as 2.
                MainThreadQueue::Post([&, t, i] { ++seen[t * 250 + i]; });
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    world.Step(kStep);
    // A second step would expose items that stayed in the queue and ran again.
    world.Step(kStep);
    for (int count : seen) {
        ASSERT_EQ(count, 1);
    }
}

} // namespace

// The scope ends the old world with its work still queued. The counter lives outside both worlds,
// so a late run could be counted.
TEST(MainThreadTest, ANewWorldDropsWorkQueuedForTheOldOne) {
    int ran = 0;
    {
        World old;
        MainThreadQueue::Post([&] { ++ran; });
    }
    World fresh;
    fresh.Step(kStep);
    EXPECT_EQ(ran, 0);
}
