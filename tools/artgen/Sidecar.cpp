/*
 * Writes a sprite's pivot, border and pixels per unit as JSON beside its PNG, and holds two input
 * checks that the manifest and SVG readers share. WriteSidecar gets its text from SidecarJson;
 * ParseFloats and SafeResourcePath stand alone and keep no state.
 */
#include "tools/artgen/Sidecar.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace artgen {
namespace fs = std::filesystem;

std::string SidecarJson(const SpriteMeta& s) {
    std::ostringstream j;
    j << "{";
    // A space goes before the first entry and a comma before later ones: pivot 0.5,0 with ppu 100
    // gives { "pivot": [0.5, 0], "pixelsPerUnit": 100 }.
    const char* sep = " ";
    if (s.pivot) {
        j << sep << "\"pivot\": [" << (*s.pivot)[0] << ", " << (*s.pivot)[1] << "]";
        sep = ", ";
    }
    if (s.border) {
        auto& b = *s.border;
        j << sep << "\"border\": [" << b[0] << ", " << b[1] << ", " << b[2] << ", " << b[3] << "]";
        sep = ", ";
    }
    if (s.ppu) j << sep << "\"pixelsPerUnit\": " << *s.ppu;
    j << " }\n";
    return j.str();
}

bool WriteSidecar(const fs::path& png, const SpriteMeta& meta, std::string& error) {
    fs::path side = png;
    side.replace_extension(".json");
    std::error_code ec;
    if (meta.empty()) {
        fs::remove(side, ec);
        return true;
    }
    // The stream creates no directories, so the PNG's directory must exist by now.
    std::ofstream out(side, std::ios::binary | std::ios::trunc);
    out << SidecarJson(meta);
    if (!out) {
        error = "cannot write " + side.string();
        return false;
    }
    return true;
}

bool ParseFloats(const std::string& s, float* out, int n) {
    std::stringstream ss(s);
    std::string part;
    int i = 0;
    while (std::getline(ss, part, ',')) {
        size_t b = part.find_first_not_of(' '), e = part.find_last_not_of(' ');
        // Testing i first keeps a surplus part from being written past the n floats of out. After
        // a failure out may already hold the earlier numbers.
        if (i >= n || b == std::string::npos) return false;
        const char* first = part.data() + b;
        const char* last = part.data() + e + 1;
        auto [p, ec] = std::from_chars(first, last, out[i]);
        if (ec != std::errc() || p != last) return false;
        ++i;
    }
    return i == n;
}

bool SafeResourcePath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos || p.find("..") != std::string::npos)
        return false;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and so be
    // refused.
    for (char c : p)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace artgen
