// The desktop window: SDL set-up, events, frame pacing, drawing and screenshots.
#include "platform/sdl/sdl_platform.h"

#include "platform/common/letterbox.h"

#include "engine/assets.h"
#include "platform/sdl/text_renderer.h"
#include "platform/sdl/texture_cache.h"
#include "platform/sdl/world_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// Ceiling of the step FrameSeconds hands out: after a stall of 0.25 s the caller still gets 0.1 s,
// and the rest is dropped, not carried over.
constexpr double kLongestFrame = 0.1;

// Window coordinates to drawable pixels (they differ on high-density displays).
engine::Vec2 ToPixels(SDL_Window* window, SDL_Renderer* renderer, int x, int y) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    // A 1280-wide window with 2560 pixels of output gives sx = 2, so x = 100 becomes 200. A size
    // of 0 falls back to a factor of 1 rather than dividing by zero.
    const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

// The game's key for an SDL key, or Key::Count for one the game does not know.
engine::Key GameKey(const SDL_Keysym& key) {
    using engine::Key;
    // The back key is matched by scancode, before the switch, which goes by keycode. The letters
    // therefore follow the user's keyboard layout, not the physical place of the key.
    if (key.scancode == SDL_SCANCODE_AC_BACK) {
        return Key::Escape;
    }
    switch (key.sym) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_AC_HOME:
        return Key::Home;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_w:
        return Key::W;
    case SDLK_a:
        return Key::A;
    case SDLK_s:
        return Key::S;
    case SDLK_d:
        return Key::D;
    case SDLK_1:
    case SDLK_KP_1:
        return Key::Num1;
    case SDLK_2:
    case SDLK_KP_2:
        return Key::Num2;
    case SDLK_3:
    case SDLK_KP_3:
        return Key::Num3;
    case SDLK_4:
    case SDLK_KP_4:
        return Key::Num4;
    case SDLK_5:
    case SDLK_KP_5:
        return Key::Num5;
    case SDLK_j:
        return Key::J;
    case SDLK_k:
        return Key::K;
    case SDLK_l:
        return Key::L;
    case SDLK_u:
        return Key::U;
    case SDLK_i:
        return Key::I;
    case SDLK_p:
        return Key::P;
    default:
        // Count is also the length of keysHeld, so it must never be used as an index; OnKey
        // returns early on it.
        return Key::Count;
    }
}

// The game's controller button for an SDL one, or PadButton::Count.
engine::PadButton GamePadButton(Uint8 button) {
    using engine::PadButton;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::North;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    default:
        return PadButton::Count;
    }
}

constexpr float kStickDeadZone = 0.25f; // of the stick's reach: a resting stick is never quite at 0

// The left stick as -1..1 per axis, y up, 0 inside the dead zone and rescaled beyond it.
engine::Vec2 LeftStick(SDL_GameController* controller) {
    // Dividing by 32767 lets the lowest raw value, -32768, land slightly beyond -1; the cap on the
    // scaled length below absorbs that.
    const float x =
        static_cast<float>(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f;
    // SDL's vertical axis grows downwards, hence the minus sign.
    const float y =
        -static_cast<float>(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY)) / 32767.0f;
    const float length = std::sqrt(x * x + y * y);
    // The dead zone is round, judged on the length of both axes together. Returning here also
    // keeps the division by length below away from zero.
    if (length <= kStickDeadZone) {
        return {};
    }
    // Subtracting the dead zone makes the output start at 0 at its edge instead of jumping to
    // 0.25. A push of 0.5 gives (0.5 - 0.25) / 0.75, about 0.33; a corner push longer than 1 is
    // capped at 1, its direction kept.
    const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
    return {x / length * scaled, y / length * scaled};
}

// The largest rectangle of the frame's proportions centred in the window.
} // namespace

// Defined here, not in the header, because the unique_ptr members point to types the header only
// declares; this file includes their full definitions.
SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
    Close();
}

