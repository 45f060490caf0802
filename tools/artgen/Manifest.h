#pragma once
// The placeholder-art manifest: one sprite a line,
//   <path> <width>x<height> <shape> <fill> [key=value ...]
// keys: outline=<colour>:<width>  label="text"  labelColor=<colour>  labelSize=<px>  radius=<px>
//       pivot=<x>,<y>  border=<left>,<bottom>,<right>,<top>  ppu=<pixels per unit>
// shapes: rect roundrect ellipse circle triangle diamond star ring none; colours #RRGGBB or #RRGGBBAA.
// '#' at the start of a line begins a comment; blank lines are skipped.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tools/artgen/Sidecar.h"

namespace artgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

struct SpriteSpec {
    int line = 0;
    std::string path;  // extension-less, relative to the resource tree
    int width = 0, height = 0;
    std::string shape;
    Rgba fill;
    std::optional<Rgba> outline;
    float outlineWidth = 0;
    std::string label;
    Rgba labelColor{1, 1, 1, 1};
    int labelSize = 0;  // 0: fitted to the picture
    float radius = -1;  // roundrect corner; -1: a fifth of the shorter side
    SpriteMeta meta;    // the sidecar's pivot, border and pixels per unit
};

/// Parses the whole manifest; false with `error` = "<file>:<line>: <what>" at the first fault.
bool ParseManifest(const std::string& text, const std::string& file, std::vector<SpriteSpec>& out,
                   std::string& error);
bool ParseColor(const std::string& s, Rgba& out);

}  // namespace artgen
