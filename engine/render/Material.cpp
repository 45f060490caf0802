/*
 * Looks up material parameters and reads materials from JSON in two layers. A loader registered
 * during static initialisation builds the Material and throws DataError for malformed files, while
 * the field codec loads by path and turns that error into a warning and an empty field. A broken
 * material file therefore costs a component its effect but does not stop it from loading.
 */
#include "engine/render/Material.h"

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace eng {

float Material::GetFloat(const std::string& key) const {
    // Using find keeps the lookup const and avoids adding an entry for a missing key.
    auto it = floats_.find(key);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& key) const {
    auto it = colors_.find(key);
    return it == colors_.end() ? Color::white() : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& key) const {
    // A texture key set to null still counts as present.
    return floats_.count(key) || colors_.count(key) || textures_.count(key);
}

namespace {
const bool kMaterialLoader = [] {
    Resources::RegisterLoader<Material>(
        {".json"}, [](const std::filesystem::path& file, const std::string& path) {
            nlohmann::json j;
            try {
                j = ParseJson(Device::ReadFile(file).value_or(""));
            } catch (const std::exception& e) {
                // Rethrown as DataError because that is the type the codec below catches; other
                // exceptions would pass through it.
                throw DataError(file.string() + ": not valid JSON: " + e.what());
            }
            if (!j.is_object()) throw DataError(file.string() + ": a material must be a JSON object");
            auto m = std::make_shared<Material>();
            m->name = path;
            FieldContext ctx{file.string(), "", ""};
            for (auto& [k, v] : j.items()) {
                // Kept in step with the key being read so that errors name it, for example
                // floats._Height for a nested value.
                ctx.field = k;
                if (k == "shader") {
                    m->shader = FieldCodec<std::string>::Parse(v, ctx);
                } else if (k == "renderQueue") {
                    m->renderQueue = FieldCodec<int>::Parse(v, ctx);
                } else if (k == "floats" || k == "colors" || k == "textures") {
                    if (!v.is_object()) ctx.Fail("expected an object of named values");
                    for (auto& [name, value] : v.items()) {
                        ctx.field = k + "." + name;
                        // Textures are given as sprites, but only the sprite's texture is kept and
                        // its rectangle is lost. A null sprite leaves the name unset.
                        if (k == "floats")
                            m->SetFloat(name, FieldCodec<float>::Parse(value, ctx));
                        else if (k == "colors")
                            m->SetColor(name, FieldCodec<Color>::Parse(value, ctx));
                        else if (auto s = FieldCodec<std::shared_ptr<Sprite>>::Parse(value, ctx))
                            m->SetTexture(name, s->texture());
                    }
                } else {
                    ctx.Fail("unknown key");
                }
            }
            return m;
        });
    return true;
}();
}  // namespace

std::shared_ptr<Material> FieldCodec<std::shared_ptr<Material>>::Parse(const nlohmann::json& j,
                                                                       const FieldContext& c) {
    if (j.is_null()) return nullptr;
    std::string path = FieldCodec<std::string>::Parse(j, c);
    // An empty path, like null, means no material and is not worth a warning.
    if (path.empty()) return nullptr;
    try {
        auto m = Resources::Load<Material>(path);
        if (!m)
            LogWarning(c.file, ": ", c.objectPath.empty() ? "(root)" : c.objectPath, ": field '", c.field,
                       "': no material at '", path, "'");
        return m;
    } catch (const DataError& e) {
        LogWarning(c.file, ": ", c.objectPath.empty() ? "(root)" : c.objectPath, ": field '", c.field,
                   "': ", e.what());
        return nullptr;
    }
}

}  // namespace eng