bool SdlPlatform::Open(const SdlWindowOptions& options, std::string& error) {
    // Opening twice starts from nothing: whatever an earlier Open made is released first.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // A controller is a bonus: without the subsystem the game plays on with keys and pointers.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "bossfall: no game controllers (%s)\n", SDL_GetError());
    }
    // Without a display SDL falls back to drawing into memory: no window anyone sees,
    // so that counts as none unless it was asked for by name (SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // The comparison with the requested name ignores case, so asking for "Dummy" accepts the
    // driver "dummy". A fallback to such a driver without a matching request is refused.
    if (driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
        error = "no display was found";
        Close();
        return false;
    }
    // SDL applies this hint to textures as they are created, so it has to be set before the first
    // one. It smooths the frame that Present scales into the window.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        error = SDL_GetError();
        Close();
        return false;
    }
    renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // The software renderer is the second choice and is not asked for vsync; WaitForRefresh then
    // does the pacing.
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer == nullptr) {
        error = SDL_GetError();
        Close();
        return false;
    }
    // Filled rectangles need blending for their alpha to count: without it the overlay's dimming
    // would be solid black.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when it does not know it; refreshSeconds then keeps its value, 1/60
    // by default. A 144 Hz display gives about 0.0069 s.
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) {
        refreshSeconds = 1.0 / mode.refresh_rate;
    }
    (void)IMG_Init(IMG_INIT_PNG); // for screenshots; SVG needs no set-up

    dataDir = options.dataDir;
    textures = std::make_unique<TextureCache>(renderer, options.dataDir);
    texts = std::make_unique<TextRenderer>(renderer);
    // A missing font or a failed TTF_Init does not fail Open: the window works without texts, and
    // ttfStarted records whether Close owes a TTF_Quit.
    if (TTF_Init() == 0) {
        ttfStarted = true;
        std::string fontError;
        if (!texts->Open(options.fontFile, fontError)) {
            std::fprintf(stderr, "bossfall: %s; texts are not drawn\n", fontError.c_str());
        }
    } else {
        std::fprintf(stderr, "bossfall: cannot start SDL_ttf (%s); texts are not drawn\n", TTF_GetError());
    }
    // The drawer is given the texture cache and the text renderer, so it is made after them, and
    // Close drops it before them.
    drawer = std::make_unique<WorldRenderer>(renderer, *textures, *texts);
    closeRequested = false;
    // Zero means "no earlier frame" to FrameSeconds and WaitForRefresh, so time spent before or
    // during Open is not counted as a frame.
    lastFrameCounter = 0;
    lastPresentCounter = 0;
    return true;
}

