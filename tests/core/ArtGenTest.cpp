// The art tool and the art it makes: faults in an SVG source stop the build with file and line, a
// sheet's cells become pictures of the right size, pivot and look, and every sprite the game names
// exists after the build, made by one source only; every particle system has its renderer.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ToolRun.h"

#include "FixtureDb.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"

namespace {
namespace fs = std::filesystem;

using tool_test::ToolRun;

ToolRun artgen(const std::string& args) { return tool_test::RunTool("artgen", args); }

// Reads the bytes unchanged, so the exact comparisons below include line ends. A file that cannot
// be opened reads as empty text.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* kHead =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:art=\"https://zombie-climb.invalid/art\"\n"
    "     width=\"40\" height=\"30\" viewBox=\"0 0 40 30\">\n";

class ArtGen : public ::testing::Test {
protected:
    fs::path dir = test_fixture::TempFolder("artgen");
    // Built from dir and therefore declared after it, since members are initialised in declaration
    // order. It is only a path here: the fixture does not create the folder, and the fault test
    // relies on that.
    fs::path out = dir / "res";
    void TearDown() override { fs::remove_all(dir); }

    // Writes a source made of the common head and the given body, and returns its path as text for
    // the tool's command line.
    std::string svg(const std::string& name, const std::string& body) {
        test_fixture::WriteText(dir / name, std::string(kHead) + body);
        return (dir / name).string();
    }
};

// The values "plain red" turn the first sprite element into two keys, each with its own cell
// rectangle and its own class to show. Page names no cell and gets the whole 40 x 30 page, which
// makes three sprites. The cell of red sits in a group moved by 20, so the tool has to apply
// transforms to find it.
TEST_F(ArtGen, ASheetsCellsBecomePicturesWithTheirSidecarAndLook) {
    // Two cells; the red square is shown by one sprite only, the blue frame always.
    auto file = svg(
        "sheet.svg",
        "<art:sprite key=\"Sprites/T/{look}\" cell=\"c{look}\" show=\"{look}\" pivot=\"0.5,0\""
        " border=\"2,2,2,2\">\n"
        "  <art:each name=\"look\" values=\"plain red\"/>\n"
        "</art:sprite>\n"
        "<art:sprite key=\"Sprites/T/Page\" ppu=\"2\"/>\n"
        "<rect id=\"cplain\" x=\"0\" y=\"0\" width=\"20\" height=\"10\" fill=\"none\"/>\n"
        "<g transform=\"translate(20 0)\"><rect id=\"cred\" width=\"20\" height=\"10\" fill=\"none\"/></g>\n"
        "<rect x=\"0\" y=\"0\" width=\"40\" height=\"10\" fill=\"#0000ff\"/>\n"
        "<g class=\"red\" style=\"display:none\"><rect x=\"25\" y=\"2\" width=\"10\" height=\"6\" "
        "fill=\"#ff0000\"/></g>\n"
        "<g id=\"plain\"/>\n"
        "</svg>\n");
    ToolRun r = artgen(file + " " + out.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("3 sprites"), std::string::npos) << r.output;

    struct Case {
        const char* key;
        int width, height;
        bool red;  // the switchable red square at the middle of the right cell
    };
    for (const Case& c :
         {Case{"plain", 20, 10, false}, Case{"red", 20, 10, true}, Case{"Page", 40, 30, false}}) {
        SCOPED_TRACE(c.key);
        std::string error;
        auto tex = eng::Png::ReadFile(out / "Sprites/T" / (std::string(c.key) + ".png"), &error);
        ASSERT_TRUE(tex) << error;
        EXPECT_EQ(tex->width(), c.width);
        EXPECT_EQ(tex->height(), c.height);
        // Pixels count from the bottom left: the middle of the blue band is y = height - 5.
        const int x = c.width == 40 ? 30 : 10;
        // The band is the top 10 units, so its middle is 5 below the top edge: y = 5 in a cell 10
        // high and y = 25 on the page 30 high.
        eng::Color mid = tex->GetPixel(x, c.height - 5);
        EXPECT_EQ(mid.r > 0.9f, c.red);
        EXPECT_EQ(mid.b > 0.9f, !c.red);
        // The same picture at twice the density beside it, with no sidecar of its own.
        auto hi = eng::Png::ReadFile(out / "Sprites/T" / (std::string(c.key) + "@2x.png"), &error);
        ASSERT_TRUE(hi) << error;
        EXPECT_EQ(hi->width(), 2 * c.width);
        EXPECT_EQ(hi->height(), 2 * c.height);
        // The same spot with both coordinates doubled: (10, 5) in a cell becomes (20, 10) in its
        // 40 x 20 picture.
        mid = hi->GetPixel(2 * x, 2 * (c.height - 5));
        EXPECT_EQ(mid.r > 0.9f, c.red);
        EXPECT_EQ(mid.b > 0.9f, !c.red);
        EXPECT_FALSE(fs::exists(out / "Sprites/T" / (std::string(c.key) + "@2x.json")));
    }
    // The whole text is compared: a sidecar holds only what the sprite element gave, so red has no
    // pixelsPerUnit and Page has neither pivot nor border.
    EXPECT_EQ(readText(out / "Sprites/T/red.json"), "{ \"pivot\": [0.5, 0], \"border\": [2, 2, 2, 2] }\n");
    EXPECT_EQ(readText(out / "Sprites/T/Page.json"), "{ \"pixelsPerUnit\": 2 }\n");

    // Listing takes no output folder. Keys come in document order, with the values of an axis in
    // the order written, and the twice-dense pictures are not listed.
    ToolRun list = artgen("--list " + file);
    EXPECT_EQ(list.output, "Sprites/T/plain\nSprites/T/red\nSprites/T/Page\n");
}

TEST_F(ArtGen, FaultsNameTheFileAndLineAndStopTheBuild) {
    struct Case {
        const char* name;
        const char* body;
        const char* where;  // "file:line:" expected in the output
        const char* what;
        // Cases that leave this out get the common head. The page size case brings its own,
        // because its fault is in the start tag itself.
        const char* head = kHead;  // the <svg> start tag the body follows
    };
    // Ten values on each of four axes: 10,000 sprites.
    const std::string tenValues = "values=\"0 1 2 3 4 5 6 7 8 9\"/>";
    // 10 x 10 x 10 x 10 = 10,000 keys from a single element, well over the limit of 2048. The
    // table below keeps only a pointer into this string, so it must live as long as the table.
    const std::string manyAxes = "<art:sprite key=\"A/{a}{b}{c}{d}\">\n<art:each name=\"a\" " + tenValues +
                                 "<art:each name=\"b\" " + tenValues + "<art:each name=\"c\" " + tenValues +
                                 "<art:each name=\"d\" " + tenValues + "\n</art:sprite>\n</svg>\n";
    const Case cases[] = {
        {"unclosed.svg", "<art:sprite key=\"A/b\"/>\n<g>\n<rect width=\"4\" height=\"4\">\n</g>\n</svg>\n",
         "unclosed.svg:5:", "not well-formed"},
        {"show.svg", "<g class=\"few\"/>\n<art:sprite key=\"A/b\" show=\"fwe\"/>\n</svg>\n",
         "show.svg:4:", "'fwe'"},
        {"href.svg",
         "<art:sprite key=\"A/b\"/>\n<defs><circle id=\"head\" r=\"3\"/></defs>\n<use "
         "href=\"#haed\"/>\n</svg>\n",
         "href.svg:5:", "'#haed'"},
        {"fill.svg",
         "<art:sprite key=\"A/b\"/>\n<rect width=\"4\" height=\"4\" fill=\"url(#sky)\"/>\n</svg>\n",
         "fill.svg:4:", "'#sky'"},
        {"cell.svg", "<art:sprite key=\"A/b\" cell=\"box\"/>\n</svg>\n", "cell.svg:3:", "'box'"},
        {"axis.svg",
         "<art:sprite key=\"A/{dir}-{frame}\">\n<art:each name=\"dir\" values=\"1 "
         "2\"/>\n</art:sprite>\n</svg>\n",
         "axis.svg:3:", "{name}"},
        {"twice.svg",
         "<art:sprite key=\"A/b\"/>\n<art:sprite key=\"A/{n}\"><art:each name=\"n\" values=\"a "
         "b\"/></art:sprite>\n</svg>\n",
         "twice.svg:4:", "also made on line 3"},
        {"escape.svg", "<art:sprite key=\"../../etc/x\"/>\n</svg>\n",
         "escape.svg:3:", "inside the resource tree"},
        {"nothing.svg", "<rect width=\"4\" height=\"4\"/>\n</svg>\n", "nothing.svg:1:", "no <art:sprite>"},
        {"pivot.svg", "<art:sprite key=\"A/b\" pivot=\"0.5\"/>\n</svg>\n", "pivot.svg:3:", "pivot"},
        // librsvg aborts the whole build on a font this large
        {"font.svg", "<art:sprite key=\"A/b\"/>\n<text x=\"1\" y=\"20\" font-size=\"1e9\">A</text>\n</svg>\n",
         "font.svg:4:", "font size"},
        {"fontstyle.svg",
         "<art:sprite key=\"A/b\"/>\n<style>.big { fill: red; font-size : 1e8px }</style>\n<text "
         "class=\"big\">A</text>\n</svg>\n",
         "fontstyle.svg:4:", "font size"},
        {"each.svg", manyAxes.c_str(), "each.svg:3:", "more than 2048 sprites"},
        {"page.svg", "<art:sprite key=\"A/b\"/>\n</svg>\n", "page.svg:1:", "larger than 8192 x 8192",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:art=\"https://zombie-climb.invalid/art\"\n"
         "     width=\"1e12\" height=\"30\">\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_fixture::WriteText(dir / c.name, std::string(c.head) + c.body);
        // Each source is given to the tool alone, so one fault cannot hide another, but all runs
        // share the same output folder.
        ToolRun r = artgen((dir / c.name).string() + " " + out.string());
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.where), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.what), std::string::npos) << r.output;
    }
    // Checked once after the loop, which covers all the runs: a single one creating the folder
    // would fail it.
    EXPECT_FALSE(fs::exists(out));  // a faulty source makes nothing
}

