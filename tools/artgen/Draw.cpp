/*
 * Turns a SpriteSpec into RGBA pixels by sampling geometric tests. DrawSprite asks inside() about
 * 16 points of each pixel, turns the hits into coverage and blends fill and outline with over();
 * drawLabel then lays centred text over the finished pixels. Colours carry straight alpha, not
 * premultiplied. Fonts come from a cache shared between calls, which starts SDL_ttf on first use
 * and lasts until CloseFonts.
 */
#include "tools/artgen/Draw.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace artgen {
namespace {
constexpr float kPi = 3.14159265f;

// Whether (x, y) in pixels (y down) lies in the shape drawn in the box inset by `inset` pixels.
bool inside(const SpriteSpec& s, float x, float y, float inset) {
    float w = s.width - 2 * inset, h = s.height - 2 * inset;
    if (w <= 0 || h <= 0) return false;
    float u = (x - inset) / w, v = (y - inset) / h;  // 0..1 across the box
    if (u < 0 || u > 1 || v < 0 || v > 1) return false;
    const std::string& k = s.shape;
    if (k == "rect") return true;
    if (k == "roundrect") {
        // The radius loses the inset so that the inner edge runs parallel to the outer one, and is
        // capped at half of each side so that the clamps below have a valid range. A 100 x 40 box
        // has a default radius of 8; at an inset of 2 the box is 96 x 36, r is 6 and cx is held to
        // 6..90.
        float r = s.radius >= 0 ? s.radius : std::min(s.width, s.height) / 5.0f;
        r = std::max(0.0f, std::min({r - inset, w / 2, h / 2}));
        float px = x - inset, py = y - inset;
        float cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    }
    // Both names run the same test on box fractions, so a circle in a box that is not square comes
    // out as an ellipse.
    if (k == "ellipse" || k == "circle") return (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) <= 0.25f;
    if (k == "ring") {
        float d = (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f);
        return d <= 0.25f && d >= 0.25f * 0.36f;
    }
    if (k == "diamond") return std::fabs(u - 0.5f) + std::fabs(v - 0.5f) <= 0.5f;
    if (k == "triangle") return std::fabs(u - 0.5f) <= 0.5f * v;  // apex at the top
    if (k == "star") {
        float dx = u - 0.5f, dy = 0.5f - v;
        float r = std::sqrt(dx * dx + dy * dy);
        float a = std::atan2(dx, dy);  // 0 up
        float seg = 2 * kPi / 5;
        // The added full turn keeps fmod's argument positive, as atan2 goes down to -pi. At a = 0
        // the remainder is half a segment, so t = 0 and the edge lies at 0.5; 36 degrees on it is
        // 0, so t = 1 and the edge lies at 0.2.
        float t =
            std::fabs(std::fmod(a + 2 * kPi + seg / 2, seg) - seg / 2) / (seg / 2);  // 0 at a tip, 1 between
        float edge = 0.5f * (1 - t) + 0.2f * t;
        return r <= edge;
    }
    return false;  // none
}

// Lays src on dst with its alpha scaled by cover (0..1). The colours are divided by the resulting
// alpha to stay unpremultiplied, hence the early return when that is zero.
Rgba over(Rgba dst, Rgba src, float cover) {
    float a = src.a * cover;
    float outA = a + dst.a * (1 - a);
    if (outA <= 0) return {0, 0, 0, 0};
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
}

struct CloseFont {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
// Keyed by size alone, so callers must keep to one font file until CloseFonts empties the map.
std::map<int, std::unique_ptr<TTF_Font, CloseFont>>& openFonts() {
    static std::map<int, std::unique_ptr<TTF_Font, CloseFont>> open;
    return open;
}

TTF_Font* fontOf(const std::string& file, int size) {
    auto& open = openFonts();
    if (file.empty()) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    auto it = open.find(size);
    if (it != open.end()) return it->second.get();
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    if (!f)
        std::fprintf(stderr, "artgen: cannot open the font %s: %s (labels left out)\n", file.c_str(),
                     TTF_GetError());
    // A failed open is stored too, as null: later labels of this size find it above and the
    // message is printed only once for the size.
    open[size].reset(f);
    return f;
}

void drawLabel(Picture& pic, const SpriteSpec& s, const std::string& fontFile) {
    if (s.label.empty() || fontFile.empty()) return;
    int size = s.labelSize ? s.labelSize : std::max(6, std::min(48, static_cast<int>(s.height * 0.4f)));
    SDL_Surface* text = nullptr;
    // A fitted size shrinks by a fifth, rounded down, until the text takes at most 90% of the
    // width or the size is 6 or less: 40, 32, 25, 20 and so on. A size given by labelSize is used
    // at once, however wide the text.
    for (;; size = size * 4 / 5) {
        TTF_Font* f = fontOf(fontFile, size);
        if (!f) return;
        int tw = 0, th = 0;
        TTF_SizeUTF8(f, s.label.c_str(), &tw, &th);
        if (s.labelSize || tw <= s.width * 0.9f || size <= 6) {
            text = TTF_RenderUTF8_Blended(f, s.label.c_str(), SDL_Color{255, 255, 255, 255});
            break;
        }
    }
    if (!text) return;
    // RGBA32 fixes the byte order in memory on every platform, so p[3] below is the alpha. Only
    // that alpha is used from the white text; the colour comes from labelColor.
    SDL_Surface* t = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(text);
    if (!t) return;
    int ox = (s.width - t->w) / 2, oy = (s.height - t->h) / 2;
    for (int y = 0; y < t->h; ++y)
        for (int x = 0; x < t->w; ++x) {
            int px = ox + x, py = oy + y;
            if (px < 0 || py < 0 || px >= s.width || py >= s.height) continue;
            const uint8_t* p = static_cast<const uint8_t*>(t->pixels) + y * t->pitch + x * 4;
            float cover = p[3] / 255.0f;
            if (cover <= 0) continue;
            Rgba& d = pic.px[static_cast<size_t>(py) * s.width + px];
            d = over(d, s.labelColor, cover);
        }
    SDL_FreeSurface(t);
}
}  // namespace

void CloseFonts() {
    // The fonts go first, since SDL_ttf must still be running to close them.
    openFonts().clear();
    if (TTF_WasInit()) TTF_Quit();
}

Picture DrawSprite(const SpriteSpec& s, const std::string& fontFile) {
    Picture pic;
    pic.width = s.width;
    pic.height = s.height;
    pic.px.assign(static_cast<size_t>(s.width) * s.height, Rgba{0, 0, 0, 0});
    constexpr int kSub = 4;  // 4 x 4 samples a pixel
    float ow = s.outline ? s.outlineWidth : 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            int inOuter = 0, inInner = 0;
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    float sx = x + (i + 0.5f) / kSub, sy = y + (j + 0.5f) / kSub;
                    if (!inside(s, sx, sy, 0)) continue;
                    ++inOuter;
                    // Samples in the shape but outside its shrunken copy count as outline. An
                    // outline of half the box's width or height leaves no inner box, so the whole
                    // shape becomes outline.
                    if (ow <= 0 || inside(s, sx, sy, ow)) ++inInner;
                }
            Rgba px{0, 0, 0, 0};
            float fillCover = static_cast<float>(inInner) / (kSub * kSub);
            float lineCover = static_cast<float>(inOuter - inInner) / (kSub * kSub);
            if (fillCover > 0) px = over(px, s.fill, fillCover);
            if (lineCover > 0 && s.outline)
                px = over(px, *s.outline, lineCover / std::max(1e-6f, 1 - fillCover));
            pic.px[static_cast<size_t>(y) * s.width + x] = px;
        }
    drawLabel(pic, s, fontFile);
    return pic;
}

}  // namespace artgen