// Releases things in the reverse order of their dependence, and tests or nulls each one, so it can
// run on a half-finished Open, and twice in a row.
void SdlPlatform::Close() {
    CloseControllers();
    drawer.reset();
    texts.reset(); // closes its fonts: before TTF_Quit
    // The cached textures belong to the renderer, so they go before SDL_DestroyRenderer, as does
    // the frame texture below.
    textures.reset();
    if (ttfStarted) {
        TTF_Quit();
        ttfStarted = false;
    }
    if (frame != nullptr) {
        SDL_DestroyTexture(frame);
        frame = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    const bool wasOpen = window != nullptr;
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    // Open can fail after the video subsystem started but before a window existed; SDL_WasInit
    // catches that case. When nothing was started, as in the first Open's own Close, the block is
    // skipped.
    if (wasOpen || SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool SdlPlatform::SetClipboardText(const std::string& text) {
    // The clipboard belongs to SDL's video subsystem, so without an open window the call is not
    // tried and the answer is false.
    return window != nullptr && SDL_SetClipboardText(text.c_str()) == 0;
}

int SdlPlatform::PixelWidth() const {
    int w = 0, h = 0;
    if (renderer != nullptr) {
        SDL_GetRendererOutputSize(renderer, &w, &h);
    }
    return w;
}

int SdlPlatform::PixelHeight() const {
    int w = 0, h = 0;
    if (renderer != nullptr) {
        SDL_GetRendererOutputSize(renderer, &w, &h);
    }
    return h;
}

bool SdlPlatform::PollEvents(engine::InputState* input) {
    if (window == nullptr) {
        return false;
    }
    SDL_Event e;
    // The whole queue is drained before the state is copied into the input, so a key pressed and
    // released between two polls shows as both pressed and released, but not as held.
    while (SDL_PollEvent(&e) != 0) {
        HandleEvent(e, input);
    }
    if (input != nullptr) {
        const int w = PixelWidth(), h = PixelHeight();
        // A size of zero, when the output size cannot be had, leaves the previous screen size in
        // place.
        if (w > 0 && h > 0) {
            input->screenWidth = w;
            input->screenHeight = h;
        }
        pointers.FillInput(*input);
        FillKeysAndPad(*input);
    }
    // Once set, the request stays: every later call returns false too, until Open resets it.
    return !closeRequested;
}

// Without an InputState only the window's own events count: closing, focus and controllers.
void SdlPlatform::HandleEvent(const SDL_Event& e, engine::InputState* input) {
    switch (e.type) {
    case SDL_QUIT:
        closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Pointers and keys are let go before the listener is called, since their release
            // events may go to another window and would otherwise leave them held.
            pointers.CancelAll();
            ReleaseAllKeys(input);
        }
        if (focusListener &&
            (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
            focusListener(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // The same field means two things: a device index when a controller is added, an instance
        // id when one is removed. The two handlers take different numbers and must not be swapped.
        OpenController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(e.cdevice.which);
        break;
    default:
        if (input != nullptr) {
            HandleInputEvent(e, *input);
        }
        break;
    }
}

void SdlPlatform::HandleInputEvent(const SDL_Event& e, engine::InputState& input) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnMouseButton(e.button);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            pointers.Move(PointerTracker::kMouse, ToPixels(window, renderer, e.motion.x, e.motion.y));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        OnFinger(e.tfinger);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(e.key, input);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        OnPadButton(e.cbutton, input);
        break;
    default:
        break;
    }
}

// Touches arrive as fingers as well; their copies as mouse events (buttons and motion) are skipped.
void SdlPlatform::OnMouseButton(const SDL_MouseButtonEvent& e) {
    if (e.button != SDL_BUTTON_LEFT || e.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    const engine::Vec2 at = ToPixels(window, renderer, e.x, e.y);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        pointers.Press(PointerTracker::kMouse, at);
    } else {
        pointers.Release(PointerTracker::kMouse, at);
    }
}

void SdlPlatform::OnFinger(const SDL_TouchFingerEvent& e) {
    // Finger positions are shares of the window; ids are kept apart from the mouse's.
    const engine::Vec2 at{e.x * static_cast<float>(PixelWidth()), e.y * static_cast<float>(PixelHeight())};
    const int64_t id = e.fingerId;
    // Negative ids all move down by one (-1 becomes -2, -2 becomes -3) and the others stay, so no
    // two fingers end up sharing a key.
    const int64_t key = id < 0 ? id - 1 : id; // never the mouse's key (-1)
    if (e.type == SDL_FINGERDOWN) {
        pointers.Press(key, at);
    } else if (e.type == SDL_FINGERMOTION) {
        pointers.Move(key, at);
    } else {
        pointers.Release(key, at);
    }
}

void SdlPlatform::OnKey(const SDL_KeyboardEvent& e, engine::InputState& input) {
    const engine::Key key = GameKey(e.keysym);
    if (key == engine::Key::Count) {
        return;
    }
    const auto k = static_cast<size_t>(key);
    if (e.type == SDL_KEYDOWN) {
        // Auto-repeat sends more key-down events; only the first counts as a press, while the held
        // state is simply set again.
        if (e.repeat == 0) {
            input.keysPressed[k] = true;
        }
        keysHeld[k] = true;
    } else {
        input.keysReleased[k] = true;
        keysHeld[k] = false;
    }
}

void SdlPlatform::OnPadButton(const SDL_ControllerButtonEvent& e, engine::InputState& input) {
    const engine::PadButton button = GamePadButton(e.button);
    if (button == engine::PadButton::Count) {
        return;
    }
    const auto b = static_cast<size_t>(button);
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        input.padPressed[b] = true;
    }
    // One array serves all controllers, so the latest event for a button decides its state,
    // whichever pad sent it. Unlike keys, buttons have no release flag here.
    padHeld[b] = e.type == SDL_CONTROLLERBUTTONDOWN;
}

void SdlPlatform::CloseController(int32_t instanceId) {
    for (auto it = controllers.begin(); it != controllers.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
            SDL_GameControllerClose(*it);
            // erase invalidates the iterator, so the loop has to stop right after it.
            controllers.erase(it);
            break;
        }
    }
    // With no pad left, no button-up event can come to clear a button that was down when the pad
    // was unplugged.
    if (controllers.empty()) {
        padHeld.fill(false);
    }
}

void SdlPlatform::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    // For a device that is already open SDL returns the same pointer and raises its count, which
    // is what the search below relies on.
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    // The added event also comes for controllers opened already at start-up.
    if (std::find(controllers.begin(), controllers.end(), controller) != controllers.end()) {
        SDL_GameControllerClose(controller); // each open counts; keep one
        return;
    }
    controllers.push_back(controller);
}

