// The contact broad phase on crowds: the contacts found match a test of every
// pair, they begin in the order the colliders were enabled, and colliders may
// come and go while contacts are delivered.
#include "engine/physics.h"
#include "engine/world.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine;
using enginetest::kStep;
using Shape = Collider2D::Shape;

// Writes every contact it hears into a shared list, as "self>other".
class ContactRecorder : public Component {
public:
    BOSSFALL_COMPONENT(ContactRecorder)
    explicit ContactRecorder(std::vector<std::pair<int, int>>* heard, int id) : log(heard), self(id) {}
    void OnTriggerEnter2D(Object& other) override {
        if (auto* r = other.GetComponent<ContactRecorder>()) {
            log->emplace_back(self, r->self);
        }
    }
    std::vector<std::pair<int, int>>* log;
    int self;
};

struct CrowdCase {
    const char* name;
    int count;
    float minSize, maxSize;
    float spreadX, spreadY;
    bool withGiant;   // one collider as wide as the crowd (kept out of the grid)
    bool withOutlier; // one far away, stretching the grid's bounds
    friend void PrintTo(const CrowdCase& c, std::ostream* os) { *os << c.name; }
};

class CrowdContacts : public testing::TestWithParam<CrowdCase> {};

// A crowd of boxes and circles, turned and scaled, on three layers of which two
// pairs may touch; some share an object (never a contact).
TEST_P(CrowdContacts, MatchEveryPairTestedAndBeginInEnableOrder) {
    const CrowdCase& c = GetParam();
    std::minstd_rand random(static_cast<unsigned>(c.count * 7 + 1));
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };

    World world;
    world.Physics().SetLayerCollision(1, 1, false);
    world.Physics().SetLayerCollision(2, 2, false);
    world.Physics().SetLayerCollision(1, 3, false);
    std::vector<std::pair<int, int>> heard;
    std::vector<Collider2D*> colliders;
    std::vector<int> owners; // the recorder id of each collider's object
    auto add = [&](Vec3 at, float size, int layer) {
        ObjectRef o = world.CreateObject("C" + std::to_string(colliders.size()));
        o->SetLayer(layer);
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetLocalRotation(Quat::Euler(0, 0, uniform(0, 90)));
        o->GetTransform().SetLocalScale({uniform(0.5f, 1.5f), uniform(0.5f, 1.5f), 1});
        auto* collider = o->AddComponent<Collider2D>();
        collider->shape = colliders.size() % 3 == 0 ? Shape::Circle : Shape::Box;
        collider->radius = size / 2;
        collider->size = {size, size * uniform(0.3f, 1.0f)};
        o->AddComponent<ContactRecorder>(&heard, static_cast<int>(owners.size()));
        colliders.push_back(collider);
        owners.push_back(static_cast<int>(owners.size()));
        if (colliders.size() % 10 == 0) { // a second collider on the same object
            auto* second = o->AddComponent<Collider2D>();
            second->offset = {size, 0};
            colliders.push_back(second);
            owners.push_back(owners.back());
        }
    };
    for (int i = 0; i < c.count; ++i) {
        add({uniform(-c.spreadX, c.spreadX), uniform(-c.spreadY, c.spreadY), 0},
            uniform(c.minSize, c.maxSize), 1 + i % 3);
    }
    if (c.withGiant) {
        add({0, 0, 0}, 2 * c.spreadX, 2);
    }
    if (c.withOutlier) {
        add({5000, -3000, 0}, 1, 1);
        add({5000.5f, -3000, 0}, 1, 2);
    }
    world.Step(kStep);

    // Every pair of colliders whose layers touch and whose shapes overlap, in the
    // order of their enabling (the first enabled hears first).
    std::vector<std::pair<int, int>> expected;
    for (size_t i = 0; i < colliders.size(); ++i) {
        for (size_t j = i + 1; j < colliders.size(); ++j) {
            const Collider2D& a = *colliders[i];
            const Collider2D& b = *colliders[j];
            if (owners[i] != owners[j] &&
                world.Physics().LayersCollide(a.GetObject().Layer(), b.GetObject().Layer()) &&
                Physics2D::Overlaps(a, b)) {
                expected.emplace_back(owners[i], owners[j]);
                expected.emplace_back(owners[j], owners[i]);
            }
        }
    }
    EXPECT_GT(expected.size(), 0u);
    EXPECT_EQ(heard, expected);

    // Nothing begins again while they stay put.
    heard.clear();
    world.Step(kStep);
    EXPECT_TRUE(heard.empty());
}

