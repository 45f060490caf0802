#pragma once
// Helpers of the drawing tests: a headless engine that draws its frames (as with --screenshot),
// objects on an overlay canvas, and pixel probes in screen units (y up).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/app/HeadlessHarness.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"

namespace rendertest {

inline std::filesystem::path TempFile(const std::string& name) {
    std::random_device rd;
    return std::filesystem::temp_directory_path() / ("zombie-render-" + std::to_string(rd()) + "-" + name);
}

/// A harness whose frames are drawn, and what it drew.
struct DrawingHarness {
    explicit DrawingHarness(std::filesystem::path shot = TempFile("frame.png"))
        : screenshot(std::move(shot)), h(ZOMBIE_TEST_ASSETS, options()) {}
    ~DrawingHarness() {
        h.engine().Shutdown();  // writes the screenshot; then it goes
        std::error_code ec;
        std::filesystem::remove(screenshot, ec);
    }
    eng::EngineOptions options() const {
        eng::EngineOptions o;
        o.screenshotFile = screenshot.string();
        return o;
    }
    /// Draws one frame and returns it.
    std::shared_ptr<eng::Texture> Frame() {
        h.Frames(1);
        return eng::RenderSystem::Current()->LastFrame();
    }
    std::filesystem::path screenshot;
    eng::HeadlessHarness h;
};

/// A root overlay canvas covering the screen.
inline eng::Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0,
                               const std::string& layer = "Default") {
    auto* go = eng::GameObject::Create(name, nullptr, true);
    auto* c = go->AddComponent<eng::Canvas>();
    c->sortingOrder = order;
    c->sortingLayerName = layer;
    return c;
}

/// An image of a size whose centre is at a screen point (the canvas covers the screen).
inline eng::Image* MakeImage(eng::Transform& parent, eng::Vec2 centre, eng::Vec2 size,
                             eng::Color color = eng::Color::white(), const std::string& name = "Image") {
    auto* go = eng::GameObject::Create(name, &parent, true);
    auto* rt = go->rectTransform();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = size;
    rt->anchoredPosition = centre;
    auto* img = go->AddComponent<eng::Image>();
    img->color = color;
    return img;
}

/// Whether two colours agree within a tolerance per channel (0..1).
inline ::testing::AssertionResult Near(eng::Color got, eng::Color want, float tol = 0.03f) {
    if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol &&
        std::fabs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

/// The frame's pixel at a screen point (canvas units, y up).
inline eng::Color At(const eng::Texture& frame, float x, float y) {
    return frame.GetPixel(static_cast<int>(x), static_cast<int>(y));
}

}  // namespace rendertest
