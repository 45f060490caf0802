/*
 * Opens the SDL window and translates its event queue into calls to the input module, the
 * application and the engine. PumpEvents drains the queue through handle, which turns positions
 * into canvas units with y up and gives each touch a small finger number. The flags for focus,
 * minimising and the mouse button carry over between events, so that pausing, resuming and drags
 * stay paired even when the system delivers only part of a sequence.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <stdexcept>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace eng {
namespace {
void feed(int finger, TouchPhase phase, Vec2 p) { Input::FeedPointer(finger, phase, p); }

// Mouse coordinates arrive in the renderer's logical (canvas) pixels, y down.
Vec2 fromLogical(int x, int y) { return {static_cast<float>(x), static_cast<float>(Screen::kHeight - y)}; }
// Finger coordinates arrive as 0..1 across the letterboxed canvas, y down.
Vec2 fromNormalised(float x, float y) { return {x * Screen::kWidth, (1 - y) * Screen::kHeight}; }

// The arrow keys and WASD steer as a finger on the stick; false for other keys.
bool stickKeyOf(SDL_Keycode key, StickKey& out) {
    // out is left unset when the result is false, so callers must test the result first.
    switch (key) {
        case SDLK_UP:
        case SDLK_w:
            out = StickKey::Up;
            return true;
        case SDLK_LEFT:
        case SDLK_a:
            out = StickKey::Left;
            return true;
        case SDLK_RIGHT:
        case SDLK_d:
            out = StickKey::Right;
            return true;
        case SDLK_DOWN:
        case SDLK_s:
            out = StickKey::Down;
            return true;
        default:
            return false;
    }
}
}  // namespace

Window::Window(int width, int height, const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    // Keeps SDL from making mouse events out of touches and touches out of the mouse, so that one
    // press is not fed as two fingers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    // The destructor does not run when a constructor throws, so the subsystem is released here.
    // The message is copied first because shutting down may replace it.
    if (!window_) {
        std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window: " + err);
    }
    SDL_SetWindowMinimumSize(window_.get(), 150, 267);
}

void Window::Destroy::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }

Window::~Window() {
    // Members are destroyed after this body, which would be too late: the window has to go while
    // the video system is still up.
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The focus state is set even when no engine exists yet or any more; only the pause needs one.
void Window::setPaused(bool paused) {
    Application::SetFocused(!paused);
    if (Engine::HasCurrent()) Engine::Current().SetApplicationPaused(paused);
}

// Gives an SDL finger the lowest free number from 1, as 0 is the mouse, and keeps it until
// release. When fingers 1 and 2 are down and 1 lifts, the next touch becomes 1.
int Window::fingerIdOf(long long sdlFinger, bool release) {
    auto it = fingers_.find(sdlFinger);
    int id;
    if (it != fingers_.end()) {
        id = it->second;
    } else {
        id = 1;
        // The map is ordered by SDL id, not by our numbers, so passes repeat until one finds no
        // clash. With 2 and 1 stored in that order, the first pass moves id to 2, the second to 3,
        // and the third accepts it.
        for (bool taken = true; taken;) {
            taken = false;
            for (auto& [k, v] : fingers_)
                if (v == id) {
                    taken = true;
                    ++id;
                }
        }
        fingers_[sdlFinger] = id;
    }
    // Erased only after id is read, so the final event still carries the finger's number.
    if (release) fingers_.erase(sdlFinger);
    return id;
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void Window::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // SDL can send both this and SDL_QUIT for one closing, so Quit may be called
                // twice.
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    // The releases may go to another window, so held keys and a pressed mouse are
                    // ended here, before the pause. Otherwise the stick or a drag could stay held
                    // after coming back.
                    Input::ReleaseStickKeys();
                    if (mouseDown_) {
                        mouseDown_ = false;
                        int x, y;
                        SDL_GetMouseState(&x, &y);
                        feed(0, TouchPhase::Canceled, fromLogical(x, y));
                    }
                    setPaused(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    setPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    // Resuming needs both focus and a window that is not minimised. The two events
                    // can come in either order: the first only sets its flag, the second resumes.
                    if (!minimised_) setPaused(false);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    minimised_ = false;
                    if (focused_) setPaused(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            feed(0, TouchPhase::Began, fromLogical(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Movement counts only during a press, so hovering feeds nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            feed(0, TouchPhase::Moved, fromLogical(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // After a focus loss has cancelled the press, mouseDown_ is false and the late release
            // is dropped, so a touch does not end twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            feed(0, TouchPhase::Ended, fromLogical(e.button.x, e.button.y));
            break;
        // Typed characters come in here as UTF-8; the key events below carry only editing and
        // steering keys.
        case SDL_TEXTINPUT:
            Input::FeedText(e.text.text);
            break;
        case SDL_KEYUP: {
            StickKey stick;
            if (stickKeyOf(e.key.keysym.sym, stick)) Input::FeedStickKey(stick, false);
            break;
        }
        case SDL_KEYDOWN: {
            StickKey stick;
            const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            // Auto-repeat is dropped for the stick, which needs just the press and the release,
            // but still reaches the switch below, so a held Backspace is fed again and again. The
            // left and right arrows go to both.
            if (!e.key.repeat && stickKeyOf(e.key.keysym.sym, stick)) Input::FeedStickKey(stick, true);
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE:
                    Input::FeedKey(KeyCode::Backspace);
                    break;
                case SDLK_DELETE:
                    Input::FeedKey(KeyCode::Delete);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    Input::FeedKey(KeyCode::Return);
                    break;
                case SDLK_ESCAPE:
                    Input::FeedKey(KeyCode::Escape);
                    break;
                case SDLK_LEFT:
                    Input::FeedKey(KeyCode::LeftArrow);
                    break;
                case SDLK_RIGHT:
                    Input::FeedKey(KeyCode::RightArrow);
                    break;
                case SDLK_HOME:
                    Input::FeedKey(KeyCode::Home);
                    break;
                case SDLK_END:
                    Input::FeedKey(KeyCode::End);
                    break;
                case SDLK_c:
                    // Without Ctrl these letters are ordinary text and arrive through
                    // SDL_TEXTINPUT.
                    if (ctrl) Input::FeedKey(KeyCode::Copy);
                    break;
                case SDLK_x:
                    if (ctrl) Input::FeedKey(KeyCode::Cut);
                    break;
                case SDLK_v:
                    if (ctrl) Input::FeedKey(KeyCode::Paste);
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_FINGERDOWN:
            feed(fingerIdOf(static_cast<long long>(e.tfinger.fingerId), false), TouchPhase::Began,
                 fromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            feed(fingerIdOf(static_cast<long long>(e.tfinger.fingerId), false), TouchPhase::Moved,
                 fromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            // The true frees the finger's number for the next touch once this event has been given
            // it.
            feed(fingerIdOf(static_cast<long long>(e.tfinger.fingerId), true), TouchPhase::Ended,
                 fromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        default:
            break;
    }
}

}  // namespace eng
