/*
 * Turns the image settings into draw calls. Paint picks a texture and its uv rectangle, fits the
 * target rectangle to the sprite's aspect where asked, then branches on the image type. Nine-slice
 * pieces and linear fills end up as quads, while radial fills become triangle fans built from
 * FillPolygons, which works in the unit square so that the same points scale both positions and
 * uvs. The helpers paintSliced and texelScale read the sprite without checking it, so they may run
 * only once Paint has found one.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
const bool kEnums = EnumNames<Image::Type>::Set({{"Simple", Image::Type::Simple},
                                                 {"Sliced", Image::Type::Sliced},
                                                 {"Tiled", Image::Type::Tiled},
                                                 {"Filled", Image::Type::Filled}}) &&
                    EnumNames<Image::FillMethod>::Set({{"Horizontal", Image::FillMethod::Horizontal},
                                                       {"Vertical", Image::FillMethod::Vertical},
                                                       {"Radial90", Image::FillMethod::Radial90},
                                                       {"Radial180", Image::FillMethod::Radial180},
                                                       {"Radial360", Image::FillMethod::Radial360}});

// Keeps the points p with dot(p - o, n) >= 0 (Sutherland-Hodgman against one half-plane).
std::vector<Vec2> clipHalf(const std::vector<Vec2>& poly, Vec2 o, Vec2 n) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float da = Vec2::Dot(a - o, n), db = Vec2::Dot(b - o, n);
        if (da >= 0) out.push_back(a);
        // Here a and b lie on different sides, so da - db cannot be zero. With da = 1 and db = -3
        // the cut falls 1/4 of the way from a to b.
        if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}
}  // namespace

ENG_REGISTER_COMPONENT(Image);

void Image::SetSpriteByPath(const std::string& path) {
    sprite = LoadSpriteOrWarn(path, gameObject().GetPath() + " (Image)");
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    // Collapsing the anchors to one point first makes sizeDelta the whole size instead of an
    // addition to a stretch with the parent.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {sprite->rect().width, sprite->rect().height};
}

float Image::preferredWidth() const { return sprite ? sprite->rect().width : 0; }
float Image::preferredHeight() const { return sprite ? sprite->rect().height : 0; }

std::vector<std::vector<Vec2>> Image::FillPolygons(FillMethod method, int origin, float amount,
                                                   bool clockwise) {
    amount = mathf::Clamp01(amount);
    std::vector<std::vector<Vec2>> out;
    // An empty result is possible, so a caller that takes the first polygon has to rule out zero
    // beforehand, as Paint does.
    if (amount <= 0) return out;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        bool fromFar = origin == 1;
        // An amount of 0.3 covers 0 to 0.3 from the near side, or 0.7 to 1 from the far one. An
        // origin other than 1 counts as near.
        float a = fromFar ? 1 - amount : 0, b = fromFar ? 1 : amount;
        // In both branches point 0 is the lowest corner and point 2 the opposite one; Paint
        // rebuilds the rectangle from those two, so the order matters.
        if (method == FillMethod::Horizontal)
            out.push_back({{a, 0}, {b, 0}, {b, 1}, {a, 1}});
        else
            out.push_back({{0, a}, {1, a}, {1, b}, {0, b}});
        return out;
    }
    // Centre of the sweep and the direction it starts from (counter-clockwise angles from +x).
    Vec2 centre;
    float start, sweep;
    if (method == FillMethod::Radial90) {
        static const Vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Clockwise from the corner starts along the edge above (or beside) it.
        static const float kCw[4] = {90, 0, 270, 180};
        // The second modulo brings negative origins into 0..3: -1 stays -1, becomes 3 after adding
        // 4, and indexes the last entry.
        int o = ((origin % 4) + 4) % 4;
        centre = kCorner[o];
        // At the bottom left with half the amount, clockwise starts at 90 and covers 45 to 90
        // degrees, while counter-clockwise starts at 0 and covers 0 to 45.
        start = clockwise ? kCw[o] : kCw[o] - 90;
        sweep = 90;
    } else if (method == FillMethod::Radial180) {
        static const Vec2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float kCw[4] = {180, 90, 0, 270};
        int o = ((origin % 4) + 4) % 4;
        centre = kEdge[o];
        start = clockwise ? kCw[o] : kCw[o] - 180;
        sweep = 180;
    } else {
        static const float kDir[4] = {270, 0, 90, 180};  // bottom, right, top, left
        int o = ((origin % 4) + 4) % 4;
        centre = {0.5f, 0.5f};
        start = kDir[o];
        sweep = 360;
    }
    float total = sweep * amount;
    // Clockwise sweeps run to smaller angles; pieces of at most 90 degrees are convex wedges.
    float from = clockwise ? start - total : start;
    float left = total;
    const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A full circle at 0.7 is 252 degrees, cut into 90, 90 and 72. The tolerance keeps a rounding
    // remainder from adding a sliver.
    while (left > 1e-4f) {
        float piece = std::min(90.0f, left);
        float a0 = from * kDeg2Rad, a1 = (from + piece) * kDeg2Rad;
        Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        // Inside the wedge: left of d0 and right of d1.
        auto poly = clipHalf(square, centre, {-d0.y, d0.x});
        // For d0 = (1, 0) and d1 = (0, 1) the two cuts keep y and then x at or above the centre,
        // which is the upper right quarter.
        poly = clipHalf(poly, centre, {d1.y, -d1.x});
        if (poly.size() >= 3) out.push_back(std::move(poly));
        from += piece;
        left -= piece;
    }
    return out;
}

// Cuts the rectangle and the uvs along four lines each way and draws up to nine quads: corners
// keep their size if the borders fit, edges stretch one way and the middle both ways.
void Image::paintSliced(PaintContext& ctx, const Texture* tex, const Rect& uv, const Rect& r,
                        const Matrix2D& world, Color tint) {
    const SpriteBorder& b = sprite->border();
    Rect sr = sprite->rect();
    float l = b.left, rr = b.right, bo = b.bottom, t = b.top;
    // Borders shrink together when the rectangle is smaller than they are.
    float sx = (l + rr) > r.width && (l + rr) > 0 ? r.width / (l + rr) : 1;
    // Borders of 30 at bottom and top in a height of 40 give a factor of 2/3: each is drawn 20
    // high and the middle row shrinks to nothing.
    float sy = (bo + t) > r.height && (bo + t) > 0 ? r.height / (bo + t) : 1;
    float xs[4] = {r.x, r.x + l * sx, r.xMax() - rr * sx, r.xMax()};
    float ys[4] = {r.y, r.y + bo * sy, r.yMax() - t * sy, r.yMax()};
    // The uv cuts use the full borders, not the shrunk ones, so a squeezed corner still shows all
    // of its artwork.
    float us[4] = {uv.x, uv.x + uv.width * (l / sr.width), uv.xMax() - uv.width * (rr / sr.width), uv.xMax()};
    float vs[4] = {uv.y, uv.y + uv.height * (bo / sr.height), uv.yMax() - uv.height * (t / sr.height),
                   uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // A missing border, or a middle squeezed away, leaves a row or column without size.
            if (piece.width <= 0 || piece.height <= 0) continue;
            paint::Quad(ctx, tex, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, piece, world, tint);
        }
}

float Image::texelScale(const Rect& r) const {
    const Rect& s = sprite->rect();
    // The more stretched axis decides: a 100 by 50 sprite drawn 200 by 50 gives 2. A sprite side
    // of zero counts as 1 to avoid the division.
    float scale = std::max(s.width > 0 ? std::fabs(r.width) / s.width : 1.0f,
                           s.height > 0 ? std::fabs(r.height) / s.height : 1.0f);
    // A rectangle smaller than the sprite would give less than 1, yet the corners still cover one
    // unit per texel while the borders fit.
    if (type == Type::Sliced && sprite->border().any()) scale = std::max(scale, 1.0f);
    if (type == Type::Tiled) scale = 1;  // one texel a unit, repeated
    return scale;
}

void Image::Paint(PaintContext& ctx, const Matrix2D& world) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (hideBackFace && backFacing()) return;
    Rect r = rt->rect();
    Color tint = drawColor();
    std::shared_ptr<Texture> mainTex = material ? material->GetTexture("_MainTex") : nullptr;
    // The material's _MainTex wins and is shown with the full uv range. With neither texture tex
    // stays null, which draws a plain tinted rectangle.
    const Texture* tex = mainTex ? mainTex.get() : sprite ? sprite->texture().get() : nullptr;
    Rect uv{0, 0, 1, 1};
    if (!mainTex && sprite && tex) {
        // The uvs are measured on the sprite's own texture, so this has to come before tex is
        // replaced. Being fractions, they carry over to the texture picked for the device scale.
        uv = paint::UvOf(*tex, sprite->rect());
        tex = sprite->TextureAt(paint::DeviceScale(ctx, world) * texelScale(r));
    }
    // A failed texture draws nothing at all, unlike a null one.
    if (tex && tex->failed()) return;

    if (preserveAspect && sprite && (type == Type::Simple || type == Type::Filled) &&
        sprite->rect().height > 0) {
        float aspect = sprite->rect().width / sprite->rect().height;
        // A square sprite in a 200 by 50 rectangle is drawn 50 wide; the spare 150 is shared out
        // by the pivot, so a pivot of 0.5 moves x by 75.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * rt->pivot.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * rt->pivot.y;
            r.height = h;
        }
    }
    switch (type) {
        case Type::Simple:
            paint::Picture(ctx, tex, uv, r, world, tint, material.get());
            return;
        case Type::Sliced:
            // The borders are measured on the sprite, so a replacing _MainTex is drawn whole. The
            // nine-slice path is given no material, so the shader has no effect there.
            if (sprite && sprite->border().any() && !mainTex)
                paintSliced(ctx, tex, uv, r, world, tint);
            else
                paint::Picture(ctx, tex, uv, r, world, tint, material.get());
            return;
        case Type::Tiled:
            if (sprite && !mainTex) {
                Vec2 tile{sprite->rect().width, sprite->rect().height};
                Vec2 off{};
                // paint::Tiled takes no material, so scrolling is worked out here, in tiles rather
                // than units.
                if (material && material->shader == "Scroll")
                    off = {static_cast<float>(ctx.time * material->GetFloat("_SpeedX")),
                           static_cast<float>(ctx.time * material->GetFloat("_SpeedY"))};
                // The pattern repeats with every tile, so the fraction is enough; floor keeps it
                // in range for negative speeds too, as -0.25 becomes 0.75.
                off = {off.x - std::floor(off.x), off.y - std::floor(off.y)};
                paint::Tiled(ctx, tex, uv, r, tile, off, world, tint);
            } else {
                paint::Picture(ctx, tex, uv, r, world, tint, material.get());
            }
            return;
        case Type::Filled: {
            float amount = mathf::Clamp01(fillAmount);
            // Must come before the [0] below, which would otherwise index an empty list.
            if (amount <= 0) return;
            // A complete fill goes through Picture and gets the material's effect; the partial
            // fills below are drawn without it.
            if (amount >= 1) {
                paint::Picture(ctx, tex, uv, r, world, tint, material.get());
                return;
            }
            if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
                auto q = FillPolygons(fillMethod, fillOrigin, amount, fillClockwise)[0];
                // The same fractions cut the rectangle and the uvs, so the picture is uncovered
                // rather than squeezed.
                Rect part{r.x + q[0].x * r.width, r.y + q[0].y * r.height, (q[2].x - q[0].x) * r.width,
                          (q[2].y - q[0].y) * r.height};
                Rect puv{uv.x + q[0].x * uv.width, uv.y + q[0].y * uv.height, (q[2].x - q[0].x) * uv.width,
                         (q[2].y - q[0].y) * uv.height};
                paint::Quad(ctx, tex, puv, part, world, tint);
                return;
            }
            std::vector<MeshVertex> verts;
            std::vector<int> idx;
            for (auto& poly : FillPolygons(fillMethod, fillOrigin, amount, fillClockwise)) {
                // All wedges share one vertex list and one draw call, so each polygon's indices
                // are shifted by the vertices already there.
                int base = static_cast<int>(verts.size());
                for (Vec2 f : poly)
                    verts.push_back({{r.x + f.x * r.width, r.y + f.y * r.height},
                                     {uv.x + f.x * uv.width, uv.y + f.y * uv.height},
                                     tint});
                // A polygon of 5 points gives 3 triangles: 0-1-2, 0-2-3 and 0-3-4.
                for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k)
                    idx.insert(idx.end(), {base, base + k, base + k + 1});
            }
            paint::Mesh(ctx, tex, verts, idx, world);
            return;
        }
    }
}

}  // namespace eng
