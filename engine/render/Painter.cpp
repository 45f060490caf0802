/*
 * Draws rectangles, tilings, meshes and material effects through the backend held by the
 * PaintContext. Quad and Mesh are the two places where geometry reaches it: they map local points
 * to pixels, drop what lies outside the view or clip, bring the clip up to date and count the
 * call, in that order. Tiled, swirl and Picture only prepare input for those two, so culling and
 * clipping cover them as well. Uvs run upward here and are flipped just before they are handed
 * over.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace eng::paint {
namespace {
// Matrix terms b and c below this count as no rotation or skew.
constexpr float kAxisEps = 1e-4f;
constexpr int kMaxTiles = 4096;

// Whether the pixel box around the points touches the view and the clip.
bool visible(PaintContext& ctx, const Vec2* p, int n) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    float vx0 = 0, vy0 = 0, vx1 = static_cast<float>(ctx.viewWidth), vy1 = static_cast<float>(ctx.viewHeight);
    // The clip can only narrow the view, since each side takes the tighter of the two limits.
    if (ctx.clip) {
        vx0 = std::max(vx0, static_cast<float>(ctx.clip->x));
        vy0 = std::max(vy0, static_cast<float>(ctx.clip->y));
        vx1 = std::min(vx1, static_cast<float>(ctx.clip->x + ctx.clip->w));
        vy1 = std::min(vy1, static_cast<float>(ctx.clip->y + ctx.clip->h));
    }
    // Boxes that merely share an edge with the view count as outside. A rotated shape may pass
    // although none of it shows, because only its box is tested.
    bool in = x1 > vx0 && x0 < vx1 && y1 > vy0 && y0 < vy1;
    if (!in) ++ctx.culled;
    return in;
}

void applyClip(PaintContext& ctx) {
    // Skips the backend call when the clip is unchanged. clipApplied tells "nothing set yet" from
    // "set to no clip", so code that changes the backend's clip by another route has to clear it.
    bool same = ctx.clipApplied && ctx.appliedClip.has_value() == ctx.clip.has_value() &&
                (!ctx.clip || (ctx.clip->x == ctx.appliedClip->x && ctx.clip->y == ctx.appliedClip->y &&
                               ctx.clip->w == ctx.appliedClip->w && ctx.clip->h == ctx.appliedClip->h));
    if (same) return;
    ctx.backend->SetClip(ctx.clip ? &*ctx.clip : nullptr);
    ctx.appliedClip = ctx.clip;
    ctx.clipApplied = true;
}

// The whole part is removed in double, before narrowing, so a long running time does not eat up
// the fraction's precision.
float frac(double v) { return static_cast<float>(v - std::floor(v)); }
}  // namespace

float DeviceScale(const PaintContext& ctx, const Matrix2D& world) {
    const Matrix2D m = ctx.toPixels * world;
    // The lengths of the transformed unit vectors are the pixels per local unit along each axis,
    // whatever the rotation.
    const float sx = m.MultiplyVector({1, 0}).magnitude(), sy = m.MultiplyVector({0, 1}).magnitude();
    return std::max(sx, sy) * ctx.outputScale;
}

Rect UvOf(const Texture& tex, const Rect& px) {
    float w = static_cast<float>(tex.width()), h = static_cast<float>(tex.height());
    // In a texture 256 wide, a rectangle at x = 128 that is 64 wide becomes 0.5 and 0.25.
    return {px.x / w, px.y / h, px.width / w, px.height / h};
}

void Quad(PaintContext& ctx, const Texture* tex, const Rect& uv, const Rect& rect, const Matrix2D& world,
          Color tint, BlendMode blend) {
    if (!ctx.backend || tint.a <= 0.001f || rect.width == 0 || rect.height == 0) return;
    Matrix2D m = ctx.toPixels * world;
    Vec2 p[4] = {m.MultiplyPoint({rect.xMin(), rect.yMin()}), m.MultiplyPoint({rect.xMax(), rect.yMin()}),
                 m.MultiplyPoint({rect.xMax(), rect.yMax()}), m.MultiplyPoint({rect.xMin(), rect.yMax()})};
    if (!visible(ctx, p, 4)) return;
    applyClip(ctx);
    ++ctx.drawCalls;
    // Unrotated quads are fully described by two opposite corners and can use a plain fill or
    // copy; a quarter turn has non-zero b and c and goes to the geometry path.
    if (std::fabs(m.b) < kAxisEps && std::fabs(m.c) < kAxisEps) {
        // Bit 1 stands for a horizontal flip and bit 2 for a vertical one, recorded because dst
        // itself must have a positive size.
        int mirror = 0;
        float x0 = p[0].x, x1 = p[2].x, yBottom = p[0].y, yTop = p[2].y;
        if (x1 < x0) {
            std::swap(x0, x1);
            mirror |= 1;
        }
        // In pixels y grows downward: the local bottom normally has the larger y.
        if (yTop > yBottom) {
            std::swap(yTop, yBottom);
            mirror |= 2;
        }
        Rect dst{x0, yTop, x1 - x0, yBottom - yTop};
        if (!tex) {
            ctx.backend->FillRect(dst, tint, blend);
            return;
        }
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        // Texture rows count from the top: the top quarter, v from 0.75 to 1, starts at row 0.
        Rect src{uv.x * tw, (1 - uv.yMax()) * th, uv.width * tw, uv.height * th};
        ctx.backend->Copy(*tex, src, dst, tint, blend, mirror);
        return;
    }
    RenderVertex v[4];
    Vec2 uvs[4] = {
        {uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}};
    for (int i = 0; i < 4; ++i) v[i] = {p[i], tint, {uvs[i].x, 1 - uvs[i].y}};
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    ctx.backend->Geometry(tex, v, 4, kIdx, 6, blend);
}

void Mesh(PaintContext& ctx, const Texture* tex, const std::vector<MeshVertex>& vertices,
          const std::vector<int>& indices, const Matrix2D& world, BlendMode blend) {
    if (!ctx.backend || vertices.empty() || indices.size() < 3) return;
    Matrix2D m = ctx.toPixels * world;
    std::vector<RenderVertex> v(vertices.size());
    std::vector<Vec2> pts(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        pts[i] = m.MultiplyPoint(vertices[i].position);
        v[i] = {pts[i], vertices[i].color, {vertices[i].uv.x, 1 - vertices[i].uv.y}};
    }
    // The mesh is culled as a whole by the box around all of its vertices.
    if (!visible(ctx, pts.data(), static_cast<int>(pts.size()))) return;
    applyClip(ctx);
    ++ctx.drawCalls;
    ctx.backend->Geometry(tex, v.data(), static_cast<int>(v.size()), indices.data(),
                          static_cast<int>(indices.size()), blend);
}

void Tiled(PaintContext& ctx, const Texture* tex, const Rect& uv, const Rect& rect, Vec2 tileSize,
           Vec2 offset, const Matrix2D& world, Color tint) {
    if (tileSize.x <= 0 || tileSize.y <= 0) return;
    // From here on distances are counted in tiles. An offset of 0.25 and a width of 2.5 tiles run
    // from 0.25 to 2.75, giving pieces 0.25 to 1, 1 to 2 and 2 to 2.75.
    float u0 = offset.x, u1 = offset.x + rect.width / tileSize.x;
    float v0 = offset.y, v1 = offset.y + rect.height / tileSize.y;
    // The extra 1 on each axis allows for tiles cut at both ends, so the product is an upper
    // bound.
    if ((u1 - u0 + 1) * (v1 - v0 + 1) > kMaxTiles) {
        Quad(ctx, tex, uv, rect, world, tint);  // far too many tiles: stretched once instead
        return;
    }
    for (float ku = std::floor(u0); ku < u1; ++ku) {
        float a = std::max(u0, ku), b = std::min(u1, ku + 1);
        // Skips slivers that rounding leaves at a tile's edge.
        if (b - a <= 1e-5f) continue;
        for (float kv = std::floor(v0); kv < v1; ++kv) {
            float c = std::max(v0, kv), d = std::min(v1, kv + 1);
            if (d - c <= 1e-5f) continue;
            Rect piece{rect.x + (a - u0) * tileSize.x, rect.y + (c - v0) * tileSize.y, (b - a) * tileSize.x,
                       (d - c) * tileSize.y};
            // Subtracting ku and kv gives the place within the tile, so a cut tile shows only its
            // matching part of the picture.
            Rect puv{uv.x + (a - ku) * uv.width, uv.y + (c - kv) * uv.height, (b - a) * uv.width,
                     (d - c) * uv.height};
            Quad(ctx, tex, puv, piece, world, tint);
        }
    }
}

namespace {
void swirl(PaintContext& ctx, const Texture* tex, const Rect& uv, const Rect& rect, const Matrix2D& world,
           Color tint, float degrees) {
    constexpr int kN = 10;
    std::vector<MeshVertex> verts;
    std::vector<int> idx;
    verts.reserve((kN + 1) * (kN + 1));
    Vec2 c = rect.center();
    float half = std::max(rect.width, rect.height) * 0.5f;
    // The pull reaches its full strength at one whole turn and stays there.
    float pull = std::min(1.0f, std::fabs(degrees) / 360.0f);
    for (int j = 0; j <= kN; ++j)
        for (int i = 0; i <= kN; ++i) {
            float fx = static_cast<float>(i) / kN, fy = static_cast<float>(j) / kN;
            Vec2 p{rect.x + fx * rect.width, rect.y + fy * rect.height};
            Vec2 d = p - c;
            float r = half > 0 ? std::min(1.0f, d.magnitude() / half) : 1.0f;
            // The twist is full at the centre and fades to none at half the longer side. Halfway
            // out k is 0.25, so 90 degrees turn that vertex by 22.5.
            float k = (1 - r) * (1 - r);
            float a = degrees * k * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
            Vec2 rd{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
            rd *= 1 - 0.5f * pull * (1 - r);  // drawn in towards the centre as the twist grows
            // The uvs stay on the even grid while the positions move, which is what bends the
            // picture.
            verts.push_back({c + rd, {uv.x + fx * uv.width, uv.y + fy * uv.height}, tint});
        }
    for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i) {
            // Index of the cell's first corner; a row holds kN + 1 vertices, so a + kN + 1 is the
            // one above it.
            int a = j * (kN + 1) + i;
            idx.insert(idx.end(), {a, a + 1, a + kN + 2, a, a + kN + 2, a + kN + 1});
        }
    Mesh(ctx, tex, verts, idx, world);
}
}  // namespace

void Picture(PaintContext& ctx, const Texture* tex, const Rect& uv, const Rect& rect, const Matrix2D& world,
             Color tint, const Material* mat) {
    if (!mat) {
        Quad(ctx, tex, uv, rect, world, tint);
        return;
    }
    const std::string& sh = mat->shader;
    if (sh == "ChangeImage") {
        double phase = ctx.time * mat->GetFloat("_Speed");
        // Goes from 0 to 1 and back in each cycle: 0 at whole phases and 1 at phase 0.5.
        float t = static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * phase));
        // The first picture stays at full tint and the second is laid over it with alpha scaled by
        // t.
        Quad(ctx, tex, uv, rect, world, tint);
        if (auto other = mat->GetTexture("_ChangeTex")) {
            Color c = tint;
            c.a *= t;
            Quad(ctx, other.get(), {0, 0, 1, 1}, rect, world, c);
        }
    } else if (sh == "Goast") {
        // A line of 0.5 with a height of -0.2 cuts at 0.3. The rectangle and the uvs both lose
        // their lowest 30 percent, so the rest stays in place.
        float cut = mathf::Clamp01(mat->GetFloat("_TransmissionLine") + mat->GetFloat("_Height"));
        if (cut >= 1) return;
        Rect r{rect.x, rect.y + cut * rect.height, rect.width, (1 - cut) * rect.height};
        Rect u{uv.x, uv.y + cut * uv.height, uv.width, (1 - cut) * uv.height};
        Quad(ctx, tex, u, r, world, tint);
        // Near the top less than 0.04 may remain, and the band must not rise past the picture.
        float band = std::min(0.04f, 1 - cut);
        if (cut > 0 && band > 0) {
            Rect rb{rect.x, rect.y + cut * rect.height, rect.width, band * rect.height};
            Rect ub{uv.x, uv.y + cut * uv.height, uv.width, band * uv.height};
            Quad(ctx, tex, ub, rb, world, {1, 1, 1, tint.a * 0.9f}, BlendMode::Additive);
        }
    } else if (sh == "Scroll") {
        Vec2 off{frac(ctx.time * mat->GetFloat("_SpeedX")), frac(ctx.time * mat->GetFloat("_SpeedY"))};
        // The tile is as large as the rectangle, so the wrapped picture takes at most four quads.
        Tiled(ctx, tex, uv, rect, rect.size(), off, world, tint);
    } else if (sh == "BlackHole") {
        float deg = mat->GetFloat("_AnimeTime") * 10.0f;
        // Too small a twist to see, so one quad replaces the grid of 200 triangles.
        if (std::fabs(deg) < 0.01f)
            Quad(ctx, tex, uv, rect, world, tint);
        else
            swirl(ctx, tex, uv, rect, world, tint, deg);
    } else {
        Quad(ctx, tex, uv, rect, world, tint);
    }
}

}  // namespace eng::paint
