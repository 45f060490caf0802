/*
 * Implements what drawable canvas elements share: hit testing, their place in the drawing order,
 * back-face detection and cross-fades. Hit tests go from screen to canvas world to local space and
 * then through the masks above. The drawing order is fetched from FrameRenderer on demand. Running
 * fades are kept in one list, which StepCrossFades advances and the destructor leaves.
 */
#include "engine/render/Graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Canvas.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Mask.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
std::vector<Graphic*>& fading() {
    static std::vector<Graphic*> v;
    return v;
}
}  // namespace

Graphic::Graphic() = default;
// Without this, StepCrossFades would reach a destroyed graphic through the list.
Graphic::~Graphic() { std::erase(fading(), this); }

Canvas* Graphic::canvas() const { return Canvas::NearestCanvas(gameObject()); }

RectTransform* Graphic::rectTransform() const { return gameObject().rectTransform(); }

bool Graphic::IsPointInside(Vec2 screenPoint) const {
    Canvas* c = canvas();
    RectTransform* rt = rectTransform();
    if (!c || !rt) return false;
    // Scaled to 0 on an axis (a closed window) it covers no area; its inverse would be the identity.
    Matrix2D toWorld = transform().localToWorldMatrix();
    if (toWorld.IsSingular()) return false;
    Vec3 world = c->ScreenToWorld(screenPoint);
    Vec2 local = toWorld.Inverse().MultiplyPoint({world.x, world.y});
    Rect r = rt->rect();
    if (!(local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax()))
        return false;
    // Starts at this object, so a mask on the graphic itself limits it as well.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (Mask* m = g->GetComponent<Mask>(); m && m->isActiveAndEnabled() && !m->Contains(screenPoint))
            return false;
    return true;
}

int Graphic::drawOrder() const {
    FrameRenderer::EnsureOrder();
    if (orderStamp_ != FrameRenderer::OrderStamp() && isActiveAndEnabled() && canvas()) {
        // Made or shown since this frame's numbering: number again (at most once a frame).
        FrameRenderer::Renumber();
    }
    // A stale stamp means the current numbering did not reach this graphic, so its old number is
    // not given out.
    return orderStamp_ == FrameRenderer::OrderStamp() ? drawOrder_ : -1;
}

bool Graphic::backFacing() const {
    float sign = 1;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        Vec3 e = t->localEulerAngles();
        // Each turn past 90 degrees about x or y flips the sign: y 180 alone shows the back, but
        // under a parent also at y 180 it faces front again.
        sign *= std::cos(e.x * kDeg2Rad) * std::cos(e.y * kDeg2Rad);
    }
    return sign < 0;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) target.a = tint_.a;
    if (duration <= 0) {
        tint_ = target;
        fade_.reset();
        std::erase(fading(), this);
        return;
    }
    double now = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    // Starts from the tint reached so far, so replacing a running fade causes no jump.
    fade_ = std::make_unique<Fade>(Fade{tint_, target, now, duration, ignoreTimeScale});
    if (std::find(fading().begin(), fading().end(), this) == fading().end()) fading().push_back(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = tint_;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::StepCrossFades() {
    // Iterates over a copy, because finished fades are erased from the list inside the loop.
    auto list = fading();
    for (Graphic* g : list) {
        if (!g->fade_) continue;
        const Fade& f = *g->fade_;
        double now = f.realTime ? Time::unscaledTime() : Time::time();
        // A fade of 2 seconds started at 10 gives t 0.25 at 10.5.
        float t = mathf::Clamp01(static_cast<float>((now - f.start) / f.duration));
        g->tint_ = Color::Lerp(f.from, f.to, t);
        if (t >= 1) {
            // Frees the object f refers to, so f must not be used after this.
            g->fade_.reset();
            std::erase(fading(), g);
        }
    }
}

}  // namespace eng
