// The desktop window: an SDL window and renderer that show a world, with the
// mouse, touch screens and keys as the world's input and real frame times.
//
//   platform::SdlPlatform window;
//   std::string error;
//   if (!window.Open(options, error)) { no display: say so and stop }
//   while (window.PollEvents(&world.Input())) {     // pointers, Escape, screen size
//       world.Step(window.FrameSeconds());         // real time, at most 0.1 s
//       window.Present(world, "");                 // draws, shows, waits for the refresh
//   }
//
// The window is resizable, 1280 x 720 by default (landscape), and follows the
// display's pixel density: the world's screen is the window's size in pixels.
// Frames run at the display's refresh rate (vsync; when the display does not
// wait, the platform sleeps to that rate itself).
//
// Input (PollEvents with an InputState): the left mouse button is a touch
// (press began, drag moved, hold stationary, release ended; see
// platform/common/pointer_tracker.h) and so are the fingers of a touch screen; the
// mouse also sets mouseDown and mousePosition. Keys: Escape (or a device's back
// key), the arrows, W A S D, 1 to 5 (also on the keypad), J K L U I and P are
// the game's keys, pressed, held and released (a key's auto-repeat is no new
// press). A game controller (SDL's game-controller API; plugged in before or
// while the game runs) gives its buttons by position (South is A on most pads)
// and its left stick, with a dead zone, as padStick. Losing the window's focus
// (another window, or minimised) cancels the pointers and lets go of every key;
// the focus listener hears it leave and come back. Without an InputState only the
// window's own events are handled (a script feeds the input).
//
// Drawing (Present): the world at its own screen size, see
// platform/sdl/world_renderer.h. When that size is not the window's (a script
// set it), the frame is drawn at the world's size and scaled into the window
// with black bars, so scripted pixel positions mean the same as headless.
// A screenshot path writes that frame, at the world's size, as a PNG file.
// An overlay text (SetOverlayText) is drawn over the world in the middle of
// a dimmed screen. A note (ShowNote: the save cannot be written...) is drawn
// at the top of the screen on the game's label, in its font, for kNoteSeconds,
// then fades; notes given while one shows wait their turn.
//
// Lifetime: Open() initialises SDL's video, SDL_image and SDL_ttf; the
// destructor (or Close()) releases them. One window per process. Main thread only.
#pragma once

#include "engine/assets.h"
#include "engine/world.h"
#include "platform/common/pointer_tracker.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_GameController;
union SDL_Event;
struct SDL_MouseButtonEvent;
struct SDL_TouchFingerEvent;
struct SDL_KeyboardEvent;
struct SDL_ControllerButtonEvent;

namespace platform {

class TextureCache;
class TextRenderer;
class WorldRenderer;

struct SdlWindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Bossfall";
    std::string dataDir;  // sprite files are relative to it
    std::string fontFile; // a TrueType font; texts are not drawn when it cannot be opened
};

class SdlPlatform {
public:
    SdlPlatform();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False, with the reason, when no window can be opened: no display (SDL's
    // offscreen and dummy drivers count as none unless SDL_VIDEODRIVER names them).
    bool Open(const SdlWindowOptions& options, std::string& error);
    void Close();
    bool IsOpen() const { return window != nullptr; }

    // Handles the window's events; see above. False once the window was asked to close.
    bool PollEvents(engine::InputState* input);
    // Real seconds since the previous call, at most 0.1 (the first call: one refresh).
    double FrameSeconds();
    // Draws the world, writes it to `screenshotPath` when not empty (a failure
    // is printed on standard error), shows it and waits for the next refresh.
    // False when the screenshot could not be written.
    bool Present(engine::World& world, const std::string& screenshotPath);
    // Called from PollEvents with false when the window loses the focus and with
    // true when it gets it back (the played game pauses the battle on leaving).
    void SetFocusListener(std::function<void(bool focused)> listener) { focusListener = std::move(listener); }
    // A notice drawn over the world, dimming it, until set to "" (an ad on the screen).
    void SetOverlayText(std::string text) { overlayText = std::move(text); }
    // A short note for the player, shown at the top of the screen (see above).
    void ShowNote(std::string text) { notes.push_back(std::move(text)); }
    static constexpr double kNoteSeconds = 6;

    // Decodes every picture of `sprites` (a small raster of each, files under the data
    // folder) before the first frame. False with the index of the first one that cannot be
    // decoded and SDL's reason.
    bool DecodesEvery(const std::vector<engine::Sprite>& sprites, size_t& failed, std::string& error) const;
    // Puts the text on the system's clipboard; false when it could not.
    bool SetClipboardText(const std::string& text);

    // The window's drawable size in pixels.
    int PixelWidth() const;
    int PixelHeight() const;

private:
    bool SaveFrame(int width, int height, const std::string& path);
    // PollEvents' handlers, one per kind of event.
    void HandleEvent(const SDL_Event& e, engine::InputState* input);
    void HandleInputEvent(const SDL_Event& e, engine::InputState& input);
    void OnMouseButton(const SDL_MouseButtonEvent& e);
    void OnFinger(const SDL_TouchFingerEvent& e);
    void OnKey(const SDL_KeyboardEvent& e, engine::InputState& input);
    void OnPadButton(const SDL_ControllerButtonEvent& e, engine::InputState& input);
    void OpenController(int deviceIndex);
    void CloseController(int32_t instanceId);
    void CloseControllers();
    void ReleaseAllKeys(engine::InputState* input);
    void FillKeysAndPad(engine::InputState& input);
    void DrawOverlay(int width, int height);
    void DrawNote(int width, int height);
    void WaitForRefresh();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr; // the world's own size, when it is not the window's
    int frameWidth = 0, frameHeight = 0;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<TextRenderer> texts;
    std::unique_ptr<WorldRenderer> drawer;
    PointerTracker pointers;
    std::array<bool, static_cast<size_t>(engine::Key::Count)> keysHeld{};
    std::array<bool, static_cast<size_t>(engine::PadButton::Count)> padHeld{};
    std::vector<_SDL_GameController*> controllers;
    std::string overlayText;
    std::function<void(bool)> focusListener;
    std::string dataDir;
    std::vector<std::string> notes; // the first is on the screen
    uint64_t noteShownAt = 0;        // performance counter when it appeared; 0: not yet
    bool closeRequested = false;
    bool ttfStarted = false;
    uint64_t lastFrameCounter = 0;
    uint64_t lastPresentCounter = 0;
    double refreshSeconds = 1.0 / 60;
};

} // namespace platform
