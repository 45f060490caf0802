/*
 * Reads an annotated SVG, lists the sprites it asks for and produces the drawing as text with
 * chosen parts visible. Load parses the file, gathers elements, ids and classes with collect,
 * expands the art:sprite elements through readSprite and then checks the results against those ids
 * and classes. The names that sprites show end up in switchable_, from which DocumentFor knows
 * what it may turn on or off. Load has to succeed first, and as it adds to the member lists
 * without clearing them, one object serves one file.
 */
#include "tools/artgen/SvgSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace artgen {
namespace {

// A null text gives no words, so the value of a missing attribute can be passed straight in.
std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    std::istringstream in(text ? text : "");
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The search goes on after the inserted text, so a replacement that itself contains `from` cannot
// loop. `from` must not be empty.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Limits a drawing must keep. librsvg aborts the whole build on a font size near 10^7 pixels, and a few
// <art:each> axes can ask for millions of files.
constexpr double kMaxFontSize = 4096;
constexpr size_t kMaxSpritesPerFile = 2048;

// The largest font size a text sets: an attribute value ("1e9", "12px") or every "font-size:" and "font:"
// declaration of a style attribute or sheet; 0 when it sets none. A value that is not a number counts as 0
// (librsvg ignores it).
double largestFontSize(const std::string& text, bool declarations) {
    auto number = [](const std::string& t, size_t at) {
        while (at < t.size() && (t[at] == ' ' || t[at] == '\t' || t[at] == '\n' || t[at] == ':')) ++at;
        // strtod stops at the unit, so 12px reads as 12.
        char* end = nullptr;
        const double v = std::strtod(t.c_str() + at, &end);
        return end == t.c_str() + at ? 0.0 : std::fabs(v);
    };
    if (!declarations) return number(text, 0);
    double most = 0;
    // Searching for font also hits font-family and font-size, but there a hyphen follows instead
    // of a colon and the hit is skipped. For "font-size: 12px; font: 20px serif" the result is 20.
    for (const char* name : {"font-size", "font"})
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            size_t colon = text.find_first_not_of(" \t\n", at + std::strlen(name));
            if (colon == std::string::npos || text[colon] != ':') continue;
            most = std::max(most, number(text, colon + 1));
        }
    return most;
}

std::string shortNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// keyText[i] goes into a sprite's key and token[i] into its cell and show, so both vectors must
// keep the same length. The value red:r gives red and r; a plain red gives red for both.
struct Axis {
    std::string name;
    std::vector<std::string> keyText, token;
};

// The style attribute without its display declaration.
std::string withoutDisplay(const char* style) {
    std::string out;
    std::istringstream in(style ? style : "");
    for (std::string decl; std::getline(in, decl, ';');) {
        size_t b = decl.find_first_not_of(" \t\n");
        // A style declaration outranks the display attribute that DocumentFor sets, so it has to
        // go. "fill:red; display:none; opacity:1" becomes "fill:red;opacity:1".
        if (b == std::string::npos || decl.compare(b, 7, "display") == 0) continue;
        if (!out.empty()) out += ';';
        out += decl.substr(b);
    }
    return out;
}

// The fragment id an attribute points at ("url(#x)", or "#x" for an href), or "".
std::string localReference(const char* value, bool href) {
    if (!value) return "";
    std::string v = value;
    size_t at = v.find("url(#");
    if (at != std::string::npos) {
        size_t end = v.find(')', at);
        return end == std::string::npos ? "" : v.substr(at + 5, end - at - 5);
    }
    // A bare #x counts only for links; in a fill or stroke it is a colour, such as #fff.
    return href && !v.empty() && v[0] == '#' ? v.substr(1) : "";
}
}  // namespace

bool SvgSource::fail(int line, const std::string& what, std::string& error) const {
    error = file_ + ":" + std::to_string(line) + ": " + what;
    return false;
}

void SvgSource::collect(tinyxml2::XMLElement* e) {
    // Parents come before their children, in document order. The pointers belong to doc_ and last
    // only as long as its tree.
    elements_.push_back(e);
    if (const char* id = e->Attribute("id")) ids_.insert(id);
    for (const std::string& c : words(e->Attribute("class"))) classes_.insert(c);
    for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) collect(c);
}