// The built art as the game loads it.
class BuiltArt : public ::testing::Test {
protected:
    // Keys and names are gathered from the source tree and the pictures looked up in the built
    // one, so a picture that the build left out is noticed.
    fs::path source = fs::path(ZOMBIE_SOURCE_DIR) / "assets";
    fs::path resources = fs::path(ZOMBIE_TEST_ASSETS) / "resources";
};

TEST_F(BuiltArt, EverySourcedKeyIsMadeOnceAndExists) {
    std::map<std::string, std::string> madeBy;
    // The manifest's keys go into the map first, so a drawing that makes one of them again is
    // caught as the second maker.
    std::istringstream manifest(readText(source / "art.manifest"));
    for (std::string line; std::getline(manifest, line);) {
        // An entry starts in the first column; empty lines, # lines and lines indented with a
        // space are passed over. The key runs to the first space or tab, or to the end of the line
        // when there is neither.
        if (line.empty() || line[0] == '#' || line[0] == ' ') continue;
        madeBy.emplace(line.substr(0, line.find_first_of(" \t")), "art.manifest");
    }
    int svgs = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source / "art")) {
        if (entry.path().extension() != ".svg") continue;
        ++svgs;
        // The tool itself says which keys a drawing makes, so the test need not unfold the axes on
        // its own.
        ToolRun r = artgen("--list " + entry.path().string());
        ASSERT_EQ(r.status, 0) << r.output;
        std::istringstream keys(r.output);
        for (std::string key; std::getline(keys, key);) {
            // emplace leaves an existing entry as it is, so on a clash the iterator still points
            // to the first maker and the message can name both.
            auto [it, fresh] = madeBy.emplace(key, entry.path().filename().string());
            EXPECT_TRUE(fresh) << key << " is made by " << it->second << " and " << entry.path().filename();
            EXPECT_TRUE(fs::is_regular_file(resources / (key + ".png"))) << key;
        }
    }
    // Without this the test would pass on a folder holding no drawings, having checked nothing.
    EXPECT_GT(svgs, 0);
}

