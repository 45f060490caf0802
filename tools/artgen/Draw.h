#pragma once
// Draws one manifest entry into 8-bit RGBA pixels (top row first).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/Manifest.h"

typedef struct _TTF_Font TTF_Font;

namespace artgen {

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgba> px;
};

/// The shape, its outline and (with a font) its label.
Picture DrawSprite(const SpriteSpec& spec, const std::string& fontFile);
/// Closes the fonts opened for labels.
void CloseFonts();

}  // namespace artgen
