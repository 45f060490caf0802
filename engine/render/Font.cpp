/*
 * Keeps font files as byte buffers and opens them through SDL_ttf on demand, one handle per
 * clamped size and style. The loader is registered during static initialisation, while the library
 * itself starts only when a handle is first wanted. Measure and LineSkip go through Get and so
 * share its handles and its error report.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resources/DataError.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {
bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        LogError("cannot start the font renderer: ", TTF_GetError());
        return false;
    }
    return true;
}

const bool kFontLoader = [] {
    Resources::RegisterLoader<Font>({".ttf", ".otf"},
                                    [](const std::filesystem::path& file, const std::string&) {
                                        auto bytes = Device::ReadFile(file);
                                        if (!bytes || bytes->empty())
                                            throw DataError(file.string() + ": cannot be read");
                                        return std::make_shared<Font>(std::move(*bytes), file.string());
                                    });
    return true;
}();
}  // namespace

Font::Font(std::string bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {}

void Font::Close::operator()(TTF_Font* f) const {
    // After TTF_Quit the library state a handle relies on is gone, so a font destroyed later than
    // that skips the close.
    if (TTF_WasInit()) TTF_CloseFont(f);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    static std::weak_ptr<Font> cached;
    static bool reported = false;
    if (auto f = cached.lock()) return f;
    std::shared_ptr<Font> f;
    try {
        f = Resources::Load<Font>("Fonts/ipag");
    } catch (const std::exception& e) {
        LogError(e.what());
    }
    if (!f) {
        if (auto bytes = Device::ReadFile(kSystemPath); bytes && !bytes->empty())
            f = std::make_shared<Font>(std::move(*bytes), kSystemPath);
    }
    // A failure is not cached: the next call tries both places again, but this message is not
    // repeated.
    if (!f) {
        if (!reported)
            LogError("no font: neither ", (Resources::Instance().root() / "Fonts/ipag.ttf").string(), " nor ",
                     kSystemPath, " exists (install fonts-ipafont-gothic); texts are not drawn");
        reported = true;
        return nullptr;
    }
    // Kept for the life of the process: every text uses it.
    static std::shared_ptr<Font> keep;
    keep = f;
    cached = f;
    return f;
}

TTF_Font* Font::Get(int size, int style) const {
    size = std::clamp(size, 1, 512);
    style &= kFontBold | kFontItalic;
    // The style fits in the low two bits, so keys cannot collide: size 20 bold italic gives 83,
    // size 21 plain gives 84.
    int key = size * 4 + style;
    if (auto it = open_.find(key); it != open_.end()) return it->second.get();
    TTF_Font* f = nullptr;
    if (ensureTtf()) {
        // The stream reads from bytes_ without copying it, and an open font goes on reading from
        // there, so bytes_ must not change while handles exist.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        // The 1 makes SDL_ttf own the stream and free it, also when opening fails.
        f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (f) {
            int s = TTF_STYLE_NORMAL;
            if (style & kFontBold) s |= TTF_STYLE_BOLD;
            if (style & kFontItalic) s |= TTF_STYLE_ITALIC;
            TTF_SetFontStyle(f, s);
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        } else if (!warned_) {
            warned_ = true;
            LogError(name_, ": not a usable font: ", TTF_GetError());
        }
    }
    // A null result is stored too, so a failed size and style is not opened again on each call.
    open_[key].reset(f);
    return f;
}

bool Font::Measure(const std::string& utf8, int size, int style, int& w, int& h) const {
    w = h = 0;
    TTF_Font* f = Get(size, style);
    if (!f) return false;
    // Empty text has no width but still takes up a line's height.
    if (utf8.empty()) {
        h = TTF_FontHeight(f);
        return true;
    }
    return TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0;
}

int Font::LineSkip(int size) const {
    TTF_Font* f = Get(size, 0);
    return f ? TTF_FontLineSkip(f) : size;
}

}  // namespace eng
