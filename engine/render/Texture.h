#pragma once
// A picture in memory: 32-bit ARGB pixels, top row first. Drawing backends keep their own copies
// (uploaded on first use, again after the pixels change). A texture made from a PNG file by the
// sprite loader decodes its pixels only when something first needs them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Texture;

namespace eng {

class Texture {
public:
    /// A transparent texture of that size (sides clamped to at least 1).
    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// A texture whose pixels come from a PNG file whose header (giving this size) was already checked.
    static std::shared_ptr<Texture> FromPngFileLazy(std::filesystem::path file, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    /// The pixel at (x, y) counted from the bottom-left corner; clear outside the texture.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);
    /// A new texture holding a copy of a region (x, y from the bottom-left), clamped to this texture.
    std::shared_ptr<Texture> Copy(int x, int y, int w, int h) const;

    /// ARGB pixels, top row first; nullptr when a lazily decoded file turned out damaged (logged once).
    const uint32_t* pixels() const;
    /// Pixels for writing; counts as a change, so backends upload them again.
    uint32_t* editPixels();
    /// Incremented at every change of the pixels.
    uint64_t version() const { return version_; }
    /// Whether decoding the pixels failed.
    bool failed() const;

    /// Name for messages (the file or resource path).
    std::string name;

    /// Copies held by drawing backends (engine use). variant: bit 0 mirrored in x, bit 1 in y.
    struct BackendCopy {
        uint64_t backend;
        int variant;
        uint64_t version;
        SDL_Texture* texture;
    };
    std::vector<BackendCopy>& backendCopies() const { return copies_; }

private:
    void decode() const;

    int width_, height_;
    mutable std::vector<uint32_t> pixels_;
    mutable std::filesystem::path lazyFile_;
    mutable bool failed_ = false;
    uint64_t version_ = 1;
    mutable std::vector<BackendCopy> copies_;
};

}  // namespace eng
