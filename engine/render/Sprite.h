#pragma once
// A sprite: a rectangle of a texture with a pivot, a nine-slice border and a pixel density.
// Loaded by extension-less path from a PNG in the resource tree (Resources::Load<Sprite>
// ("Sprites/S5/BG/x")); an optional sidecar "x.json" beside "x.png" gives
//   { "pivot": [0.5, 0], "border": [left, bottom, right, top], "pixelsPerUnit": 1, "rect": [x, y, w, h] }
// (border and rect in pixels from the bottom-left corner). A missing file loads as nullptr.
// A picture drawn at twice the density may stand beside it as "x@2x.png" (exactly twice the size;
// rect, border and pivot stay those of "x.png"): drawing picks it where the sprite is magnified.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/resources/FieldCodec.h"

namespace eng {

class Texture;

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 1,
           SpriteBorder border = {});
    /// A sprite covering the whole texture, pivot in the middle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// The same picture at twice the density, when there is one.
    const std::shared_ptr<Texture>& texture2x() const { return texture2x_; }
    void SetTexture2x(std::shared_ptr<Texture> texture) { texture2x_ = std::move(texture); }
    /// The texture to draw when one pixel of texture() covers `devicePixels` device pixels: the 2x one
    /// above 1 (magnified) when it exists and decodes, else texture(). Texture coordinates are the same.
    const Texture* TextureAt(float devicePixels) const;
    /// Part of the texture in pixels, from its bottom-left corner.
    const Rect& rect() const { return rect_; }
    /// Pivot as a fraction of the rect (0, 0 bottom-left).
    Vec2 pivot() const { return pivot_; }
    const SpriteBorder& border() const { return border_; }
    /// Texture pixels per world unit for a SpriteRenderer (1: one pixel is one canvas unit).
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Size in world units when drawn by a SpriteRenderer at scale 1.
    Vec2 boundsSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

    /// The last part of its path ("x" for "Sprites/S5/BG/x").
    std::string name;
    /// The resource path it was loaded from; empty for sprites made in code.
    std::string path;

private:
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Texture> texture2x_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
    SpriteBorder border_;
};

using SpritePtr = std::shared_ptr<Sprite>;

/// The sprite at a resource path for code that sets pictures by path (animation frames): nullptr
/// with a warning naming `who` when there is none or the file is damaged.
std::shared_ptr<Sprite> LoadSpriteOrWarn(const std::string& path, const std::string& who);

/// Sprite fields in templates are resource paths ("Sprites/Common/evaluation_1"); null or "" is no
/// sprite. A path that names no sprite, or a damaged file, logs a warning naming the field and
/// leaves the field empty.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static std::shared_ptr<Sprite> Parse(const nlohmann::json& j, const FieldContext& c);
};

}  // namespace eng