void SdlPlatform::CloseControllers() {
    for (SDL_GameController* controller : controllers) {
        SDL_GameControllerClose(controller);
    }
    controllers.clear();
    padHeld.fill(false);
}

void SdlPlatform::ReleaseAllKeys(engine::InputState* input) {
    // Each held key gets a release flag so the game sees it end; without an input the holds are
    // just forgotten.
    for (size_t k = 0; k < keysHeld.size(); ++k) {
        if (keysHeld[k] && input != nullptr) {
            input->keysReleased[k] = true;
        }
    }
    keysHeld.fill(false);
    padHeld.fill(false);
}

void SdlPlatform::FillKeysAndPad(engine::InputState& input) {
    input.keysHeld = keysHeld;
    input.padHeld = padHeld;
    // Reset first, so a stick that has returned to rest reads 0 instead of its last push.
    input.padStick = {};
    for (SDL_GameController* controller : controllers) {
        const engine::Vec2 stick = LeftStick(controller);
        // Comparing with exactly 0 works because LeftStick returns an exact zero inside the dead
        // zone; a resting pad thus does not hide another one in use.
        if (stick.x != 0 || stick.y != 0) {
            input.padStick = stick; // the first pad whose stick is pushed
            break;
        }
    }
}

double SdlPlatform::FrameSeconds() {
    const uint64_t now = SDL_GetPerformanceCounter();
    double seconds = refreshSeconds;
    if (lastFrameCounter != 0) {
        seconds =
            static_cast<double>(now - lastFrameCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    // The true time is stored even when the result is clamped, so one long stall shortens no later
    // step and lengthens none.
    lastFrameCounter = now;
    return std::clamp(seconds, 0.0, kLongestFrame);
}

bool SdlPlatform::Present(engine::World& world, const std::string& screenshotPath) {
    if (window == nullptr) {
        return false;
    }
    const engine::InputState& input = world.Input();
    // At least 1, so that the frame texture is never asked for with an empty size.
    const int worldWidth = std::max(1, input.screenWidth);
    const int worldHeight = std::max(1, input.screenHeight);
    const int outWidth = PixelWidth(), outHeight = PixelHeight();
    const bool scaled = worldWidth != outWidth || worldHeight != outHeight;
    // The texture is kept between frames and remade only when the world's size changes, or tried
    // again when the last creation failed.
    if (scaled && (frame == nullptr || frameWidth != worldWidth || frameHeight != worldHeight)) {
        if (frame != nullptr) {
            SDL_DestroyTexture(frame);
        }
        frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, worldWidth,
                                  worldHeight);
        frameWidth = worldWidth;
        frameHeight = worldHeight;
    }
    // When the texture cannot be made or set as target, the world is drawn straight to the window,
    // without scaling; everything below goes by toFrame, not by scaled.
    const bool toFrame = scaled && frame != nullptr && SDL_SetRenderTarget(renderer, frame) == 0;

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    drawer->Draw(world, worldWidth, worldHeight);
    if (!overlayText.empty()) {
        DrawOverlay(worldWidth, worldHeight);
    }
    // Drawn last, so a note stays readable above the overlay's dimming.
    DrawNote(worldWidth, worldHeight);
    bool saved = true;
    if (!screenshotPath.empty()) {
        // The pixels are read before the target is switched back and before presenting: SDL reads
        // the current target, so the picture has no black bars, and after a present the back
        // buffer's contents can no longer be relied on.
        saved = SaveFrame(toFrame ? worldWidth : outWidth, toFrame ? worldHeight : outHeight, screenshotPath);
    }
    if (toFrame) {
        SDL_SetRenderTarget(renderer, nullptr);
        // Clearing the whole window to black is what makes the bars; the copy then covers only the
        // fitted box.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const platform::Box fit = platform::Letterbox(worldWidth, worldHeight, outWidth, outHeight);
        const SDL_Rect box{fit.x, fit.y, fit.width, fit.height};
        SDL_RenderCopy(renderer, frame, nullptr, &box);
    }
    SDL_RenderPresent(renderer);
    WaitForRefresh();
    return saved;
}

void SdlPlatform::DrawOverlay(int width, int height) {
    // An alpha of 200 out of 255 leaves about a fifth of the world's brightness visible.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 200);
    const SDL_Rect all{0, 0, width, height};
    SDL_RenderFillRect(renderer, &all);
    const engine::Rect box{0, 0, static_cast<float>(width), static_cast<float>(height)};
    // The text size follows the height, 51 pixels at 720, and never falls below 8.
    texts->Draw(overlayText, std::max(8, height / 14), engine::Color::White(), engine::TextAlignment::Center,
                box, 1);
}

bool SdlPlatform::DecodesEvery(const std::vector<engine::Sprite>& sprites, size_t& failed,
                               std::string& error) const {
    for (size_t i = 0; i < sprites.size(); ++i) {
        // dataDir is set by Open, so this check has to come after it. It uses no renderer, only
        // surfaces in memory.
        const std::string path = dataDir + "/" + sprites[i].file;
        SDL_Surface* surface = nullptr;
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            // 16 pixels wide, with a height of 0 telling SDL_image to keep the proportions. The
            // loader leaves the file open, so it is closed here.
            surface = IMG_LoadSizedSVG_RW(file, 16, 0);
            SDL_RWclose(file);
        }
        // A file that cannot be opened ends here as well, since the surface is still null.
        if (surface == nullptr) {
            failed = i;
            error = SDL_GetError();
            return false;
        }
        SDL_FreeSurface(surface);
    }
    return true;
}

