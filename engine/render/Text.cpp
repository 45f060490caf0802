/*
 * Lays out rich text, renders its pieces to textures and paints them as quads. Paint compares the
 * fields that affect layout with the cached key; on a difference, ensure lays the text out again
 * and fetches the runs through renderRun, whose cache is shared between components. Alignment,
 * outline and the component's own colour stay out of the key and are applied while painting, so
 * changing them costs no new layout. The preferred sizes are measured apart from that cache and
 * leave it untouched.
 */
#include "engine/render/Text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
// One initialiser runs the four registrations in turn; the && chain goes on only while each Set
// returns true.
const bool kEnums = EnumNames<TextAnchor>::Set({{"UpperLeft", TextAnchor::UpperLeft},
                                                {"UpperCenter", TextAnchor::UpperCenter},
                                                {"UpperRight", TextAnchor::UpperRight},
                                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                                {"MiddleRight", TextAnchor::MiddleRight},
                                                {"LowerLeft", TextAnchor::LowerLeft},
                                                {"LowerCenter", TextAnchor::LowerCenter},
                                                {"LowerRight", TextAnchor::LowerRight}}) &&
                    EnumNames<HorizontalWrapMode>::Set(
                        {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}}) &&
                    EnumNames<VerticalWrapMode>::Set({{"Truncate", VerticalWrapMode::Truncate},
                                                      {"Overflow", VerticalWrapMode::Overflow}}) &&
                    EnumNames<FontStyle>::Set({{"Normal", FontStyle::Normal},
                                               {"Bold", FontStyle::Bold},
                                               {"Italic", FontStyle::Italic},
                                               {"BoldAndItalic", FontStyle::BoldAndItalic}});

int styleBits(FontStyle s) {
    switch (s) {
        case FontStyle::Bold:
            return kFontBold;
        case FontStyle::Italic:
            return kFontItalic;
        case FontStyle::BoldAndItalic:
            return kFontBold | kFontItalic;
        default:
            return 0;
    }
}

// Rendered runs shared by every text showing the same words in the same font, size and style.
std::shared_ptr<Texture> renderRun(const Font& font, const LaidPiece& p) {
    // Weak pointers: a run lives as long as some text holds it, and the cache alone does not keep
    // it in memory.
    static std::unordered_map<std::string, std::weak_ptr<Texture>> cache;
    // The text goes last, so a "|" inside it cannot be confused with the separators between the
    // numbers before it.
    std::string key = std::to_string(reinterpret_cast<uintptr_t>(&font)) + "|" + std::to_string(p.size) +
                      "|" + std::to_string(p.style) + "|" + p.text;
    if (auto it = cache.find(key); it != cache.end())
        if (auto t = it->second.lock()) return t;
    TTF_Font* f = font.Get(p.size, p.style);
    if (!f || p.text.empty()) return nullptr;
    // Rendered in white because the quad's tint multiplies it: one texture serves the same words
    // in different colours, and colour is not part of the key.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, p.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        LogWarning("cannot draw the text \"", p.text, "\": ", TTF_GetError());
        return nullptr;
    }
    // Brought to 32 bits per pixel, which the copy below counts on with its 4 bytes per pixel.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return nullptr;
    auto tex = std::make_shared<Texture>(argb->w, argb->h);
    uint32_t* dst = tex->editPixels();
    // Copied row by row, since a surface's pitch may be wider than its pixels while the texture's
    // rows are packed.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * argb->w,
                    static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    SDL_FreeSurface(argb);
    tex->name = "text \"" + p.text + "\"";
    // Expired entries are swept only once the map has grown past 4096, which spares smaller caches
    // the walk. Runs still in use stay.
    if (cache.size() > 4096) std::erase_if(cache, [](auto& e) { return e.second.expired(); });
    cache[key] = tex;
    return tex;
}
}  // namespace

ENG_REGISTER_COMPONENT(Text);

Text::Text() { raycastTarget = true; }

