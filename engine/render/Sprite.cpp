/*
 * Builds sprites from PNG files and registers that loader during static initialisation. Loading
 * reads the head of the picture for its size, checks the sidecar against that size and leaves the
 * pixels to a lazily loaded texture. Damage to the picture's header or the sidecar throws
 * DataError, which LoadSpriteOrWarn and the field codec turn into a warning and a null sprite.
 * Trouble with the 2x picture costs just the sharper drawing.
 */
#include "engine/render/Sprite.h"

#include <fstream>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace fs = std::filesystem;

// A density of zero or below becomes 1, because boundsSize() divides by it: a rect 100 pixels wide
// at density 2 is 50 units wide.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
               SpriteBorder border)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 1),
      border_(border) {}

const Texture* Sprite::TextureAt(float devicePixels) const {
    // The small margin keeps rounding noise around scale 1 from switching pictures. pixels() is
    // asked last, so a sprite that is not magnified does not request the 2x pixels.
    if (texture2x_ && devicePixels > 1.001f && texture2x_->pixels()) return texture2x_.get();
    return texture_.get();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    auto s = std::make_shared<Sprite>(std::move(texture), r);
    // The name is read back through the sprite because the local pointer was moved from in the
    // line above; the size had to be taken before that too.
    s->name = s->texture()->name;
    return s;
}

namespace {
// Reads the optional sidecar; throws DataError naming the file and the key.
void readSidecar(const fs::path& file, const PngInfo& info, Rect& rect, Vec2& pivot, float& ppu,
                 SpriteBorder& border) {
    fs::path side = file;
    side.replace_extension(".json");
    // Without a sidecar the out parameters keep the defaults the caller put in them.
    if (!Device::FileExists(side)) return;
    nlohmann::json j;
    try {
        j = ParseJson(Device::ReadFile(side).value_or(""));
    } catch (const std::exception& e) {
        throw DataError(side.string() + ": not valid JSON: " + e.what());
    }
    if (!j.is_object()) throw DataError(side.string() + ": expected an object");
    FieldContext ctx{side.string(), "", ""};
    for (auto& [k, v] : j.items()) {
        // Set before the value is parsed, so that an error names the key it came from.
        ctx.field = k;
        if (k == "pivot") {
            pivot = FieldCodec<Vec2>::Parse(v, ctx);
        } else if (k == "border") {
            // Four numbers read through the Rect codec: [4, 6, 8, 10] arrives as x, y, width,
            // height and means left 4, bottom 6, right 8, top 10. The last two are insets, not
            // sizes.
            Rect b = FieldCodec<Rect>::Parse(v, ctx);
            border = {b.x, b.y, b.width, b.height};
        } else if (k == "pixelsPerUnit") {
            ppu = FieldCodec<float>::Parse(v, ctx);
            if (ppu <= 0) ctx.Fail("must be above 0");
        } else if (k == "rect") {
            rect = FieldCodec<Rect>::Parse(v, ctx);
            // Touching the edge is allowed: in a picture 64 wide, x 40 with width 24 ends at 64
            // and passes, while width 30 ends at 70 and fails.
            if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > info.width ||
                rect.yMax() > info.height)
                ctx.Fail("lies outside the " + std::to_string(info.width) + " x " +
                         std::to_string(info.height) + " picture");
        } else {
            // An unknown key fails the whole sprite, so a misspelt one is noticed instead of
            // leaving a default in force.
            ctx.Fail("unknown key");
        }
    }
}

// The picture at twice the density beside `file` ("x@2x.png"), when it is there and of twice the size.
std::shared_ptr<Texture> load2x(const fs::path& file, const PngInfo& info) {
    fs::path hi = file;
    hi.replace_filename(file.stem().string() + "@2x.png");
    if (!Device::FileExists(hi)) return nullptr;
    uint8_t head[33] = {};
    std::ifstream in(hi, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    PngInfo hiInfo;
    std::string error;
    // gcount() passes on how many bytes were really read, so a file shorter than the buffer is
    // judged by its true length.
    if (!Png::CheckHeader(head, static_cast<size_t>(in.gcount()), hi.string(), hiInfo, &error)) {
        LogWarning(error, " (the sprite is drawn from ", file.string(), ")");
        return nullptr;
    }
    // Texture coordinates worked out for the normal picture are reused on this one, which holds
    // only if both sides are doubled: 100 x 60 needs 200 x 120.
    if (hiInfo.width != info.width * 2 || hiInfo.height != info.height * 2) {
        LogWarning(hi.string(), ": ", hiInfo.width, " x ", hiInfo.height, " is not twice ", info.width, " x ",
                   info.height, "; the sprite is drawn from ", file.string());
        return nullptr;
    }
    return Texture::FromPngFileLazy(hi, hiInfo.width, hiInfo.height);
}

// The constant exists to run the registration as a side effect of its initialiser.
const bool kSpriteLoader = [] {
    Resources::RegisterLoader<Sprite>({".png"}, [](const fs::path& file, const std::string& path) {
        uint8_t head[33] = {};
        std::ifstream in(file, std::ios::binary);
        in.read(reinterpret_cast<char*>(head), sizeof head);
        PngInfo info;
        std::string error;
        if (!Png::CheckHeader(head, static_cast<size_t>(in.gcount()), file.string(), info, &error))
            throw DataError(error);
        // Defaults for a sprite without a sidecar: the whole picture, pivot in the middle, one
        // pixel per unit. readSidecar overwrites the ones its keys name.
        Rect rect{0, 0, static_cast<float>(info.width), static_cast<float>(info.height)};
        Vec2 pivot{0.5f, 0.5f};
        float ppu = 1;
        SpriteBorder border;
        readSidecar(file, info, rect, pivot, ppu, border);
        auto tex = Texture::FromPngFileLazy(file, info.width, info.height);
        auto s = std::make_shared<Sprite>(std::move(tex), rect, pivot, ppu, border);
        s->SetTexture2x(load2x(file, info));
        s->path = path;
        auto slash = path.rfind('/');
        s->name = slash == std::string::npos ? path : path.substr(slash + 1);
        return s;
    });
    return true;
}();
}  // namespace

std::shared_ptr<Sprite> LoadSpriteOrWarn(const std::string& path, const std::string& who) {
    // An empty path means no picture is wanted, so it returns null without a warning.
    if (path.empty()) return nullptr;
    try {
        auto s = Resources::Load<Sprite>(path);
        if (!s) LogWarning(who, ": no sprite at '", path, "'");
        return s;
    } catch (const DataError& e) {
        LogWarning(who, ": ", e.what());
        return nullptr;
    }
}

// Null and "" give an empty field silently; a wrong path or a DataError gives an empty field with
// a warning, so one bad picture does not stop the rest from loading. A value that is not a string
// is left to the string codec, outside the try.
std::shared_ptr<Sprite> FieldCodec<std::shared_ptr<Sprite>>::Parse(const nlohmann::json& j,
                                                                   const FieldContext& c) {
    if (j.is_null()) return nullptr;
    std::string path = FieldCodec<std::string>::Parse(j, c);
    if (path.empty()) return nullptr;
    try {
        auto s = Resources::Load<Sprite>(path);
        if (!s)
            LogWarning(c.file, ": ", c.objectPath.empty() ? "(root)" : c.objectPath, ": field '", c.field,
                       "': no sprite at '", path, "'");
        return s;
    } catch (const DataError& e) {
        LogWarning(c.file, ": ", c.objectPath.empty() ? "(root)" : c.objectPath, ": field '", c.field,
                   "': ", e.what());
        return nullptr;
    }
}

}  // namespace eng
