/*
 * Keeps a list of the cameras that exist and converts points between world, screen and viewport.
 * Constructor and destructor maintain the list; allCameras and main pick out the active, enabled
 * ones at the moment of the call. The conversions rest on worldToScreenMatrix, which is computed
 * afresh, so a new zoom, size or position counts from the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
std::vector<Camera*>& registry() {
    static std::vector<Camera*> v;
    return v;
}
const bool kEnums = EnumNames<CameraClearFlags>::Set(
    {{"SolidColor", CameraClearFlags::SolidColor}, {"Nothing", CameraClearFlags::Nothing}});
}  // namespace

ENG_REGISTER_COMPONENT(Camera);

Camera::Camera() { registry().push_back(this); }
Camera::~Camera() { std::erase(registry(), this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which they were constructed.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : registry()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::worldPerScreenUnit() const {
    // The floor keeps a zero zoom from dividing by zero and a negative one from mirroring the
    // view. Size 667 at zoom 2 gives 2 * 667 / 2 / 1334 = 0.5.
    float z = zoom > 1e-6f ? zoom : 1e-6f;
    return 2.0f * orthographicSize / z / static_cast<float>(Screen::kHeight);
}

Matrix2D Camera::worldToScreenMatrix() const {
    Vec3 p = transform().position();
    float s = 1.0f / worldPerScreenUnit();
    // The offset puts the camera's position at the screen's centre: with x = 375 and s = 2 it is
    // 375 - 750 = -375, so world x 375 lands on 750 - 375 = 375.
    return {s, 0, 0, s, Screen::kWidth * 0.5f - p.x * s, Screen::kHeight * 0.5f - p.y * s};
}

Matrix2D Camera::DefaultWorldToScreen() { return {1, 0, 0, 1, 0, 0}; }

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    Vec2 s = worldToScreenMatrix().MultiplyPoint({w.x, w.y});
    return {s.x, s.y, w.z - transform().position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    Vec2 w = worldToScreenMatrix().Inverse().MultiplyPoint({s.x, s.y});
    return {w.x, w.y, transform().position().z + s.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    Vec3 s = WorldToScreenPoint(w);
    return {s.x / Screen::kWidth, s.y / Screen::kHeight, s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    return ScreenToWorldPoint({v.x * Screen::kWidth, v.y * Screen::kHeight, v.z});
}

Rect Camera::worldView() const {
    // Two opposite corners are enough, because the matrix only scales and shifts.
    Vec3 a = ScreenToWorldPoint({0, 0, 0}), b = ScreenToWorldPoint({Screen::kWidth, Screen::kHeight, 0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace eng