INSTANTIATE_TEST_SUITE_P(Crowds, CrowdContacts,
                         testing::Values(CrowdCase{"small_crowd", 12, 0.5f, 1.5f, 2, 2, false, false},
                                         CrowdCase{"dense_shots", 600, 0.3f, 1.0f, 7, 4, false, false},
                                         CrowdCase{"mixed_sizes", 300, 0.1f, 3.0f, 7, 4, false, false},
                                         CrowdCase{"with_a_giant", 300, 0.3f, 1.0f, 7, 4, true, false},
                                         CrowdCase{"with_far_outliers", 300, 0.3f, 1.0f, 7, 4, false, true},
                                         CrowdCase{"all_in_one_place", 50, 0.5f, 0.5f, 0.01f, 0.01f, false,
                                                   false}),
                         [](const testing::TestParamInfo<CrowdCase>& p) { return p.param.name; });

// Boxes whose edges just meet touch; a gap of one float step does not.
TEST(ContactGridTest, EdgesThatMeetTouchAcrossCells) {
    std::vector<detail::GridBox> boxes;
    for (int i = 0; i < 40; ++i) { // a row of unit boxes, each meeting the next at x = i + 1
        boxes.push_back({static_cast<float>(i), 0, static_cast<float>(i + 1), 1, 0});
    }
    boxes.push_back({100, 0, 101, 1, 0});
    boxes.push_back({std::nextafter(101.0f, 200.0f), 0, 102, 1, 0});
    std::array<uint32_t, detail::kGridLayerCount> touches{};
    touches[0] = 1;
    detail::ContactGrid grid;
    grid.Build(boxes, touches);
    std::vector<std::pair<uint32_t, uint32_t>> found;
    grid.ForEachOverlap([&](uint32_t a, uint32_t b) { found.emplace_back(std::min(a, b), std::max(a, b)); });
    std::sort(found.begin(), found.end());
    std::vector<std::pair<uint32_t, uint32_t>> expected;
    for (uint32_t i = 0; i + 1 < 40; ++i) {
        expected.emplace_back(i, i + 1);
    }
    EXPECT_EQ(found, expected);
    EXPECT_GT(grid.Columns(), 1);
}

