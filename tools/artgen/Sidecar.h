#pragma once
// What a sprite's JSON sidecar holds beside its PNG (read by the game's sprite loader), and the
// file writing both outputs share.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace artgen {

struct SpriteMeta {
    std::optional<std::array<float, 2>> pivot;   // 0..1 across the picture, y up (0,0: bottom left)
    std::optional<std::array<float, 4>> border;  // slicing in pixels: left, bottom, right, top
    std::optional<float> ppu;                    // pixels per canvas unit

    bool empty() const { return !pivot && !border && !ppu; }
};

/// The sidecar's JSON text ("{ "pivot": [x, y], ... }").
std::string SidecarJson(const SpriteMeta& meta);
/// Writes <png minus extension>.json when `meta` holds anything, else removes a stale one.
bool WriteSidecar(const std::filesystem::path& png, const SpriteMeta& meta, std::string& error);
/// Parses "a,b,..." into exactly `n` numbers.
bool ParseFloats(const std::string& s, float* out, int n);
/// A path relative to the resource tree that cannot leave it.
bool SafeResourcePath(const std::string& p);

}  // namespace artgen
