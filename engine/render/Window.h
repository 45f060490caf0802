#pragma once
// The program's window: portrait, resizable, the canvas letterboxed inside it. Its events become
// the engine's: pointer events (the mouse as finger 0, touches as fingers 1 and up) go to the
// input module in canvas units; losing focus or being minimised pauses the application and coming
// back resumes it; closing it asks the frame loop to quit.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class Window {
public:
    /// Opens the window; throws std::runtime_error with SDL's message when it cannot (no display).
    Window(int width, int height, const std::string& title);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_.get(); }
    /// Handles every pending event.
    void PumpEvents();

private:
    void handle(const SDL_Event& e);
    int fingerIdOf(long long sdlFinger, bool release);
    void setPaused(bool paused);

    struct Destroy {
        void operator()(SDL_Window* w) const;
    };
    std::unique_ptr<SDL_Window, Destroy> window_;
    bool mouseDown_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    std::map<long long, int> fingers_;
};

}  // namespace eng
