/*
 * Finds tagged texts and all image components in the scene and rewrites them from an XML file,
 * using each object's hierarchy path as the lookup key and the system language to pick the child
 * element. LocalizeText first derives a font scale from the canvas, then fits the square
 * rectangles, then hands each text to processText. Sizes are scaled from the text's current value
 * unless the file gives one, so calling LocalizeText again on the same screen scales those texts
 * again.
 */
#include "core/Localize.h"

#include <tinyxml2.h>
#include <cstdlib>
#include <memory>

#include "core/ConstValue.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

/// The parsed localisation file, or nullptr with "Error loading <name>" in the debug log.
std::unique_ptr<tinyxml2::XMLDocument> readFile(const std::string& filePath) {
    const std::string name = "Localize/" + filePath;
    std::optional<std::filesystem::path> file;
    if (eng::Resources::IsSafePath(name)) file = eng::Resources::FindFile(name, {".xml", ".txt", ""});
    std::optional<std::string> text = file ? eng::Device::ReadFile(*file) : std::nullopt;
    auto doc = std::make_unique<tinyxml2::XMLDocument>();
    if (!text || doc->Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
        eng::LogInfo("Error loading ", name);
        return nullptr;
    }
    return doc;
}

/// The first element named tag (anywhere in the document) whose "name" attribute is path.
const tinyxml2::XMLElement* findEntry(const tinyxml2::XMLNode& node, const char* tag,
                                      const std::string& path) {
    // Pre-order search: an element is tested before its descendants, and its descendants before
    // its next sibling. With duplicate names the earliest in the document wins.
    for (const tinyxml2::XMLElement* e = node.FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) == tag) {
            const char* n = e->Attribute("name");
            if (n && path == n) return e;
        }
        if (const tinyxml2::XMLElement* inner = findEntry(*e, tag, path)) return inner;
    }
    return nullptr;
}

// The cast drops the fraction, so size 25 at scale 1.1 becomes 27, not 28.
int scaled(int size, float m) { return static_cast<int>(static_cast<float>(size) * m); }

eng::RectTransform* rectOf(eng::GameObject& g) { return g.rectTransform(); }

}  // namespace

std::string Localize::HierarchyName(const eng::GameObject& obj) { return obj.GetPath(); }

std::string Localize::SystemLanguage() {
    // The first variable that is set and not empty decides; the others are then ignored. Only its
    // beginning is compared, so "en_US.UTF-8" gives "English", while "C" gives "Unknown".
    const char* lang = std::getenv("LANGUAGE");
    if (!lang || !*lang) lang = std::getenv("LC_ALL");
    if (!lang || !*lang) lang = std::getenv("LANG");
    std::string l = lang ? lang : "";
    auto is = [&](const char* p) { return l.rfind(p, 0) == 0; };
    if (l.empty() || is("ja")) return "Japanese";
    if (is("en")) return "English";
    if (is("zh")) return "Chinese";
    if (is("ko")) return "Korean";
    if (is("fr")) return "French";
    if (is("de")) return "German";
    if (is("es")) return "Spanish";
    return "Unknown";
}

float Localize::FontScale(eng::GameObject* canvas) {
    if (!canvas) return 1.0f;
    auto* scaler = canvas->GetComponent<eng::CanvasScaler>();
    eng::RectTransform* rt = canvas->rectTransform();
    if (!scaler || !rt || scaler->uiScaleMode != eng::CanvasScaler::ScaleMode::ScaleWithScreenSize)
        return 1.0f;
    // The match value is truncated, so 0.5 counts as 0 and takes the Width case. The ratio is
    // measured on the side that is not held fixed: with the height matched, a canvas 900 wide
    // gives 900 / 750 = 1.2.
    switch (static_cast<int>(scaler->matchWidthOrHeight)) {
        case static_cast<int>(MatchPattern::Height):
            return rt->rect().width / ConstValue::DEFAULT_CANVAS_X;
        case static_cast<int>(MatchPattern::Width):
            return rt->rect().height / ConstValue::DEFAULT_CANVAS_Y;
        default:
            return 1.0f;
    }
}

void Localize::LocalizeText(std::optional<std::string> filePath, eng::GameObject* canvas,
                            bool fitResolutionFlag) {
    float m = FontScale(canvas);
    if (canvas && fitResolutionFlag) {
        if (auto* scaler = canvas->GetComponent<eng::CanvasScaler>();
            scaler && scaler->uiScaleMode == eng::CanvasScaler::ScaleMode::ScaleWithScreenSize)
            fitResolutionBySquare(*canvas,
                                  static_cast<MatchPattern>(static_cast<int>(scaler->matchWidthOrHeight)));
    }
    auto each = [&](const std::string& tag, const std::optional<std::string>& file, float scale) {
        for (eng::GameObject* g : eng::GameObject::FindGameObjectsWithTag(tag))
            if (auto* text = g->GetComponent<eng::Text>()) processText(*text, file, scale);
    };
    // Three passes, one per tag. Texts that are only localised get scale 1, so their size changes
    // only if the file states one; texts that are only scaled get no file. The combined tag needs
    // a pass when either job is due.
    if (filePath) each(ConstValue::TEXT_LOCALIZE_TAG, filePath, 1.0f);
    if (m != 1.0f) each(ConstValue::TEXT_CHANGE_FONT_SIZE_TAG, std::nullopt, m);
    if (filePath || m != 1.0f) each(ConstValue::TEXT_LOCALIZE_AND_CHANGE_FONT_SIZE_TAG, filePath, m);
}

