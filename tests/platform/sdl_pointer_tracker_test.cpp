// The desktop's mouse and fingers as the game's touches, frame by frame.
#ifdef BOSSFALL_HAVE_SDL

#include "platform/common/pointer_tracker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::PointerTracker;
// Scripts presses, moves, releases and cancels into a PointerTracker and reads the outcome back as
// one short text per frame. Frame does the reading: it fills a new InputState, and filling also
// moves the tracker on, so a began touch reads as stationary the next time and an ended or
// cancelled one is told once and then gone. Events put in between two Frame calls share a frame,
// which makes the order of events and Frame calls the scenario itself.
constexpr int64_t kMouse = PointerTracker::kMouse;

// "id:phase@x,y ..." and "down" when the mouse button is held in the frame.
std::string Frame(PointerTracker& pointers) {
    engine::InputState input;
    pointers.FillInput(input);
    // Indexed by the numeric value of the touch's phase, so the order here has to match the order
    // of the enum.
    static const char* kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
    std::string seen;
    for (const engine::Touch& t : input.touches) {
        seen += std::to_string(t.fingerId) + ":" + kPhases[static_cast<int>(t.phase)] + "@" +
                std::to_string(static_cast<int>(t.position.x)) + "," +
                std::to_string(static_cast<int>(t.position.y)) + " ";
    }
    if (input.mouseDown) {
        seen += "down ";
    }
    // Each entry leaves a space behind it, which is cut off here; "-" stands for a frame with no
    // touch and no button.
    return seen.empty() ? "-" : seen.substr(0, seen.size() - 1);
}

TEST(PointerTracker, MouseDragIsOneTouch) {
    PointerTracker pointers;
    pointers.Press(kMouse, {10, 20});
    EXPECT_EQ(Frame(pointers), "0:began@10,20 down");
    EXPECT_EQ(Frame(pointers), "0:stationary@10,20 down");
    pointers.Move(kMouse, {15, 20});
    pointers.Move(kMouse, {30, 25});
    EXPECT_EQ(Frame(pointers), "0:moved@30,25 down") << "one frame, the last position";
    pointers.Move(kMouse, {30, 25});
    EXPECT_EQ(Frame(pointers), "0:stationary@30,25 down") << "a move to the same pixel is no move";
    pointers.Release(kMouse, {31, 25});
    EXPECT_EQ(Frame(pointers), "0:ended@31,25");
    EXPECT_EQ(Frame(pointers), "-");
    EXPECT_EQ(pointers.PointerCount(), 0u);
}

TEST(PointerTracker, AQuickClickIsSeenByTwoFrames) {
    PointerTracker pointers;
    pointers.Press(kMouse, {5, 5});
    // Both events arrive before the first read, so the tracker has to hold the release back for
    // the following frame.
    pointers.Release(kMouse, {5, 5});
    EXPECT_EQ(Frame(pointers), "0:began@5,5 down") << "buttons see the press";
    EXPECT_EQ(Frame(pointers), "0:ended@5,5") << "and then the release";
    EXPECT_EQ(Frame(pointers), "-");
}

TEST(PointerTracker, FingersTakeTheLowestFreeId) {
    PointerTracker pointers;
    pointers.Press(kMouse, {1, 1});
    pointers.Press(7, {100, 100});
    EXPECT_EQ(Frame(pointers), "0:began@1,1 1:began@100,100 down");
    pointers.Release(kMouse, {1, 1});
    pointers.Move(7, {110, 100});
    EXPECT_EQ(Frame(pointers), "0:ended@1,1 1:moved@110,100");
    pointers.Press(9, {50, 50});
    EXPECT_EQ(Frame(pointers), "0:began@50,50 1:stationary@110,100") << "touch 0 is free again";
    pointers.Move(kMouse, {3, 3}); // the mouse is not pressed: no touch
    EXPECT_EQ(Frame(pointers), "0:stationary@50,50 1:stationary@110,100");
}

TEST(PointerTracker, LosingTheWindowCancelsAndTheMouseIsTrackedUnpressed) {
    PointerTracker pointers;
    pointers.Press(kMouse, {10, 10});
    EXPECT_EQ(Frame(pointers), "0:began@10,10 down");
    pointers.CancelAll();
    // The cancelled touch keeps its last position, and the button no longer counts as held in that
    // same frame.
    EXPECT_EQ(Frame(pointers), "0:cancelled@10,10");
    EXPECT_EQ(Frame(pointers), "-");

    pointers.Move(kMouse, {70, 80});
    engine::InputState input;
    pointers.FillInput(input);
    EXPECT_FALSE(input.mouseDown);
    EXPECT_EQ(input.mousePosition.x, 70);
    EXPECT_EQ(input.mousePosition.y, 80);
}

} // namespace

#endif // BOSSFALL_HAVE_SDL
