#pragma once
// Adapts the texts of a screen to the device: scales font sizes when the screen's aspect differs from the
// 750 x 1334 reference canvas, and can replace texts and pictures by language from XML files under
// "Localize/" in the resource tree. Stateless; AppData owns the one instance. Objects take part by tag:
// "TextLocalize" (text replaced), "ChangeFontSize" (size scaled), "LocalizeAndChangeFontSize" (both);
// rectangles tagged "FitResolutionSquare" are made square.
//
// A localisation file holds <Text name="Root/Child/Leaf/"> entries whose children are named after a system
// language or "Default" (inner text = the text, attribute fontsize = the size at the reference canvas), and
// <Image name="..."> entries whose children name a picture under "Localize/Sprite/<language>/".
#include <optional>
#include <string>

namespace eng {
class GameObject;
class RectTransform;
class Text;
}  // namespace eng

class Localize {
public:
    /// Which screen side the canvas scaler keeps fixed (its match value, truncated).
    enum class MatchPattern { Width = 0, Height = 1 };

    /// filePath: a localisation file under "Localize/", or none; canvas: the screen's canvas object, or
    /// none (no scaling).
    void LocalizeText(std::optional<std::string> filePath, eng::GameObject* canvas, bool fitResolutionFlag);
    void LocalizeImage(const std::string& filePath);
    /// The rectangle's size along x (Height) or y (Width), walking up to the canvas for stretched axes.
    float GetSize(eng::RectTransform& childRect, eng::GameObject& canvas, MatchPattern pattern);
    void fitResolutionBySquare(eng::GameObject& canvas, MatchPattern pattern);

    /// The font scale of a canvas: 1 unless its scaler scales with the screen size; then canvas width / 750
    /// when it matches the height, canvas height / 1334 when it matches the width.
    static float FontScale(eng::GameObject* canvas);
    /// The system language name the files are matched against ("Japanese" unless LANG says otherwise).
    static std::string SystemLanguage();

    /// "Root/Child/Leaf/": the object's hierarchy path as the files name it.
    static std::string HierarchyName(const eng::GameObject& obj);

private:
    void processText(eng::Text& text, const std::optional<std::string>& filePath, float m);
};