bool SvgSource::Load(const std::string& file, std::string& error) {
    file_ = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(0, "cannot read the file", error);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    if (doc_.Parse(s.data(), s.size()) != tinyxml2::XML_SUCCESS)
        return fail(doc_.ErrorLineNum(), std::string("not well-formed XML: ") + doc_.ErrorStr(), error);
    tinyxml2::XMLElement* root = doc_.RootElement();
    if (!root || std::strcmp(root->Name(), "svg") != 0)
        return fail(root ? root->GetLineNum() : 1, "the root element must be <svg>", error);
    collect(root);
    for (auto* e : elements_) {
        double size = 0;
        if (const char* v = e->Attribute("font-size")) size = largestFontSize(v, false);
        if (const char* v = e->Attribute("style")) size = std::max(size, largestFontSize(v, true));
        if (std::strcmp(e->Name(), "style") == 0 && e->GetText())
            size = std::max(size, largestFontSize(e->GetText(), true));
        // The negated test also refuses a size of nan, which fails every comparison.
        if (!(size <= kMaxFontSize))
            return fail(e->GetLineNum(),
                        "a font size of " + shortNumber(size) + " is larger than " +
                            std::to_string(static_cast<int>(kMaxFontSize)),
                        error);
    }
    for (auto* e : elements_)
        if (std::strcmp(e->Name(), "art:sprite") == 0 && !readSprite(e, error)) return false;
    if (sprites_.empty()) return fail(root->GetLineNum(), "no <art:sprite> names a sprite to make", error);
    // One art:sprite can clash with itself: if the key leaves out the name of an axis with two
    // values, the same key is made twice.
    std::map<std::string, int> seen;
    for (const SvgSprite& sp : sprites_) {
        auto [it, fresh] = seen.emplace(sp.key, sp.line);
        if (!fresh)
            return fail(sp.line, "'" + sp.key + "' is also made on line " + std::to_string(it->second),
                        error);
        if (!sp.cell.empty() && !ids_.count(sp.cell))
            return fail(sp.line, "no element has the cell id '" + sp.cell + "' (" + sp.key + ")", error);
        for (const std::string& t : sp.show) {
            if (!ids_.count(t) && !classes_.count(t))
                return fail(sp.line,
                            "nothing in the drawing has the id or class '" + t + "' (" + sp.key + ")", error);
            // Only names that some sprite shows become switchable; DocumentFor leaves all other
            // elements as drawn.
            switchable_.insert(t);
        }
    }
    return checkReferences(error);
}