// The note on the game's panel (panel_popup): its corners at their own shape, and a
// plain stretch of its edges between them (not the title tab nor the gem of its middle).
void SdlPlatform::DrawNote(int width, int height) {
    if (notes.empty()) {
        return;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    // The clock starts when a note is first drawn, not when it was given, so each waiting note
    // gets its full time.
    if (noteShownAt == 0) {
        noteShownAt = now;
    }
    const double shown =
        static_cast<double>(now - noteShownAt) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (shown >= kNoteSeconds) {
        // Zeroing the time makes the next note start its own clock on the next frame; this frame
        // shows none.
        notes.erase(notes.begin());
        noteShownAt = 0;
        return;
    }
    constexpr double kFade = 0.4;
    // The nearer end of the note's time sets the fade, in and out alike: 0.2 s after appearing, or
    // 0.2 s before the end, alpha is 0.5, and in between it stays at 1.
    const double alpha = std::clamp(std::min(shown, kNoteSeconds - shown) / kFade, 0.0, 1.0);
    const float scale = static_cast<float>(height) / 1080.0f; // canvas units to pixels
    // Half the box's height, and also the side of a drawn corner. At a height of 720 the scale is
    // 2/3, so half is 32 and the box is 960 wide, 64 high and 16 from the top.
    const int half = std::max(12, static_cast<int>(std::lround(48 * scale)));
    // A narrow window limits the width, leaving half / 2 free on each side.
    const int boxWidth = std::min(width - half, static_cast<int>(std::lround(1440 * scale)));
    const SDL_Rect box{(width - boxWidth) / 2, static_cast<int>(std::lround(24 * scale)), boxWidth, 2 * half};
    const engine::Sprite* panel = engine::Sprites::Get("panel_popup");
    // The panel's corner is 80 of its 880 units wide: drawn so that it is `half` pixels.
    SDL_Texture* picture = panel != nullptr ? textures->Get(*panel, static_cast<float>(half) / 80.0f) : nullptr;
    int pw = 0, ph = 0;
    if (picture != nullptr && SDL_QueryTexture(picture, nullptr, nullptr, &pw, &ph) == 0) {
        SDL_SetTextureAlphaMod(picture, static_cast<Uint8>(alpha * 255));
        // Measured from the picture's real width, so the cuts fit whatever size the cache
        // returned: 352 pixels wide gives a corner of 32 and a plain stretch of 64 - 32 = 32.
        const int corner = pw * 80 / 880;
        const int plain = std::max(1, pw * 160 / 880 - corner); // between the corner and the title tab
        // The upper and lower row are each half high and together fill the box; the part of the
        // panel between them is left out.
        const int rows[2][2] = {{0, box.y}, {ph - corner, box.y + half}}; // source and screen y
        for (const auto& row : rows) {
            const SDL_Rect from[3] = {{0, row[0], corner, corner},
                                      {corner, row[0], plain, corner},
                                      {pw - corner, row[0], corner, corner}};
            // Corners keep their shape while the middle piece stretches over the rest, 960 - 64 =
            // 896 pixels in the example above.
            const SDL_Rect to[3] = {{box.x, row[1], half, half},
                                    {box.x + half, row[1], box.w - 2 * half, half},
                                    {box.x + box.w - half, row[1], half, half}};
            for (int i = 0; i < 3; ++i) {
                SDL_RenderCopy(renderer, picture, &from[i], &to[i]);
            }
        }
        // The texture comes from the shared cache, so its opacity is put back; otherwise other
        // uses of it would be drawn faded.
        SDL_SetTextureAlphaMod(picture, 255);
    } else {
        // Without the panel picture a plain rectangle with the same fade carries the text, so the
        // message still shows.
        SDL_SetRenderDrawColor(renderer, 38, 42, 100, static_cast<Uint8>(alpha * 230));
        SDL_RenderFillRect(renderer, &box);
    }
    engine::Color ink = engine::Color::White();
    ink.a = static_cast<float>(alpha);
    const engine::Rect textBox{static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                               static_cast<float>(box.h)};
    texts->Draw(notes.front(), std::max(8, static_cast<int>(std::lround(34 * scale))), ink,
                engine::TextAlignment::Center, textBox, 1);
}

bool SdlPlatform::SaveFrame(int width, int height, const std::string& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // Each step runs only if the one before succeeded, so a failed allocation never has its pixels
    // touched. The read takes whichever target is set, which is why width and height come from
    // Present.
    bool ok = surface != nullptr &&
              SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                   surface->pitch) == 0 &&
              IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "bossfall: cannot write the screenshot %s: %s\n", path.c_str(), SDL_GetError());
    }
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
    return ok;
}

// With vsync the present has already waited; a display that does not wait
// (a virtual one, or vsync off) is paced here to its refresh rate.
void SdlPlatform::WaitForRefresh() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    if (lastPresentCounter != 0) {
        const double elapsed = static_cast<double>(now - lastPresentCounter) / frequency;
        const double left = refreshSeconds - elapsed;
        // Under a millisecond is not worth a sleep. At 60 Hz with 5 ms used, 11.67 ms are left and
        // the delay is cut to 11, so it asks for slightly less than the remainder.
        if (left > 0.001) {
            SDL_Delay(static_cast<Uint32>(left * 1000));
            now = SDL_GetPerformanceCounter();
        }
    }
    // Taken after the sleep, so the next frame's time is measured from the end of this wait.
    lastPresentCounter = now;
}

} // namespace platform
