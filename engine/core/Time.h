#pragma once
// Frame time of the running engine. The frame loop writes it; everything else reads it.
#include <cstdint>

namespace eng {

class Time {
public:
    /// Game seconds since start (scaled by timeScale).
    static double time();
    /// Real seconds since start.
    static double unscaledTime();
    /// Game seconds of the current frame.
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Frames begun since start (the first frame is 1).
    static long long frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    /// Seconds per physics step (1/30 by default).
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);

    /// Called by the frame loop only.
    static void BeginFrame(double unscaledDelta);
    static void Reset();
};

class Application {
public:
    /// Frames per second the loop aims at (30 by default). Headless runs step exactly one frame of it.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Ask the loop to quit at the end of this frame (the quit callbacks run).
    static void Quit();
    static bool isQuitRequested();
    static void ClearQuit();
    static bool isHeadless();
    static void SetHeadless(bool headless);
    static bool isFocused();
    static void SetFocused(bool focused);
};

}  // namespace eng
