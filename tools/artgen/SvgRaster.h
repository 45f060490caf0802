#pragma once
// Rasterises an SVG source's sprites with librsvg onto cairo image surfaces, one PNG (and its
// sidecar) per sprite. One canvas unit of the drawing is one pixel of the picture; beside it, <key>@2x.png
// draws the same at two pixels a unit (exactly twice the size, no sidecar of its own), which the game
// draws where the sprite is magnified (a large window, a zoom).
#include <filesystem>
#include <string>

#include "tools/artgen/SvgSource.h"

namespace artgen {

/// <key>@2x.png for <key>.png.
std::filesystem::path HiResPath(const std::filesystem::path& png);
/// Writes every sprite of `source` under `outDir`; false with error "<file>:<line>: <what>".
/// Returns the number of sprites written in `count`.
bool RasteriseSvg(SvgSource& source, const std::filesystem::path& outDir, int& count, std::string& error);

}  // namespace artgen
