// artgen: makes the game's sprites into PNG files at build time, so the repository holds no binary art.
//   artgen <drawing.svg> <resource-dir>           rasterises the sprites an SVG source lists
//   artgen --list <drawing.svg>                    prints the keys of the sprites it makes, one a line
//   artgen <manifest> <resource-dir> [--font <ttf>] draws the placeholder shapes of a text manifest
// Each sprite <key> becomes <resource-dir>/<key>.png, plus <key>.json (pivot, border, pixels per
// unit) when it gives any of them; an SVG's sprites also <key>@2x.png, drawn at twice the density. Exits 1
// with "<file>:<line>: <fault>" on a fault.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/artgen/Draw.h"
#include "tools/artgen/Manifest.h"
#include "tools/artgen/SvgRaster.h"
#include "tools/artgen/SvgSource.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {
// Converts the float picture to 8-bit RGBA, saves it under the target's name plus ".tmp" and
// renames that into place, so a save that stops halfway does not leave a truncated PNG under the
// final name. On failure it returns false with the message of SDL, SDL_image or the filesystem in
// error.
bool writePng(const Picture& pic, const fs::path& file, std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pic.width, pic.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // Clamps before scaling, because a value outside 0..1 would not fit the byte: 0.5 becomes
    // 127.5 and rounds to 128, while 1.7 ends as 255.
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255));
    };
    for (int y = 0; y < pic.height; ++y) {
        // Rows are stepped by pitch, which may exceed width * 4. RGBA32 means the bytes R, G, B, A
        // in memory on either endianness, which the four writes below rely on.
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < pic.width; ++x) {
            const Rgba& c = pic.px[static_cast<size_t>(y) * pic.width + x];
            row[x * 4 + 0] = byte(c.r);
            row[x * 4 + 1] = byte(c.g);
            row[x * 4 + 2] = byte(c.b);
            row[x * 4 + 3] = byte(c.a);
        }
    }
    fs::path tmp = file;
    tmp += ".tmp";
    int rc = IMG_SavePNG(s, tmp.c_str());
    // Freed before rc is looked at, so that both outcomes release the surface.
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = IMG_GetError();
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

// The size test comes first because the subtraction is unsigned and would wrap for a string
// shorter than the suffix. The match is case-sensitive, so "a.SVG" is taken for a text manifest.
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Both SVG modes load and check the whole drawing first, so a faulty one prints no keys and writes
// no pictures. With list set, outDir is not used and stdout carries nothing but keys.
int svgMain(const std::string& file, const std::string& outDir, bool list) {
    SvgSource source;
    std::string error;
    if (!source.Load(file, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (list) {
        for (const SvgSprite& s : source.sprites()) std::printf("%s\n", s.key.c_str());
        return 0;
    }
    int count = 0;
    if (!RasteriseSvg(source, outDir, count, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("artgen: %d sprites from %s\n", count, file.c_str());
    return 0;
}
}  // namespace

// Returns 2 for a wrong command line and 1 for a fault in the input or the output.
int main(int argc, char** argv) {
    std::string manifestPath, outDir, font;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--font" && i + 1 < argc)
            font = argv[++i];
        else if (a == "--list")
            list = true;
        else if (manifestPath.empty())
            manifestPath = a;
        else if (outDir.empty())
            outDir = a;
        else {
            std::fprintf(stderr, "artgen: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    // Has to precede the usage check, which refuses both a missing outDir and any list request
    // left over, such as --list on a text manifest.
    if (list && endsWith(manifestPath, ".svg") && outDir.empty()) return svgMain(manifestPath, "", true);
    if (manifestPath.empty() || outDir.empty() || list) {
        std::fprintf(stderr,
                     "usage: artgen <drawing.svg> <resource-dir> | artgen --list <drawing.svg> |"
                     " artgen <manifest> <resource-dir> [--font <ttf>]\n");
        return 2;
    }
    if (endsWith(manifestPath, ".svg")) return svgMain(manifestPath, outDir, false);
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "artgen: cannot read %s\n", manifestPath.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<SpriteSpec> specs;
    std::string error;
    if (!ParseManifest(text.str(), manifestPath, specs, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // A missing font is only a warning; the cleared path then tells DrawSprite to work without
    // one.
    if (!font.empty() && !fs::exists(font)) {
        std::fprintf(stderr,
                     "artgen: warning: no font at %s (install fonts-ipafont-gothic); labels are left out\n",
                     font.c_str());
        font.clear();
    }
    // A destructor does the shutdown so that the early returns in the loop below get it as well as
    // the normal end; fonts are closed while SDL is still up.
    struct Cleanup {
        ~Cleanup() {
            CloseFonts();
            IMG_Quit();
            SDL_Quit();
        }
    } cleanup;
    // Stops at the first sprite that fails, naming its manifest line; pictures written before it
    // stay on disk.
    for (const SpriteSpec& s : specs) {
        // The extension is appended as text, not swapped in, so a path with a dot keeps its tail:
        // "tree.v2" gives "tree.v2.png".
        fs::path png = fs::path(outDir) / (s.path + ".png");
        std::error_code ec;
        fs::create_directories(png.parent_path(), ec);
        if (ec) {
            std::fprintf(stderr, "%s:%d: cannot create %s: %s\n", manifestPath.c_str(), s.line,
                         png.parent_path().c_str(), ec.message().c_str());
            return 1;
        }
        if (!writePng(DrawSprite(s, font), png, error)) {
            std::fprintf(stderr, "%s:%d: cannot write %s: %s\n", manifestPath.c_str(), s.line, png.c_str(),
                         error.c_str());
            return 1;
        }
        if (!WriteSidecar(png, s.meta, error)) {
            std::fprintf(stderr, "%s:%d: %s\n", manifestPath.c_str(), s.line, error.c_str());
            return 1;
        }
    }
    std::printf("artgen: %zu sprites drawn into %s\n", specs.size(), outDir.c_str());
    return 0;
}