// The width and height a PNG file's header gives.
std::pair<int, int> pngSize(const fs::path& file) {
    // The 8 signature bytes and the 25 bytes of the header chunk, which carries the size; the
    // picture is not decoded.
    uint8_t head[33] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    eng::PngInfo info;
    std::string error;
    // Passes the number of bytes really read, so a missing or cut-off file is not taken for a full
    // header. A header that is refused gives 0 x 0.
    if (!eng::Png::CheckHeader(head, static_cast<size_t>(in.gcount()), file.string(), info, &error))
        return {0, 0};
    return {info.width, info.height};
}

TEST_F(BuiltArt, EverySvgSpriteHasItsTwiceDenseSheet) {
    int keys = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source / "art")) {
        if (entry.path().extension() != ".svg") continue;
        ToolRun r = artgen("--list " + entry.path().string());
        ASSERT_EQ(r.status, 0) << r.output;
        std::istringstream list(r.output);
        for (std::string key; std::getline(list, key);) {
            ++keys;
            const auto [w, h] = pngSize(resources / (key + ".png"));
            const auto [w2, h2] = pngSize(resources / (key + "@2x.png"));
            // Needed beside the two comparisons: with both files missing, all sizes are 0 and 0 =
            // 2 x 0 would pass.
            EXPECT_GT(w, 0) << key;
            EXPECT_EQ(w2, 2 * w) << key << "@2x";
            EXPECT_EQ(h2, 2 * h) << key << "@2x";
        }
    }
    EXPECT_GT(keys, 0);
}