// One grid built step after step while the crowd moves away, shrinks, grows,
// swells and thins out: every build finds exactly the pairs a test of every
// pair finds, whatever layout it kept from the step before.
TEST(ContactGridTest, AKeptLayoutNeverChangesThePairsFound) {
    struct Step {
        const char* name;
        int count;
        float x, y;   // the crowd's centre
        float spread; // half its width and height
        float size;   // the largest box
    };
    const Step steps[] = {
        {"a battle", 2000, 0, 0, 7, 1},
        // Less than a cell off (cells are about 0.7 wide here): the layout is
        // kept and the boxes beyond its edges are filed in the cells there.
        {"drifted right and up", 2000, 0.4f, 0.4f, 7, 1},
        {"drifted left and down", 2000, -0.4f, -0.4f, 7, 1},
        {"moved far to the right", 300, 10000, 0, 7, 1},
        {"moved back and down", 300, 0, -500, 7, 1},
        {"shrunk to a point", 300, 0, 0, 0.05f, 0.2f},
        {"spread wide", 300, 0, 0, 400, 1},
        {"ten times as many", 3000, 0, 0, 7, 1},
        {"boxes five times larger", 300, 0, 0, 7, 5},
        {"a handful", 10, 0, 0, 2, 1},
        {"a battle again", 300, 0, 0, 7, 1},
    };
    std::array<uint32_t, detail::kGridLayerCount> touches{};
    touches[0] = 0b110; // 0 touches 1 and 2; 1 touches itself
    touches[1] = 0b011;
    touches[2] = 0b001;
    detail::ContactGrid grid;
    std::minstd_rand random(5);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    int layoutsBefore = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::vector<detail::GridBox> boxes;
        for (int i = 0; i < step.count; ++i) {
            const float x = step.x + uniform(-step.spread, step.spread);
            const float y = step.y + uniform(-step.spread, step.spread);
            const float w = uniform(0.05f, step.size), h = uniform(0.05f, step.size);
            boxes.push_back({x, y, x + w, y + h, i % 4}); // layer 3 touches nothing
        }
        grid.Build(boxes, touches);
        std::vector<std::pair<uint32_t, uint32_t>> found;
        grid.ForEachOverlap([&](uint32_t a, uint32_t b) { found.emplace_back(std::min(a, b), std::max(a, b)); });
        std::sort(found.begin(), found.end());
        std::vector<std::pair<uint32_t, uint32_t>> expected;
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            for (uint32_t j = i + 1; j < boxes.size(); ++j) {
                const detail::GridBox& a = boxes[i];
                const detail::GridBox& b = boxes[j];
                if (((touches[a.layer] >> b.layer) & 1u) && a.minX <= b.maxX && b.minX <= a.maxX &&
                    a.minY <= b.maxY && b.minY <= a.maxY) {
                    expected.emplace_back(i, j);
                }
            }
        }
        EXPECT_EQ(found, expected);
        if (std::string(step.name).rfind("drifted", 0) == 0) {
            EXPECT_EQ(grid.Layouts(), layoutsBefore); // a crowd that stays put keeps its cells
        }
        layoutsBefore = grid.Layouts();
    }
}

// Handlers that enable, disable and destroy colliders while the contacts of
// the step are delivered: what was found is still delivered, in order, and
// the next step sees the new set.
class Juggler : public Component {
public:
    BOSSFALL_COMPONENT(Juggler)
    std::vector<std::string>* log = nullptr;
    ObjectRef toDisable, toEnable, toDestroy;
    void OnTriggerEnter2D(Object& other) override {
        log->push_back(GetObject().Name() + ">" + other.Name());
        if (auto* o = toDisable.Get()) {
            o->GetComponent<Collider2D>()->SetEnabled(false);
        }
        if (auto* o = toEnable.Get()) {
            o->SetActive(true);
        }
        if (toDestroy) {
            GetWorld().Destroy(toDestroy);
        }
        toDisable = toEnable = toDestroy = {};
    }
};

TEST(ContactGridTest, RegisterAndUnregisterWhileContactsAreDelivered) {
    World world;
    std::vector<std::string> log;
    auto body = [&](const std::string& name, float x) {
        ObjectRef o = world.CreateObject(name);
        o->GetTransform().SetPosition({x, 0, 0});
        o->AddComponent<Collider2D>();
        o->AddComponent<Juggler>()->log = &log;
        return o;
    };
    ObjectRef a = body("A", 0);
    ObjectRef b = body("B", 0.5f);
    body("C", 0.9f);
    body("D", 5);
    ObjectRef late = body("Late", 0.2f);
    late->SetActive(false);
    ObjectRef e = body("E", 5.5f);
    // A's first contact turns B's collider off, wakes Late and asks to destroy E
    // (which touches D): what the step found is delivered all the same.
    a->GetComponent<Juggler>()->toDisable = b;
    a->GetComponent<Juggler>()->toEnable = late;
    a->GetComponent<Juggler>()->toDestroy = e;
    world.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"A>B", "B>A", "A>C", "C>A", "B>C", "C>B", "D>E", "E>D"}));
    EXPECT_EQ(world.Physics().ColliderCount(), 4u); // A, C, D and Late
    log.clear();
    world.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"A>Late", "Late>A", "C>Late", "Late>C"}));
    log.clear();
    b->GetComponent<Collider2D>()->SetEnabled(true); // enabled again: new contacts with everything it touches
    world.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"A>B", "B>A", "C>B", "B>C", "Late>B", "B>Late"}));
}

} // namespace