void Text::SetFontPath(std::string path) {
    if (path.empty()) {
        font.reset();
        return;
    }
    try {
        font = Resources::Load<Font>(path);
    } catch (const std::exception& e) {
        LogWarning(e.what());
        font.reset();
    }
    if (!font) LogWarning("no font at '", path, "': the game's font is used");
}

// The font set on the component wins. The default is looked up on first need and then kept; if the
// lookup gave null, the next call tries again.
const Font* Text::currentFont() {
    if (font) return font.get();
    if (!resolvedFont_) resolvedFont_ = Font::Default();
    return resolvedFont_.get();
}

// The font is not filled in here; Paint sets it before the key is used. A width or height that
// does not affect the layout is stored as 0, so overflowing text whose box grows from 200 to 300
// wide keeps its layout.
Text::Key Text::keyFor(float width, float height) const {
    Key k;
    k.text = text;
    k.size = fontSize;
    k.style = styleBits(fontStyle);
    k.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    k.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    k.width = k.wrap ? width : 0;
    k.height = k.truncate ? height : 0;
    k.spacing = lineSpacing;
    k.rich = supportRichText;
    k.balance = balanceLines;
    return k;
}

// The same comparison as keyFor followed by ==, done without copying the string on every paint. A
// new field that affects layout must be added in both places, or stale text stays on screen. The
// text is compared last, after the cheap fields.
bool Text::cacheMatches(float width, float height, const Font* f) const {
    if (!hasCache_) return false;
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap,
         truncate = verticalOverflow == VerticalWrapMode::Truncate;
    return cached_.font == f && cached_.size == fontSize && cached_.style == styleBits(fontStyle) &&
           cached_.wrap == wrap && cached_.truncate == truncate && cached_.width == (wrap ? width : 0) &&
           cached_.height == (truncate ? height : 0) && cached_.spacing == lineSpacing &&
           cached_.rich == supportRichText && cached_.balance == balanceLines && cached_.text == text;
}

void Text::ensure(const Key& key, bool render) {
    if (!hasCache_ || !(key == cached_)) {
        const Font* f = key.font;
        // A height of 0 tells LayoutText there is no limit, so a truncating box of zero or
        // negative height passes 0.001 to keep its limit.
        layout_ = f ? LayoutText(*f, ParseRichText(key.text, key.size, key.style, key.rich),
                                 key.wrap ? key.width : 0, key.spacing,
                                 key.truncate ? std::max(key.height, 0.001f) : 0, key.balance)
                    : TextLayoutResult{};
        pieces_.clear();
        // The new pieces start without textures, and the old ones let go of their runs; clearing
        // rendered_ below makes the next step fetch them.
        for (auto& lp : layout_.pieces) pieces_.push_back({lp, nullptr, nullptr});
        cached_ = key;
        hasCache_ = true;
        rendered_ = false;
    }
    // Rendering is a step of its own, so a layout can exist without textures and get them later
    // with no second layout.
    if (render && !rendered_) {
        for (auto& p : pieces_) p.texture = key.font ? renderRun(*key.font, p.laid) : nullptr;
        rendered_ = true;
        ++renderCount_;
    }
}

// Measured with wrap width 0, meaning no wrapping, whatever the component's wrap mode is.
float Text::preferredWidth() {
    const Font* f = currentFont();
    if (!f) return 0;
    auto l =
        LayoutText(*f, ParseRichText(text, fontSize, styleBits(fontStyle), supportRichText), 0, lineSpacing);
    return l.width;
}

// Wrapping uses the rect's present width, so the width must be settled before the height is asked
// for. No height limit is passed: truncating text reports its full height.
float Text::preferredHeight() {
    const Font* f = currentFont();
    RectTransform* rt = rectTransform();
    if (!f) return 0;
    float width = (rt && horizontalOverflow == HorizontalWrapMode::Wrap) ? rt->rect().width : 0;
    auto l = LayoutText(*f, ParseRichText(text, fontSize, styleBits(fontStyle), supportRichText), width,
                        lineSpacing, 0, balanceLines);
    return l.height;
}

