// The desktop window's events as the game's input: SDL events pushed into a
// window of SDL's dummy video driver (no display needed) and read by PollEvents,
// one handler per kind of event.
#ifdef BOSSFALL_HAVE_SDL

#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Each test pushes hand-made events into SDL's queue, lets PollEvents translate them, and reads
// the result from one shared engine::InputState. SetUp opens the window and drains its opening
// events, so later polls see what the test pushed. Held keys and pressed pointers carry over from
// one Poll() to the next, which makes the order of pushes and polls part of each test. TearDown
// closes the window before it puts the driver variable back.
class SdlEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string because the pointer from getenv may not survive the
        // setenv below. The optional keeps "not set" apart from "set to nothing", so TearDown can
        // restore either state.
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) {
            previousDriver = old;
        }
        // The last argument, 1, overwrites a driver already chosen in the environment; with 0 an
        // existing value would win and a real window could open.
        setenv("SDL_VIDEODRIVER", "dummy", 1); // asked for by name: Open() takes it
        platform::SdlWindowOptions options;
        options.width = 800;
        options.height = 600;
        std::string error;
        if (!window.Open(options, error)) {
            // The skip returns from SetUp at once, so a window that failed to open is not polled
            // and the test body does not run. TearDown still runs and restores the variable.
            GTEST_SKIP() << "no offscreen SDL window: " << error;
        }
        Poll(); // the window's own events of its opening
    }
    void TearDown() override {
        window.Close();
        if (previousDriver) {
            setenv("SDL_VIDEODRIVER", previousDriver->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

    // One frame's input after the pushed events.
    engine::InputState& Poll() {
        // Ending the old frame comes first, so its one-frame facts, such as a key's press, are
        // gone before new events arrive. Done after the poll, it would wipe out what the test is
        // about to check.
        input.EndFrame();
        open = window.PollEvents(&input);
        return input;
    }

    // SDL copies the event into its queue, so a local value may be passed. The result is 1 when
    // queued, 0 when a filter dropped it and negative on an error. A failed assertion leaves only
    // this helper; the calling test is marked failed but goes on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // The last parameter names the mouse the event comes from. Passing SDL_TOUCH_MOUSEID marks it
    // as one that SDL made out of a finger's touch.
    static SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    // SDL gives finger positions as shares of the window from 0 to 1, not as pixels; the
    // conversion to pixels is what the finger test checks.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event FocusLost() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        return e;
    }

    std::optional<std::string> previousDriver;
    platform::SdlPlatform window;
    engine::InputState input;
    bool open = true;
};

TEST_F(SdlEventsTest, TheLeftMouseButtonIsATouchAndATouchScreensMouseCopyIsSkipped) {
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(Poll().touches.empty()) << "the right button, and a finger's copy as the mouse";

    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    ASSERT_EQ(Poll().touches.size(), 1u);
    EXPECT_EQ(input.touches[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(input.touches[0].position.x, 100);
    EXPECT_EQ(input.touches[0].position.y, 200);
    EXPECT_TRUE(input.mouseDown);
    EXPECT_EQ(input.screenWidth, window.PixelWidth());

    // A finished touch stays in the list for the frame in which it ends, so the size is still 1
    // and only the phase changes.
    Push(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 200));
    ASSERT_EQ(Poll().touches.size(), 1u);
    EXPECT_EQ(input.touches[0].phase, engine::TouchPhase::Ended);
}

TEST_F(SdlEventsTest, FingersAreTouchesAtTheirShareOfTheWindow) {
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    ASSERT_EQ(Poll().touches.size(), 1u);
    EXPECT_EQ(input.touches[0].phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(input.touches[0].position.x, 0.5f * static_cast<float>(window.PixelWidth()));
    EXPECT_FLOAT_EQ(input.touches[0].position.y, 0.25f * static_cast<float>(window.PixelHeight()));
    EXPECT_FALSE(input.mouseDown);

    Push(Finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5)); // the mouse is another pointer
    ASSERT_EQ(Poll().touches.size(), 2u);
    Push(Finger(SDL_FINGERUP, 7, 0.75f, 0.25f));
    Poll();
    // The mouse button pushed earlier is still down, so its touch can share the list with the
    // finger's. Counting the ended ones avoids relying on their order and shows that lifting the
    // finger did not end the mouse's touch.
    int ended = 0;
    for (const engine::Touch& touch : input.touches) {
        ended += touch.phase == engine::TouchPhase::Ended ? 1 : 0;
    }
    EXPECT_EQ(ended, 1);
}

TEST_F(SdlEventsTest, KeysArePressedHeldAndReleasedAndARepeatIsNoNewPress) {
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Push(Key(SDL_KEYDOWN, SDLK_F12)); // not a key of the game
    Poll();
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Escape));
    EXPECT_TRUE(input.GetKey(engine::Key::Escape));

    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1));
    Poll();
    EXPECT_FALSE(input.GetKeyDown(engine::Key::Escape)) << "the key's auto-repeat";
    EXPECT_TRUE(input.GetKey(engine::Key::Escape));

    Push(Key(SDL_KEYUP, SDLK_ESCAPE));
    Poll();
    EXPECT_TRUE(input.GetKeyUp(engine::Key::Escape));
    EXPECT_FALSE(input.GetKey(engine::Key::Escape));
}

TEST_F(SdlEventsTest, LosingTheFocusCancelsThePointersAndLetsGoOfTheKeys) {
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    Push(Key(SDL_KEYDOWN, SDLK_LEFT));
    Poll();
    // No button-up or key-up is pushed here. The cancelled touch and the released key have to come
    // from the focus event itself, otherwise both would stay held when their releases go to
    // another window.
    Push(FocusLost());
    Poll();
    ASSERT_EQ(input.touches.size(), 1u);
    EXPECT_EQ(input.touches[0].phase, engine::TouchPhase::Cancelled);
    EXPECT_TRUE(input.GetKeyUp(engine::Key::Left));
    EXPECT_FALSE(input.GetKey(engine::Key::Left));
}

TEST_F(SdlEventsTest, WithoutAnInputOnlyTheWindowsOwnEventsCountAndClosingEndsThePolls) {
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    // Polling without an input still empties the queue. The press is used up here, which is why
    // the next Poll() finds no touch.
    EXPECT_TRUE(window.PollEvents(nullptr));
    EXPECT_TRUE(Poll().touches.empty()) << "a script feeds the input: the mouse press was not kept";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window.PollEvents(nullptr));
    // The quit event was already taken by the poll above, so this second answer of false must come
    // from what the window remembers.
    Poll();
    EXPECT_FALSE(open) << "a window asked to close stays closing";
}

} // namespace

#endif