bool SvgSource::readSprite(tinyxml2::XMLElement* e, std::string& error) {
    const int line = e->GetLineNum();
    const char* key = e->Attribute("key");
    if (!key || !*key) return fail(line, "<art:sprite> needs a key", error);
    std::vector<Axis> axes;
    for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (std::strcmp(c->Name(), "art:each") != 0)
            return fail(c->GetLineNum(), std::string("unexpected <") + c->Name() + "> in <art:sprite>",
                        error);
        Axis a;
        a.name = c->Attribute("name") ? c->Attribute("name") : "";
        if (a.name.empty()) return fail(c->GetLineNum(), "<art:each> needs a name", error);
        for (const std::string& v : words(c->Attribute("values"))) {
            size_t colon = v.find(':');
            a.keyText.push_back(colon == std::string::npos ? v : v.substr(0, colon));
            a.token.push_back(colon == std::string::npos ? v : v.substr(colon + 1));
        }
        // An empty axis has to stop here: it would make the product below 0, and the expansion
        // would read a value that does not exist.
        if (a.token.empty())
            return fail(c->GetLineNum(), "<art:each name=\"" + a.name + "\"> has no values", error);
        axes.push_back(std::move(a));
    }
    SvgSprite base;
    base.line = line;
    if (const char* p = e->Attribute("pivot")) {
        std::array<float, 2> v;
        if (!ParseFloats(p, v.data(), 2)) return fail(line, "pivot must be <x>,<y>", error);
        base.meta.pivot = v;
    }
    if (const char* b = e->Attribute("border")) {
        std::array<float, 4> v;
        if (!ParseFloats(b, v.data(), 4))
            return fail(line, "border must be <left>,<bottom>,<right>,<top>", error);
        base.meta.border = v;
    }
    if (const char* u = e->Attribute("ppu")) {
        float v;
        if (!ParseFloats(u, &v, 1) || v <= 0) return fail(line, "ppu must be a number above 0", error);
        base.meta.ppu = v;
    }
    // Counted before anything is expanded: the product of a few long axes does not fit in memory.
    size_t made = 1;
    // Checked after each factor, so the product cannot overflow on a later one: three axes of 20
    // values give 20, 400 and then 8000, which is refused. Sprites from earlier elements count
    // towards the limit.
    for (const Axis& a : axes) {
        made *= a.token.size();
        if (sprites_.size() + made > kMaxSpritesPerFile)
            return fail(line,
                        "the file would make more than " + std::to_string(kMaxSpritesPerFile) + " sprites (" +
                            key + ")",
                        error);
    }
    // Needed for a sprite without axes, which never enters the loop above.
    if (sprites_.size() + made > kMaxSpritesPerFile)
        return fail(line, "the file would make more than " + std::to_string(kMaxSpritesPerFile) + " sprites",
                    error);
    const std::string cell = e->Attribute("cell") ? e->Attribute("cell") : "";
    const std::string show = e->Attribute("show") ? e->Attribute("show") : "";
    // Every combination of the axes' values, the last axis turning fastest.
    std::vector<size_t> at(axes.size(), 0);
    // With the key btn_{c}_{n} and the axes c = "red:r blue:b" and n = "1 2", the keys are
    // btn_red_1, btn_red_2, btn_blue_1 and btn_blue_2, while {c} in cell and show becomes r or b.
    // Without axes the body runs once.
    for (;;) {
        SvgSprite s = base;
        s.key = key;
        s.cell = cell;
        std::string shown = show;
        for (size_t i = 0; i < axes.size(); ++i) {
            const std::string mark = "{" + axes[i].name + "}";
            s.key = replaceAll(s.key, mark, axes[i].keyText[at[i]]);
            s.cell = replaceAll(s.cell, mark, axes[i].token[at[i]]);
            shown = replaceAll(shown, mark, axes[i].token[at[i]]);
        }
        if (s.key.find('{') != std::string::npos || s.cell.find('{') != std::string::npos ||
            shown.find('{') != std::string::npos)
            return fail(line, "a {name} in key, cell or show has no <art:each> (" + s.key + ")", error);
        // Checked after the substitution, since the axes' texts are now part of the path.
        if (!SafeResourcePath(s.key))
            return fail(line, "key '" + s.key + "' must be relative and stay inside the resource tree",
                        error);
        // Being a set, it is equal for sprites that list the same names in another order, and
        // RasteriseSvg then draws them from one page.
        for (const std::string& t : words(shown.c_str())) s.show.insert(t);
        sprites_.push_back(std::move(s));
        // Counts like an odometer: an axis that passes its last value returns to 0 and carries
        // into the one before it. With two axes of two values, `at` goes 0,0 then 0,1 then 1,0
        // then 1,1; after that both wrap, i reaches 0 and the loop ends.
        size_t i = axes.size();
        while (i > 0 && ++at[i - 1] == axes[i - 1].token.size()) at[--i] = 0;
        if (i == 0) break;
    }
    return true;
}

bool SvgSource::checkReferences(std::string& error) {
    static const char* kRefs[] = {"href", "xlink:href", "fill", "stroke", "clip-path", "mask", "filter"};
    for (auto* e : elements_) {
        for (const char* attr : kRefs) {
            const bool href = std::strstr(attr, "href") != nullptr;
            const std::string id = localReference(e->Attribute(attr), href);
            if (!id.empty() && !ids_.count(id))
                return fail(e->GetLineNum(),
                            std::string(attr) + " points at '#" + id + "', which nothing has", error);
        }
    }
    return true;
}

std::string SvgSource::DocumentFor(const std::set<std::string>& show) {
    // The changes are made in doc_ itself. Every switchable element is set again on each call, so
    // nothing remains of an earlier choice and the sets may come in any order.
    for (auto* e : elements_) {
        bool switchable = false, shown = false;
        auto consider = [&](const std::string& token) {
            if (!switchable_.count(token)) return;
            switchable = true;
            // One shown name is enough for an element that has several. A hidden parent hides its
            // children whatever they are set to, so a sprite that needs a nested part must also
            // show the switchable groups around it.
            shown = shown || show.count(token);
        };
        if (const char* id = e->Attribute("id")) consider(id);
        for (const std::string& c : words(e->Attribute("class"))) consider(c);
        if (!switchable) continue;
        if (const char* style = e->Attribute("style")) {
            std::string rest = withoutDisplay(style);
            if (rest.empty())
                e->DeleteAttribute("style");
            else
                e->SetAttribute("style", rest.c_str());
        }
        e->SetAttribute("display", shown ? "inline" : "none");
    }
    tinyxml2::XMLPrinter printer(nullptr, /*compact=*/true);
    doc_.Print(&printer);
    // CStrSize counts the closing null, which must not become part of the text.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

}  // namespace artgen
