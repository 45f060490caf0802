/*
 * Keeps a picture as packed ARGB words stored from the top row, while the pixel methods count y
 * from the bottom and flip it. Pixel access goes through pixels() or editPixels(), which first
 * carry out a delayed PNG read, so a lazy texture holds only its size until then. Writing raises
 * the version, by which a backend can tell that its copy is stale.
 */
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "engine/render/RenderBackend.h"

namespace eng {
namespace {
// Rounds to the nearest step, so 0.5 is stored as 128 and reads back as about 0.502.
uint32_t pack(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(mathf::Clamp01(v) * 255.0f)); };
    return (b(c.a) << 24) | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}
Color unpack(uint32_t p) {
    return {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f,
            ((p >> 24) & 0xFF) / 255.0f};
}
}  // namespace

Texture::Texture(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
    pixels_.assign(static_cast<size_t>(width_) * height_, 0u);
}

Texture::~Texture() {
    // SDL frees a renderer's textures along with it, so copies of a backend that is gone must not
    // be destroyed again.
    for (auto& c : copies_)
        if (c.texture && RenderBackend::IsAlive(c.backend)) SDL_DestroyTexture(c.texture);
}

std::shared_ptr<Texture> Texture::FromPngFileLazy(std::filesystem::path file, int width, int height) {
    auto t = std::make_shared<Texture>(1, 1);
    // Until decode() runs, the size is the announced one while pixels_ is empty, so pixels_ must
    // not be indexed directly.
    t->width_ = std::max(1, width);
    t->height_ = std::max(1, height);
    t->pixels_.clear();
    t->name = file.string();
    t->lazyFile_ = std::move(file);
    return t;
}

void Texture::decode() const {
    if (lazyFile_.empty()) return;
    std::filesystem::path file = std::move(lazyFile_);
    // A moved-from path has no promised value; clearing it makes sure the read is tried only once.
    lazyFile_.clear();
    std::string error;
    auto t = Png::ReadFile(file, &error);
    // Indexing relies on width_ and height_, so pixels of another size cannot be taken over.
    if (t && (t->width_ != width_ || t->height_ != height_)) {
        error = file.string() + ": the file changed size since it was loaded";
        t.reset();
    }
    if (!t) {
        LogError(error, " (drawn as nothing)");
        failed_ = true;
        return;
    }
    pixels_ = std::move(t->pixels_);
}

bool Texture::failed() const {
    decode();
    return failed_;
}

const uint32_t* Texture::pixels() const {
    decode();
    return failed_ ? nullptr : pixels_.data();
}

uint32_t* Texture::editPixels() {
    decode();
    // Writing to a texture whose read failed starts again from transparent pixels of the announced
    // size.
    if (failed_) {
        failed_ = false;
        pixels_.assign(static_cast<size_t>(width_) * height_, 0u);
    }
    ++version_;
    return pixels_.data();
}

Color Texture::GetPixel(int x, int y) const {
    const uint32_t* p = pixels();
    if (!p || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return unpack(p[static_cast<size_t>(height_ - 1 - y) * width_ + x]);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    editPixels()[static_cast<size_t>(height_ - 1 - y) * width_ + x] = pack(c);
}

void Texture::Fill(Color c) {
    uint32_t v = pack(c);
    uint32_t* p = editPixels();
    std::fill(p, p + static_cast<size_t>(width_) * height_, v);
}

// An empty region gives a transparent 1x1 texture, and a failed source a transparent one of the
// clamped size. For height 10, y 2 and h 3, rows 5 to 7 from the top are copied.
std::shared_ptr<Texture> Texture::Copy(int x, int y, int w, int h) const {
    int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    int x1 = std::clamp(x + w, 0, width_), y1 = std::clamp(y + h, 0, height_);
    auto out = std::make_shared<Texture>(std::max(1, x1 - x0), std::max(1, y1 - y0));
    const uint32_t* src = pixels();
    if (!src || x1 <= x0 || y1 <= y0) return out;
    uint32_t* dst = out->editPixels();
    for (int row = 0; row < y1 - y0; ++row) {
        // Row `row` of the copy counted from its top is row (height - y1 + row) of ours from the top.
        const uint32_t* s = src + static_cast<size_t>(height_ - y1 + row) * width_ + x0;
        std::copy(s, s + (x1 - x0), dst + static_cast<size_t>(row) * (x1 - x0));
    }
    return out;
}

}  // namespace eng
