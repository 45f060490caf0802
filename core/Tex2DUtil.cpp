/*
 * Reads a PNG through the engine's decoder and logs the decoder's message on failure; callers must
 * handle a null result.
 */
#include "core/Tex2DUtil.h"

#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"

std::shared_ptr<eng::Texture> Tex2DUtil::ReadPng(const std::filesystem::path& filePath) {
    std::string error;
    auto texture = eng::Png::ReadFile(filePath, &error);
    if (!texture) eng::LogError("Tex2DUtil.ReadPng: ", filePath.string(), ": ", error);
    return texture;
}
