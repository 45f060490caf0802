#pragma once
// A TrueType font resource (Resources::Load<Font>("Fonts/ipag")), opened once per pixel size and
// style. The game's texts use IPA Gothic: Font::Default() takes Fonts/ipag from the resource tree
// (the build copies it there) or the system's copy.
#include <map>
#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng {

/// Style bits of a run of text.
enum FontStyleBits { kFontBold = 1, kFontItalic = 2 };

class Font {
public:
    /// A font from the bytes of a .ttf / .otf file; name is used in messages.
    Font(std::string bytes, std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The game's font, or nullptr (logged once) when neither the resource nor the system copy exists.
    static std::shared_ptr<Font> Default();
    /// Where the system keeps IPA Gothic.
    static constexpr const char* kSystemPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

    /// The opened font at a size in pixels (1..512) and style; nullptr when the file is not a font.
    TTF_Font* Get(int size, int style) const;
    /// Width and height of one line of UTF-8 text; false when nothing can be measured.
    bool Measure(const std::string& utf8, int size, int style, int& w, int& h) const;
    /// Distance between baselines of consecutive lines at that size.
    int LineSkip(int size) const;

    const std::string& name() const { return name_; }

private:
    struct Close {
        void operator()(TTF_Font* f) const;
    };
    std::string bytes_;  // the opened fonts read from it: declared first, destroyed last
    std::string name_;
    mutable std::map<int, std::unique_ptr<TTF_Font, Close>> open_;
    mutable bool warned_ = false;
};

}  // namespace eng
