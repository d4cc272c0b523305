// The key map of the real scenes: keys and controller buttons cast the five
// skills through their buttons, P and Escape pause and resume the battle,
// Escape goes back on the level select and the shop (on Android too, where it
// is the back key), asks whether to quit on Android's menu and battle, and a
// key taps only what a finger could tap.
#include "core/prefs_keys.h"
#include "core/scene_names.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "scenes/key_shortcuts.h"
#include "scenes/scene_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Key;
using engine::PadButton;

// The real scenes run in an engine::World without a window: a test loads a scene, writes key or
// button flags into the world's input, and advances time in steps of this length. The effects are
// read from outside, through the names of loaded scenes, the popups found in the world, the time
// scale and a spy component bound to the skill buttons. Since scene changes and popups happen
// inside Step(), a check makes sense only after enough steps have run.
constexpr double kStep = 1.0 / 60;

// Writes down which skill button was clicked.
class SkillSpy : public engine::Component {
public:
    BOSSFALL_COMPONENT(SkillSpy)
    SkillSpy() {
        // The handler's name must match the one given to Bind() in SpyOnSkillButtons(). The number
        // that arrives is the one bound to the clicked button.
        RegisterHandler("Skill", [this](int k) { skills.push_back(k); });
    }
    std::vector<int> skills;
};

class KeyMapTest : public ::testing::Test {
protected:
    KeyMapTest() {
        // Registration comes before any Load(), because the world finds a scene by the name it was
        // registered under.
        scenes::RegisterScenes(world);
        world.Hooks().sceneLoaded = [this](const std::string& scene) { loads.push_back(scene); };
    }
    void Load(const char* scene) {
        // The chosen level is set before the scene is loaded, so each load starts from the same
        // one even when a test runs through several scenes.
        PrefsKeys::SetIdLevel(world.Prefs(), 0);
        world.LoadScene(scene);
        world.Step(kStep);
        world.Step(kStep);
        // The load just made has been noted by the hook too. Clearing it leaves the first later
        // entry as the scene that a key led to.
        loads.clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(kStep);
        }
    }
    // One frame in which the key is pressed, and one in which it is released.
    void Tap(Key key) {
        engine::InputState& input = world.Input();
        // Both flags are set, as on a real press: one says it happened in this frame, the other
        // that the key is down. Only the hold is cleared by hand further down. The press counts on
        // Step() ending the frame, since left set it would act again in the second step.
        input.keysPressed[static_cast<size_t>(key)] = true;
        input.keysHeld[static_cast<size_t>(key)] = true;
        world.Step(kStep);
        input.keysHeld[static_cast<size_t>(key)] = false;
        input.keysReleased[static_cast<size_t>(key)] = true;
        world.Step(kStep);
    }
    void Tap(PadButton pad) {
        // A controller button gets a single step and no release, so its shortcut has to act on the
        // press.
        world.Input().padPressed[static_cast<size_t>(pad)] = true;
        world.Step(kStep);
    }
    // The skill buttons call the spy instead of the fighter, with their own number.
    SkillSpy* SpyOnSkillButtons() {
        auto* spy = world.CreateObject("Spy")->AddComponent<SkillSpy>();
        for (int k = 0; k < 5; ++k) {
            auto* button = world.Find("btnSkill" + std::to_string(k))->GetComponent<engine::Button>();
            // Without this the button would still call the fighter as well, and a real skill would
            // start beside the spy's note. The bindings belong to the loaded scene's buttons, so
            // the spy has to be set up again after each Load().
            button->ClearBindings();
            button->Bind(spy, "Skill", k);
        }
        return spy;
    }
    float TimeScale() const { return world.Time().TimeScale(); }

    engine::World world;
    std::vector<std::string> loads;
};

TEST_F(KeyMapTest, DigitsLettersAndControllerButtonsCastTheirSkills) {
    Load(SceneNames::kGamePlay);
    SkillSpy* spy = SpyOnSkillButtons();
    const struct {
        Key key;
        int skill;
    } keys[] = {{Key::Num1, 0}, {Key::J, 0},    {Key::Num2, 1}, {Key::K, 1},    {Key::Num3, 2},
                {Key::L, 2},    {Key::Num4, 3}, {Key::U, 3},    {Key::Num5, 4}, {Key::I, 4}};
    for (const auto& c : keys) {
        SCOPED_TRACE(engine::KeyName(c.key));
        // The list is emptied for each key, so the comparison below proves exactly one click of
        // the right button: a second cast or a neighbour's number would fail.
        spy->skills.clear();
        Tap(c.key);
        EXPECT_EQ(spy->skills, std::vector<int>{c.skill});
    }
    const struct {
        PadButton pad;
        // Both shoulder buttons lead to the fifth skill, so six controller buttons cover five
        // skills.
        int skill;
    } pads[] = {{PadButton::South, 0}, {PadButton::East, 1},         {PadButton::West, 2},
                {PadButton::North, 3}, {PadButton::LeftShoulder, 4}, {PadButton::RightShoulder, 4}};
    for (const auto& c : pads) {
        SCOPED_TRACE(static_cast<int>(c.pad));
        spy->skills.clear();
        Tap(c.pad);
        EXPECT_EQ(spy->skills, std::vector<int>{c.skill});
    }
}

