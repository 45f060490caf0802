#pragma once
// An SVG art source: a drawing (one sprite, or a sheet of them) and the sprites it makes.
//
// The sprites are listed in the drawing itself, in the art namespace (librsvg and vector editors
// leave these elements alone):
//   <art:sprite key="Sprites/S5/Parts/S5_parts_tree" cell="tree" pivot="0.5,0.1" show="summer"/>
// key    the sprite's resource path (extension-less), written to <resource-dir>/<key>.png
// cell   id of the element whose box on the page is the picture; without it, the whole page
// show   ids or classes of the drawing's switchable groups to show (see below)
// pivot, border, ppu   the sidecar, as in the placeholder manifest
// A sprite may expand over named axes, each {name} in key, cell and show taking every value in turn:
//   <art:sprite key="Players/P1/{dir}-{frame}" cell="d{dir}-{frame}">
//     <art:each name="dir" values="1 2 4 7 8"/> <art:each name="frame" values="1 2"/> </art:sprite>
// A value written text:token puts `text` in the key and `token` in cell and show (":base" puts nothing
// in the key).
// Every element whose id or class some sprite of the file shows is switchable: each sprite shows only
// the switchable elements it names, the rest of the drawing always.
#include <set>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "tools/artgen/Sidecar.h"

namespace artgen {

struct SvgSprite {
    int line = 0;      // of its <art:sprite> element
    std::string key;   // resource path, extension-less
    std::string cell;  // element id; "" for the whole page
    std::set<std::string> show;
    SpriteMeta meta;
};

class SvgSource {
public:
    /// Reads and checks the file; false with error "<file>:<line>: <what>" at the first fault.
    bool Load(const std::string& file, std::string& error);
    const std::string& file() const { return file_; }
    const std::vector<SvgSprite>& sprites() const { return sprites_; }
    /// The drawing's text with only the switchable elements in `show` displayed.
    std::string DocumentFor(const std::set<std::string>& show);

private:
    bool fail(int line, const std::string& what, std::string& error) const;
    bool readSprite(tinyxml2::XMLElement* e, std::string& error);
    bool checkReferences(std::string& error);
    void collect(tinyxml2::XMLElement* e);

    std::string file_;
    tinyxml2::XMLDocument doc_;
    std::vector<SvgSprite> sprites_;
    std::set<std::string> ids_, classes_, switchable_;
    std::vector<tinyxml2::XMLElement*> elements_;  // every element, in document order
};

}  // namespace artgen
