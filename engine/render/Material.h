#pragma once
// A material: a named effect ("shader") with named float, colour and texture parameters that the
// drawing module understands. Loaded by path from Materials/<name>.json:
//   { "shader": "Goast", "renderQueue": 3000, "floats": { "_Height": -0.2 }, "textures": { "_MainTex":
//   "Sprites/x" } }
// Effects (approximated with geometry, clipping and alpha):
//   "ChangeImage"  cross-fade from _MainTex to _ChangeTex and back, _Speed cycles a second;
//   "Goast"        a dissolve line rising up the picture: the part below v = _TransmissionLine + _Height
//                  is gone, a bright line marks the edge;
//   "Scroll"       the picture scrolls and wraps, _SpeedX / _SpeedY in texture widths / heights a second;
//   "BlackHole"    a swirl twisting the picture by _AnimeTime x 10 degrees at its centre, none at its
//                  rim, drawn in towards the centre as the twist grows.
// Any other shader draws the picture plainly. _MainTex, when set, replaces the sprite's texture.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/resources/FieldCodec.h"

namespace eng {

class Texture;

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}
    /// A copy with its own parameters (what the game means by "a new instance of the material").
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string shader = "Default";
    std::string name;
    int renderQueue = 3000;

    void SetFloat(const std::string& key, float v) { floats_[key] = v; }
    /// 0 when not set.
    float GetFloat(const std::string& key) const;
    void SetColor(const std::string& key, Color c) { colors_[key] = c; }
    /// White when not set.
    Color GetColor(const std::string& key) const;
    void SetTexture(const std::string& key, std::shared_ptr<Texture> t) { textures_[key] = std::move(t); }
    /// nullptr when not set.
    std::shared_ptr<Texture> GetTexture(const std::string& key) const;
    bool HasProperty(const std::string& key) const;

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

/// Material fields in templates are resource paths ("Materials/ChangeImage"); the component shares
/// the loaded material. A path naming none logs a warning and leaves the field empty.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static std::shared_ptr<Material> Parse(const nlohmann::json& j, const FieldContext& c);
};

}  // namespace eng
