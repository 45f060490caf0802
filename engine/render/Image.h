#pragma once
// A UI picture: a sprite drawn into the RectTransform, tinted by its colour (white rectangle without
// a sprite). In templates the image type is the field "imageType" ("type" names the component). Types: Simple
// (stretched, optionally keeping the sprite's aspect), Sliced (nine-slice by the sprite's border), Tiled
// (repeated at the sprite's size) and Filled (a share of it shown: horizontally, vertically or radially by
// 90, 180 or 360 degrees from fillOrigin, clockwise or not).
#include <memory>
#include <string>

#include "engine/anim/ISpriteTarget.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

namespace eng {

class Image : public Graphic, public ISpriteTarget {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { OriginLeft = 0, OriginRight = 1 };
    enum OriginVertical { OriginBottom = 0, OriginTop = 1 };
    enum Origin90 {
        Origin90BottomLeft = 0,
        Origin90TopLeft = 1,
        Origin90TopRight = 2,
        Origin90BottomRight = 3
    };
    enum Origin180 { Origin180Bottom = 0, Origin180Left = 1, Origin180Top = 2, Origin180Right = 3 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    /// 0..1 (values outside are clamped when drawn).
    float fillAmount = 1;
    bool fillClockwise = true;

    Sprite* GetSprite() const { return sprite.get(); }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    /// Loads the sprite at a resource path; a missing one leaves the image empty (warned).
    void SetSpriteByPath(const std::string& path) override;
    /// Sizes the RectTransform to the sprite's pixels (one pixel is one canvas unit).
    void SetNativeSize();
    /// The sprite's size in canvas units; 0 without a sprite.
    float preferredWidth() const;
    float preferredHeight() const;

    void Paint(PaintContext& ctx, const Matrix2D& world) override;

    template <class S>
    static void Fields(S& s) {
        GraphicFields(s);
        s("sprite", &Image::sprite);
        s("imageType", &Image::type);  // "type" names the component in templates
        s("preserveAspect", &Image::preserveAspect);
        s("fillCenter", &Image::fillCenter);
        s("fillMethod", &Image::fillMethod);
        s("fillOrigin", &Image::fillOrigin);
        s("fillAmount", &Image::fillAmount);
        s("fillClockwise", &Image::fillClockwise);
        s.Method("SetNativeSize", &Image::SetNativeSize);
    }

    /// The filled part of the unit square (0..1 both ways) as a convex polygons list, for the fill
    /// settings; exposed for tests. Each polygon is a fan around its first point.
    static std::vector<std::vector<Vec2>> FillPolygons(FillMethod method, int origin, float amount,
                                                       bool clockwise);

private:
    /// Local units one texel of the sprite covers drawn into r (a sliced sprite's corners: at least 1).
    float texelScale(const Rect& r) const;
    void paintSliced(PaintContext& ctx, const Texture* tex, const Rect& uv, const Rect& rect,
                     const Matrix2D& world, Color tint);
};

}  // namespace eng