void Localize::processText(eng::Text& text, const std::optional<std::string>& filePath, float m) {
    if (!filePath) {
        if (m != 1.0f) text.fontSize = scaled(text.fontSize, m);
        return;
    }
    auto doc = readFile(*filePath);
    // An unreadable file leaves both text and size alone, whereas a readable file without an entry
    // for this object still scales the size.
    if (!doc) return;
    const tinyxml2::XMLElement* entry = findEntry(*doc, "Text", HierarchyName(text.gameObject()));
    if (!entry) {
        text.fontSize = scaled(text.fontSize, m);
        return;
    }
    const std::string language = SystemLanguage();
    for (const tinyxml2::XMLElement* child = entry->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        std::string name = child->Name();
        // The first child that is either the language or the default ends the search, so a
        // language child must stand before the default one to be used.
        if (name != language && name != ConstValue::DEFAULT_LOCALIZE) continue;
        text.text = child->GetText() ? child->GetText() : "";
        // The stated size replaces the current one before scaling: fontsize 40 at scale 1.2 gives
        // 48. Without the attribute the current size is scaled.
        text.fontSize = scaled(child->IntAttribute("fontsize", text.fontSize), m);
        return;
    }
    text.fontSize = scaled(text.fontSize, m);
}

void Localize::LocalizeImage(const std::string& filePath) {
    const std::string language = SystemLanguage();
    for (eng::Image* image : eng::GameObject::FindObjectsOfType<eng::Image>(true)) {
        auto doc = readFile(filePath);
        if (!doc) continue;
        const tinyxml2::XMLElement* entry = findEntry(*doc, "Image", HierarchyName(image->gameObject()));
        // Without an entry the image keeps its sprite. An entry that has neither a language nor a
        // default child clears it further down.
        if (!entry) continue;
        std::string picture;
        for (const tinyxml2::XMLElement* child = entry->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            std::string name = child->Name();
            const char* inner = child->GetText() ? child->GetText() : "";
            if (name == language) {
                picture = "Localize/Sprite/" + language + "/" + inner;
                break;
            }
            // The default is only remembered, and the loop goes on, so a language child placed
            // after it still wins. This differs from processText, where the order of the children
            // decides.
            if (name == ConstValue::DEFAULT_LOCALIZE)
                picture = "Localize/Sprite/Default/" + std::string(inner);
        }
        image->sprite = picture.empty() ? nullptr : eng::Resources::Load<eng::Sprite>(picture);
    }
}

// Multiplies the anchor spans from the rectangle up to the canvas or to an ancestor with a fixed
// size. Anchors 0.25 to 0.75 inside a fully stretched parent on a canvas 800 wide give 0.5 x 1 x
// 800 = 400.
float Localize::GetSize(eng::RectTransform& childRect, eng::GameObject& canvas, MatchPattern pattern) {
    const bool alongX = pattern == MatchPattern::Height;
    float span = alongX ? childRect.anchorMax.x - childRect.anchorMin.x
                        : childRect.anchorMax.y - childRect.anchorMin.y;
    // Equal anchors mean a fixed size, taken from sizeDelta and ending the walk. If that is zero
    // or negative, the axis is treated as filling its parent.
    if (span == 0.0f) {
        float delta = alongX ? childRect.sizeDelta.x : childRect.sizeDelta.y;
        if (delta > 0) return delta;
        span = 1.0f;
    }
    eng::GameObject* parent = childRect.gameObject().parent();
    // A parentless rectangle is measured against the canvas too, which ends the recursion even
    // when the canvas is not among its ancestors.
    if (!parent || parent == &canvas) {
        eng::RectTransform* c = rectOf(canvas);
        float size = c ? (alongX ? c->rect().width : c->rect().height) : 0.0f;
        return span * size;
    }
    eng::RectTransform* p = rectOf(*parent);
    return p ? span * GetSize(*p, canvas, pattern) : 0.0f;
}

void Localize::fitResolutionBySquare(eng::GameObject& canvas, MatchPattern pattern) {
    for (eng::GameObject* g : eng::GameObject::FindGameObjectsWithTag("FitResolutionSquare")) {
        eng::RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        // With the height matched, the width is the given side and the height is only ever lowered
        // to it: width 300 turns height 500 into 300. With the width matched, the width is set to
        // the measured height.
        if (pattern == MatchPattern::Height) {
            float width = GetSize(*rt, canvas, MatchPattern::Height);
            rt->SetSizeWithCurrentAnchors(1, std::min(width, rt->rect().height));
        } else if (pattern == MatchPattern::Width) {
            rt->SetSizeWithCurrentAnchors(0, GetSize(*rt, canvas, MatchPattern::Width));
        }
    }
}
