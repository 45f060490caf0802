/*
 * Keeps the state of the frame loop and the application in one global struct, which the accessors
 * use without a lock. BeginFrame moves the frame count and both running times forward, and Reset
 * puts everything but the headless flag back to its default.
 */
#include "engine/core/Time.h"

namespace eng {
namespace {
struct TimeState {
    double time = 0, unscaledTime = 0;
    float delta = 0, unscaledDelta = 0;
    long long frame = 0;
    float scale = 1;
    float fixedDelta = 1.0f / 30.0f;
    int targetFps = 30;
    bool quit = false;
    bool headless = true;
    bool focused = true;
} g;
}  // namespace

double Time::time() { return g.time; }
double Time::unscaledTime() { return g.unscaledTime; }
float Time::deltaTime() { return g.delta; }
float Time::unscaledDeltaTime() { return g.unscaledDelta; }
long long Time::frameCount() { return g.frame; }
float Time::timeScale() { return g.scale; }
void Time::SetTimeScale(float s) { g.scale = s < 0 ? 0 : s; }
float Time::fixedDeltaTime() { return g.fixedDelta; }
// The floor keeps a physics step above zero.
void Time::SetFixedDeltaTime(float s) { g.fixedDelta = s > 0.0001f ? s : 0.0001f; }

void Time::BeginFrame(double unscaledDelta) {
    ++g.frame;
    g.unscaledDelta = static_cast<float>(unscaledDelta);
    // The scale is read here, so a change during a frame shows from the next BeginFrame. At scale
    // 0.5, a frame of 0.04 s adds 0.04 to unscaledTime and 0.02 to time.
    g.delta = static_cast<float>(unscaledDelta * g.scale);
    g.unscaledTime += unscaledDelta;
    g.time += unscaledDelta * g.scale;
}

void Time::Reset() {
    bool headless = g.headless;
    g = TimeState{};
    g.headless = headless;
}

int Application::targetFrameRate() { return g.targetFps; }
void Application::SetTargetFrameRate(int fps) { g.targetFps = fps > 0 ? fps : 30; }
void Application::Quit() { g.quit = true; }
bool Application::isQuitRequested() { return g.quit; }
void Application::ClearQuit() { g.quit = false; }
bool Application::isHeadless() { return g.headless; }
void Application::SetHeadless(bool h) { g.headless = h; }
bool Application::isFocused() { return g.focused; }
void Application::SetFocused(bool f) { g.focused = f; }

}  // namespace eng
