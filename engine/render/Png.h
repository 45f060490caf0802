#pragma once
// PNG files: a header check that runs before any pixel memory is allocated, decoding and encoding.
// Decoding refuses what is not a whole, undamaged PNG of a bounded size, with a message that names
// the file and the fault.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace eng {

class Texture;

struct PngInfo {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    /// 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA.
    int colorType = 0;
};

class Png {
public:
    /// Largest side and pixel count accepted (a 4096 x 4096 picture, or 8192 on one side).
    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = 4096LL * 4096LL;

    /// Checks the signature, the header values, every chunk's length and checksum, the closing chunk,
    /// the size limits and that the compressed data can hold the claimed pixels. Reads nothing past
    /// the given bytes. false with *error naming `what` and the fault.
    static bool Check(const uint8_t* data, size_t size, const std::string& what, PngInfo& out,
                      std::string* error);
    /// Only the signature and header (the first 33 bytes), for a quick look at a file's size.
    static bool CheckHeader(const uint8_t* data, size_t size, const std::string& what, PngInfo& out,
                            std::string* error);

    /// Checks, then decodes to a texture; nullptr with *error when refused or damaged.
    static std::shared_ptr<Texture> Decode(const std::string& bytes, const std::string& what,
                                           std::string* error);
    /// Reads and decodes a file; nullptr with *error (a missing file, an unreadable one, a bad PNG).
    static std::shared_ptr<Texture> ReadFile(const std::filesystem::path& file, std::string* error);

    /// PNG bytes of a texture: 8-bit RGBA, or RGB without alpha (24 bits a pixel). Empty on failure.
    static std::string Encode(const Texture& texture, bool withAlpha, std::string* error = nullptr);
    /// Encodes and writes through a temporary file and a rename (readers never see half a file).
    static bool WriteFile(const Texture& texture, const std::filesystem::path& file, bool withAlpha,
                          std::string* error = nullptr);
};

}  // namespace eng
