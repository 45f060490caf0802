#pragma once
// Developer tool: a PNG file read into a texture (the ending shows the saved screenshots with it).
#include <filesystem>
#include <memory>

namespace eng {
class Texture;
}

class Tex2DUtil {
public:
    Tex2DUtil() = delete;
    /// The decoded picture, or nullptr with a logged error naming the file. The size comes from the
    /// decoder, which checks the header against the data; a file that is not a whole PNG (too short, a
    /// false header, an absurd size) is refused rather than trusted.
    static std::shared_ptr<eng::Texture> ReadPng(const std::filesystem::path& filePath);
};
