#pragma once
// Base of everything a canvas draws (Image, RawImage, Text). It draws inside its RectTransform,
// tinted by `color` and by the cross-fade colour of CrossFadeColor (what buttons tint).
#include <memory>

#include "engine/anim/IColorTarget.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace eng {

class Canvas;
class RectTransform;
struct PaintContext;

class Graphic : public Component, public IColorTarget {
public:
    Graphic();
    ~Graphic() override;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    Color color = Color::white();
    /// Whether pointer events may hit it (the UI event system asks).
    bool raycastTarget = true;
    /// Shared unless the owner gives it a copy; nullptr draws plainly.
    std::shared_ptr<Material> material;
    /// Not drawn while its transforms turn its back to the viewer (an x or y rotation past 90 degrees).
    bool hideBackFace = false;

    /// The nearest active and enabled Canvas at or above it; nullptr when it is on none.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;
    /// Whether a screen point (canvas units, y up) lies in its rectangle and inside every Mask above it.
    virtual bool IsPointInside(Vec2 screenPoint) const;
    /// Position in the frame's back-to-front drawing order; one number series for all canvases, so a
    /// larger number is drawn later (nearer the front) whatever the canvases. -1 when it is not drawn
    /// (inactive, or under no canvas). Numbered on request, again only once something changed.
    int drawOrder() const;

    /// Tints it towards target over duration seconds (game time, or real time when ignoreTimeScale);
    /// useAlpha: the alpha fades too, else it stays.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    /// The cross-fade tint now (white when none was started).
    Color tintColor() const { return tint_; }
    /// color times the cross-fade tint: what is drawn.
    Color drawColor() const { return color * tint_; }

    /// Draws through ctx; world: its local-to-world matrix (engine use).
    virtual void Paint(PaintContext& ctx, const Matrix2D& world) = 0;
    /// Advances every running cross-fade (engine use, once a frame).
    static void StepCrossFades();

    template <class S>
    static void GraphicFields(S& s) {
        s("color", &Graphic::color);
        s("raycastTarget", &Graphic::raycastTarget);
        s("material", &Graphic::material);
        s("hideBackFace", &Graphic::hideBackFace);
    }

protected:
    /// Whether the transforms from here up turn the back to the viewer.
    bool backFacing() const;

private:
    friend class FrameRenderer;
    int drawOrder_ = -1;
    uint64_t orderStamp_ = 0;
    Color tint_ = Color::white();
    struct Fade {
        Color from, to;
        double start;
        float duration;
        bool realTime;
    };
    std::unique_ptr<Fade> fade_;
};

}  // namespace eng
