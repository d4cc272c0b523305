// The update phase visits only components with a frame update that are active
// and enabled, in the order they were attached, as if every component were
// visited: changes made by an earlier update count for the later ones.
#include "engine/world.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::kStep;

class Ticker : public Component {
public:
    BOSSFALL_COMPONENT(Ticker)
    Ticker(std::vector<std::string>* updates, std::string tickerName)
        : log(updates), name(std::move(tickerName)) {}
    void Update() override {
        log->push_back(name);
        if (action) {
            auto run = std::move(action);
            action = nullptr;
            run();
        }
    }
    std::vector<std::string>* log;
    std::string name;
    std::function<void()> action; // runs once, inside the next update
};

// Has no update of its own.
class Still : public Component {
public:
    BOSSFALL_COMPONENT(Still)
};

struct Row {
    World world;
    std::vector<std::string> log;
    std::vector<Ticker*> tickers;
    explicit Row(int count) {
        for (int i = 0; i < count; ++i) {
            ObjectRef o = world.CreateObject("T" + std::to_string(i));
            o->AddComponent<Still>();
            tickers.push_back(o->AddComponent<Ticker>(&log, "T" + std::to_string(i)));
        }
        world.Step(kStep); // starts
        log.clear();
    }
    std::vector<std::string> Frame() {
        log.clear();
        world.Step(kStep);
        return log;
    }
};

using Names = std::vector<std::string>;

TEST(UpdateListTest, ChangesMadeInsideAnUpdate) {
    struct Case {
        const char* name;
        std::function<void(Row&)> arrange; // sets T1's action (or changes the row before the frame)
        Names thisFrame, nextFrame;
    };
    const Case cases[] = {
        {"a later one disabled is skipped",
         [](Row& r) { r.tickers[1]->action = [&r] { r.tickers[3]->SetEnabled(false); }; },
         {"T0", "T1", "T2", "T4"},
         {"T0", "T1", "T2", "T4"}},
        {"an earlier one disabled ran already",
         [](Row& r) { r.tickers[1]->action = [&r] { r.tickers[0]->SetEnabled(false); }; },
         {"T0", "T1", "T2", "T3", "T4"},
         {"T1", "T2", "T3", "T4"}},
        {"a later one enabled again runs this frame",
         [](Row& r) {
             r.tickers[3]->SetEnabled(false);
             r.tickers[1]->action = [&r] { r.tickers[3]->SetEnabled(true); };
         },
         {"T0", "T1", "T2", "T3", "T4"},
         {"T0", "T1", "T2", "T3", "T4"}},
        {"an earlier one enabled again waits for the next frame",
         [](Row& r) {
             r.tickers[0]->SetEnabled(false);
             r.tickers[2]->action = [&r] { r.tickers[0]->SetEnabled(true); };
         },
         {"T1", "T2", "T3", "T4"},
         {"T0", "T1", "T2", "T3", "T4"}},
        {"a later object deactivated and activated again runs",
         [](Row& r) {
             r.tickers[1]->action = [&r] {
                 r.tickers[2]->GetObject().SetActive(false);
                 r.tickers[2]->GetObject().SetActive(true);
                 r.tickers[4]->GetObject().SetActive(false);
             };
         },
         {"T0", "T1", "T2", "T3"},
         {"T0", "T1", "T2", "T3"}},
        {"itself disabled, then the rest as always",
         [](Row& r) { r.tickers[2]->action = [&r] { r.tickers[2]->SetEnabled(false); }; },
         {"T0", "T1", "T2", "T3", "T4"},
         {"T0", "T1", "T3", "T4"}},
        {"one added during the phase starts and runs from the next frame",
         [](Row& r) {
             r.tickers[1]->action = [&r] { r.tickers[0]->GetObject().AddComponent<Ticker>(&r.log, "New"); };
         },
         {"T0", "T1", "T2", "T3", "T4"},
         {"T0", "T1", "T2", "T3", "T4", "New"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row(5);
        c.arrange(row);
        EXPECT_EQ(row.Frame(), c.thisFrame);
        EXPECT_EQ(row.Frame(), c.nextFrame);
    }
}

// Pooled objects go and come back many times; the order stays the order of
// attaching, also after the list has dropped its stale entries.
TEST(UpdateListTest, OrderSurvivesManyDeactivations) {
    Row row(200);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 200; i += 2) {
            row.tickers[static_cast<size_t>(i)]->GetObject().SetActive(false);
        }
        Names odd;
        for (int i = 1; i < 200; i += 2) {
            odd.push_back("T" + std::to_string(i));
        }
        EXPECT_EQ(row.Frame(), odd);
        for (int i = 198; i >= 0; i -= 2) { // back in the reverse order
            row.tickers[static_cast<size_t>(i)]->GetObject().SetActive(true);
        }
        Names all;
        for (int i = 0; i < 200; ++i) {
            all.push_back("T" + std::to_string(i));
        }
        EXPECT_EQ(row.Frame(), all);
    }
    // A destroyed one is gone for good.
    row.world.Destroy(row.tickers[5]->GetObject().Handle());
    row.Frame();
    const Names after = row.Frame();
    EXPECT_EQ(after.size(), 199u);
    EXPECT_EQ(std::find(after.begin(), after.end(), "T5"), after.end());
}

} // namespace