/// Every quoted "Sprites/..." or "Localize/Sprite/..." in a text, without its quotes.
std::vector<std::string> SpritePaths(const std::string& text) {
    std::vector<std::string> out;
    // Any quote is tried as an opening one, closing quotes included. That does no harm, because
    // the text right after it must begin with one of the two folders.
    for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
        const size_t from = open + 1;
        const size_t close = text.find('"', from);
        if (close == std::string::npos) break;
        for (const std::string folder : {"Sprites/", "Localize/Sprite/"}) {
            // The second condition drops a bare folder: "Sprites/" with nothing behind it names no
            // picture.
            if (text.compare(from, folder.size(), folder) == 0 && close > from + folder.size()) {
                out.push_back(text.substr(from, close - from));
                // Goes on from the closing quote of the path just taken; the break leaves only the
                // loop over the folders.
                open = close;
                break;
            }
        }
    }
    return out;
}

TEST_F(BuiltArt, EverySpriteTheScenesAndTemplatesNameExists) {
    int named = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source / "resources")) {
        if (entry.path().extension() != ".json") continue;
        // The files are searched as plain text, so a name counts wherever it stands, in whatever
        // field or depth. One named in several places is checked each time.
        for (const std::string& key : SpritePaths(readText(entry.path()))) {
            ++named;
            EXPECT_TRUE(fs::is_regular_file(resources / (key + ".png")))
                << key << " named in " << fs::relative(entry.path(), source).string();
        }
    }
    EXPECT_GT(named, 0);
}

}  // namespace

// Every object of a scene or template whose components name `type` (the object path, from the file's
// root), walked through its children.
void objectsWith(const nlohmann::json& object, const std::string& type, const std::string& path,
                 std::vector<std::pair<std::string, const nlohmann::json*>>& out) {
    // Anything that is not an object is passed over, so an odd entry in a list ends only its own
    // branch.
    if (!object.is_object()) return;
    // An object without a name shows as "?", so a root object Canvas in a file whose top level is
    // unnamed gets the path "/?/Canvas".
    const std::string here = path + "/" + object.value("name", std::string("?"));
    if (object.contains("components") && object["components"].is_array())
        for (const auto& c : object["components"])
            if (c.is_object() && c.value("type", std::string()) == type) {
                // The pointer leads into the caller's tree, which must outlive the list. The break
                // keeps an object holding two such components from being listed twice.
                out.emplace_back(here, &object);
                break;
            }
    if (object.contains("children") && object["children"].is_array())
        for (const auto& child : object["children"]) objectsWith(child, type, here, out);
    if (object.contains("objects") && object["objects"].is_array())  // a scene's roots
        for (const auto& root : object["objects"]) objectsWith(root, type, here, out);
}

// A particle system draws nothing without a renderer on its object: every burst a scene or template holds
// is seen.
TEST_F(BuiltArt, EveryParticleSystemOfTheScenesAndTemplatesIsDrawn) {
    int systems = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source / "resources")) {
        if (entry.path().extension() != ".json") continue;
        // With exceptions switched off, malformed text gives a discarded value instead of a throw,
        // and the file is passed over on the next line.
        const nlohmann::json tree = nlohmann::json::parse(readText(entry.path()), nullptr, false);
        if (tree.is_discarded()) continue;
        // Filled and used within one turn of the loop, while the tree its pointers lead into is
        // still alive.
        std::vector<std::pair<std::string, const nlohmann::json*>> found;
        objectsWith(tree, "ParticleSystem", "", found);
        for (const auto& [path, object] : found) {
            ++systems;
            bool drawn = false;
            // Needs no check of its own that the list exists: objectsWith takes in only objects
            // whose components are an array. The is_object test comes before value(), which throws
            // on anything but an object.
            for (const auto& c : (*object)["components"])
                drawn =
                    drawn || (c.is_object() && c.value("type", std::string()) == "ParticleSystemRenderer");
            EXPECT_TRUE(drawn) << path << " in " << fs::relative(entry.path(), source).string()
                               << " has a ParticleSystem and no ParticleSystemRenderer";
        }
    }
    EXPECT_GT(systems, 0);
}