void Text::Paint(PaintContext& ctx, const Matrix2D& world) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty() || (hideBackFace && backFacing())) return;
    Rect r = rt->rect();
    const Font* f = currentFont();
    if (!f) return;
    if (!cacheMatches(r.width, r.height, f)) {
        Key key = keyFor(r.width, r.height);
        key.font = f;
        ensure(key, true);
    } else if (!rendered_) {
        ensure(cached_, true);
    }
    Color base = drawColor();
    // Checked after the layout, so fully transparent text already has its runs when it fades in.
    if (base.a <= 0.001f) return;
    // Relies on the anchors being numbered row by row from UpperLeft = 0: MiddleRight is 5, giving
    // h = 2 (right) and v = 1 (middle).
    int h = static_cast<int>(alignment) % 3, v = static_cast<int>(alignment) / 3;
    // Magnified, the runs are drawn from glyphs rendered at twice the size into the same places.
    const bool sharp = paint::DeviceScale(ctx, world) > 1.001f;
    // The y axis points up, so this is the upper edge of the text block: centred on y = 0 with a
    // height of 40, it lies at 20.
    float top = v == 0 ? r.yMax() : v == 1 ? r.center().y + layout_.height / 2 : r.yMin() + layout_.height;
    auto placeOf = [&](const Piece& p) {
        float lineW = layout_.lineWidths[p.laid.line];
        float left = h == 0 ? r.xMin() : h == 1 ? r.center().x - lineW / 2 : r.xMax() - lineW;
        // Pieces are laid out downwards from the top, while a Rect starts at its bottom: top 20, y
        // 5 and height 10 put the bottom at 5. Alignment works per line, with each line's own
        // width.
        return Rect{left + p.laid.x, top - p.laid.y - p.laid.height, p.laid.width, p.laid.height};
    };
    if (outlineColor.a > 0.001f && outlineWidth > 0) {
        // The letters stamped in the outline colour around their place, then the letters over them.
        Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * base.a};
        // 0.7071 is about 1 / sqrt(2), which puts the diagonal stamps as far out as the straight
        // ones: width 2 gives steps of about 1.41 on each axis.
        const float d = outlineWidth, e = outlineWidth * 0.7071f;
        const Vec2 offsets[] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {e, e}, {-e, e}, {e, -e}, {-e, -e}};
        // A full pass of its own, so that the outline of one piece cannot cover the letters of its
        // neighbour.
        for (auto& p : pieces_) {
            if (!p.texture) continue;
            Rect place = placeOf(p);
            for (Vec2 o : offsets)
                paint::Quad(ctx, p.texture.get(), {0, 0, 1, 1},
                            {place.x + o.x, place.y + o.y, place.width, place.height}, world, oc);
        }
    }
    for (auto& p : pieces_) {
        if (!p.texture) continue;
        Rect place = placeOf(p);
        Color c = base;
        // A colour from the markup replaces the text's own but is still multiplied by the tint,
        // and takes the base alpha so that it fades with the rest.
        if (p.laid.color)
            c = {p.laid.color->r * tintColor().r, p.laid.color->g * tintColor().g,
                 p.laid.color->b * tintColor().b, p.laid.color->a * base.a};
        // Made at the first magnified paint and kept with the piece until the next layout, so text
        // that is not enlarged pays nothing for it.
        if (sharp && !p.texture2x) {
            LaidPiece twice = p.laid;
            twice.size *= 2;
            p.texture2x = renderRun(*f, twice);
        }
        // If the double-size run could not be made, the normal one is stretched. The place is the
        // same either way, because the layout stays that of the normal size.
        const Texture* tex = sharp && p.texture2x ? p.texture2x.get() : p.texture.get();
        paint::Quad(ctx, tex, {0, 0, 1, 1}, place, world, c);
    }
}

}  // namespace eng