TEST_F(KeyMapTest, PEscapeAndStartPauseAndResumeTheBattle) {
    const struct {
        const char* name;
        engine::PlatformKind platform;
        Key key;
        // False means the key must not open the pause panel. On Android, Escape asks whether to
        // quit instead, which a test of its own checks.
        bool pauses;
    } cases[] = {
        {"P on the desktop", engine::PlatformKind::Desktop, Key::P, true},
        {"Escape on the desktop", engine::PlatformKind::Desktop, Key::Escape, true},
        {"P on Android", engine::PlatformKind::Android, Key::P, true},
        {"Escape on Android (the back key)", engine::PlatformKind::Android, Key::Escape, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.Input().platform = c.platform;
        Load(SceneNames::kGamePlay);
        // An earlier case may have left the game stopped, so this also shows that a fresh load
        // sets time running again; without that, the zero expected after the tap would prove
        // nothing.
        ASSERT_EQ(TimeScale(), 1.0f);
        Tap(c.key);
        EXPECT_EQ(world.Find("popupPause") != nullptr, c.pauses);
        if (c.pauses) {
            EXPECT_EQ(TimeScale(), 0.0f);
            // The time scale is 0 at this point. Shortcuts therefore have to be handled on each
            // step whether or not game time moves, or a paused battle could not be resumed by key.
            Tap(c.key);
            EXPECT_EQ(TimeScale(), 1.0f) << "the same key resumes";
            EXPECT_EQ(world.Find("popupPause"), nullptr);
        }
    }
    world.Input().platform = engine::PlatformKind::Desktop;
    // The last case ended with Escape on Android and its quit question open, so the battle is
    // loaded afresh before the controller is tried.
    Load(SceneNames::kGamePlay);
    Tap(PadButton::Start);
    EXPECT_EQ(TimeScale(), 0.0f) << "the controller's start pauses";
    Tap(PadButton::Start);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(KeyMapTest, OnAndroidEscapeStillAsksWhetherToQuit) {
    world.Input().platform = engine::PlatformKind::Android;
    Load(SceneNames::kGamePlay);
    Tap(Key::Escape);
    EXPECT_NE(world.Find("popupExit"), nullptr) << "the back key opened the quit confirmation";
    EXPECT_EQ(world.Find("popupPause"), nullptr) << "and not the pause panel";
    EXPECT_EQ(TimeScale(), 0.0f);
}

TEST_F(KeyMapTest, AKeyTapsOnlyWhatAFingerCouldTap) {
    Load(SceneNames::kGamePlay);
    SkillSpy* spy = SpyOnSkillButtons();
    Tap(Key::P);
    ASSERT_EQ(TimeScale(), 0.0f);
    Tap(Key::Num1); // the pause panel's shade covers the skill buttons
    EXPECT_TRUE(spy->skills.empty());
    Tap(Key::P);
    Tap(Key::Num1);
    // A single entry shows two things: the button works again after resuming, and the press made
    // under the shade was dropped rather than saved up for later.
    EXPECT_EQ(spy->skills, std::vector<int>{0});
}

TEST_F(KeyMapTest, EscapeGoesBackFromTheLevelSelectAndTheShop) {
    const struct {
        const char* scene;
        engine::PlatformKind platform;
        bool back;
    } cases[] = {
        {SceneNames::kSelectLevel, engine::PlatformKind::Desktop, true},
        {SceneNames::kShop, engine::PlatformKind::Desktop, true},
        {SceneNames::kSelectLevel, engine::PlatformKind::Android, true},
        {SceneNames::kShop, engine::PlatformKind::Android, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        world.Input().platform = c.platform;
        Load(c.scene);
        // On Android the scene has to react to the release alone. The desktop case goes through
        // Tap(), which sends the press and then the release.
        if (c.platform == engine::PlatformKind::Android) {
            // The phone's back key: a release without a press.
            world.Input().keysReleased[static_cast<size_t>(Key::Escape)] = true;
            world.Step(kStep);
        } else {
            Tap(Key::Escape);
        }
        // At 60 steps a second this is 2.5 seconds, which leaves room for the fade. Checking right
        // after the key would still find the old scene.
        Frames(150); // the screen fades out before it leaves
        // The emptiness test comes first because front() on an empty vector is undefined. It also
        // turns "nothing was loaded" into a plain failed expectation.
        const bool wentToMenu = !loads.empty() && loads.front() == SceneNames::kMenu;
        EXPECT_EQ(wentToMenu, c.back);
    }
}

TEST(KeyShortcutData, EveryScenesShortcutsNameKeysAndButtons) {
    for (std::string_view scene : SceneNames::kAll) {
        SCOPED_TRACE(std::string(scene));
        const std::vector<engine::KeyShortcut>& shortcuts = scenes::KeyShortcutsOf(std::string(scene));
        EXPECT_FALSE(shortcuts.empty());
        for (const engine::KeyShortcut& s : shortcuts) {
            // Either list may be empty, but not both, as such a shortcut could never be triggered.
            // The button's name is printed to show which entry is at fault.
            EXPECT_FALSE(s.keys.empty() && s.pads.empty()) << s.button;
        }
    }
}

} // namespace
