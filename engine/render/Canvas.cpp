/*
 * Finds how canvases nest, which camera and sorting values each one uses, and where root
 * screen-space canvases sit. Nesting is not stored: NearestCanvas walks up the object tree on each
 * call, and rootCanvas, sortingCanvas and viewCamera build on it. Render mode, camera and scaler
 * are taken from the root, so nested canvases follow it, while sorting layer and order come from
 * the nearest canvas that overrides them. UpdatePlacement then writes the root's rectangle from
 * the scale factor and the camera.
 */
#include "engine/render/Canvas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> v;
    return v;
}
const bool kEnums =
    EnumNames<Canvas::RenderMode>::Set({{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
                                        {"ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera},
                                        {"WorldSpace", Canvas::RenderMode::WorldSpace}});
}  // namespace

ENG_REGISTER_COMPONENT(Canvas);

Canvas::Canvas() { registry().push_back(this); }
Canvas::~Canvas() { std::erase(registry(), this); }

const std::vector<Canvas*>& Canvas::All() { return registry(); }

Canvas* Canvas::NearestCanvas(const GameObject& obj) {
    for (const GameObject* g = &obj; g; g = g->parent())
        for (auto& c : g->components())
            if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->isActiveAndEnabled()) return cv;
    return nullptr;
}

Canvas* Canvas::parentCanvas() const {
    const GameObject* p = gameObject().parent();
    return p ? NearestCanvas(*p) : nullptr;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Canvas* c = parentCanvas(); c; c = c->parentCanvas()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return c;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (auto* s = root->gameObject().GetComponent<CanvasScaler>(); s && s->isActiveAndEnabled())
        return s->ComputeScale();
    return 1;
}

Camera* Canvas::viewCamera() const {
    const Canvas* root = rootCanvas();
    Camera* cam = root->worldCamera.Get();
    // A camera that is switched off counts as none: a ScreenSpaceCamera canvas then goes without,
    // and a WorldSpace one falls back to the main camera.
    if (cam && !cam->isActiveAndEnabled()) cam = nullptr;
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return cam;
        case RenderMode::WorldSpace:
            return cam ? cam : Camera::main();
    }
    return nullptr;
}

int64_t Canvas::sortKey() const {
    const Canvas* s = sortingCanvas();
    int64_t rank = 0xFFFF;  // straight onto the screen: after every camera
    if (Camera* cam = viewCamera()) {
        auto cams = Camera::allCameras();
        auto it = std::find(cams.begin(), cams.end(), cam);
        rank = it == cams.end() ? 0 : static_cast<int64_t>(it - cams.begin());
    } else if (rootCanvas()->renderMode == RenderMode::WorldSpace) {
        rank = 0;
    }
    int64_t layer = SortingLayers::IndexOf(s->sortingLayerName) & 0xFFFF;
    // Adding 2^31 maps the int range onto 0..2^32-1, so a negative order cannot spill into the
    // layer bits: -1 becomes 0x7FFFFFFF and 0 becomes 0x80000000.
    int64_t order = static_cast<int64_t>(s->sortingOrder) + 0x80000000LL;
    return (rank << 48) | (layer << 32) | order;
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    FrameRenderer::EnsureOrder();
    return FrameRenderer::OrderedCanvases();
}

Vec3 Canvas::ScreenToWorld(Vec2 p) const {
    if (Camera* cam = viewCamera()) {
        Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 0});
        return {w.x, w.y, transform().position().z};
    }
    // Without a camera, world and screen share the same x and y.
    return {p.x, p.y, transform().position().z};
}

Vec2 Canvas::WorldToScreen(Vec3 w) const {
    if (Camera* cam = viewCamera()) {
        Vec3 s = cam->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    return {w.x, w.y};
}

Vec2 Canvas::ScreenToCanvasLocal(Vec2 p) const {
    Vec3 w = ScreenToWorld(p);
    return transform().worldToLocalMatrix().MultiplyPoint({w.x, w.y});
}

void Canvas::UpdatePlacement() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    RectTransform* rt = gameObject().rectTransform();
    if (!rt) {
        if (!warnedNoRect_)
            LogWarning(gameObject().GetPath(), ": a Canvas needs a RectTransform; it is not placed");
        warnedNoRect_ = true;
        return;
    }
    float f = scaleFactor();
    // Keeps the divisions by f below finite when the scaler yields zero.
    if (f <= 1e-6f) f = 1e-6f;
    Vec3 pos{Screen::kWidth * 0.5f, Screen::kHeight * 0.5f, 0};
    float scale = f;
    if (Camera* cam = viewCamera()) {
        Vec3 cp = cam->transform().position();
        pos = {cp.x, cp.y, cp.z + planeDistance};
        // Converts screen units to world units: factor 1 with camera size 667 and zoom 2 gives
        // scale 0.5, so 750 x 1334 canvas units cover the 375 x 667 world units in view.
        scale = f * cam->worldPerScreenUnit();
    }
    // With both anchors on one point, sizeDelta is the size itself. Factor 2 gives 375 x 667,
    // which a scale of 2 brings back to 750 x 1334.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {Screen::kWidth / f, Screen::kHeight / f};
    Transform* parent = rt->parent();
    Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
    // Cancels the parent's scale, so that a wanted scale of 1 under a parent scaled by 2 becomes
    // 0.5 locally. A parent scale near zero is left out of the division.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
    rt->SetLocalScale({div(scale, ps.x), div(scale, ps.y), 1});
    rt->SetEulerAngles({0, 0, 0});
    rt->SetPosition(pos);
}

std::optional<Canvas::RenderMode> Canvas::RootRenderModeOf(const GameObject& obj) {
    Canvas* c = NearestCanvas(obj);
    if (!c) return std::nullopt;
    return c->rootCanvas()->renderMode;
}

bool Canvas::IsUnderScreenSpaceOverlay(const GameObject& obj) {
    Canvas* c = NearestCanvas(obj);
    if (!c) return false;
    Canvas* root = c->rootCanvas();
    // The mode test is needed because viewCamera() is also null for a WorldSpace canvas when there
    // is no camera at all.
    return root->renderMode != RenderMode::WorldSpace && c->viewCamera() == nullptr;
}

}  // namespace eng
