#pragma once
// Rasterises an SVG source's sprites with librsvg onto cairo image surfaces, one PNG (and its
// sidecar) per sprite. One canvas unit of the drawing is one pixel of the picture.
#include <filesystem>
#include <string>

#include "tools/artgen/SvgSource.h"

namespace artgen {

/// Writes every sprite of `source` under `outDir`; false with error "<file>:<line>: <what>".
/// Returns the number of sprites written in `count`.
bool RasteriseSvg(SvgSource& source, const std::filesystem::path& outDir, int& count, std::string& error);

}  // namespace artgen
