#pragma once
// The follower colour tool: a developer scene outside the game's scene order (started by a command-line
// switch), one card per m_zadova row to tune its hair and clothes tints, arrows to page through the cards,
// and a button that copies every row's line to the clipboard. It opens its own master-data access and
// shows its messages and the errors of edits in a log panel.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Text.h"
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "player/ZadovaColorCard.h"
#include "player/ZadovaManager.h"

namespace eng {
class Engine;
}

namespace DontBuilds {

class ZadovaColorController : public eng::Component {
public:
    enum class RGB { R = 1, G = 2, B = 3 };
    inline static const std::string SceneName = "ZadovaColor";
    inline static const std::string imagePathFormat = "Sprites/S5/Zadovas/{0}/{1}/2";
    static constexpr float CARD_WIDTH = 750;

    /// The card template's resource path.
    std::string Template = "Templates/DontBuilds/ZadovaColorCard";
    eng::Handle<eng::RectTransform> CardParent;
    eng::Handle<eng::Button> Left, Right;
    eng::Handle<eng::ScrollRect> scrollRect;
    eng::Handle<eng::Text> LogText;
    int displayIndex = 0;
    std::vector<eng::Handle<ZadovaColorCard>> zadovaList;

    void Start() override;
    void ScrollButton(int addNum);
    /// Copies every card's line to the clipboard.
    void Commit();
    /// Appends two line breaks and the text to the log panel.
    void LogAction(const std::string& text);
    /// The cached down-facing sprite of a layer.
    std::shared_ptr<eng::Sprite> GetDefaultImage(ZadovaManager::ImagePattern pattern, int bodyId);
    /// The text Commit copies.
    std::string CommitText() const;

    /// Opens the tool as the first scene; false with a message when the scene is missing.
    static bool StartScene(eng::Engine& engine, std::string* error);

    static void Fields(eng::Schema<ZadovaColorController>& s) {
        s("Template", &ZadovaColorController::Template);
        s("CardParent", &ZadovaColorController::CardParent);
        s("Left", &ZadovaColorController::Left);
        s("Right", &ZadovaColorController::Right);
        s("scrollRect", &ZadovaColorController::scrollRect);
        s("LogText", &ZadovaColorController::LogText);
        s.Method("Commit", &ZadovaColorController::Commit);
        s.Method("ScrollLeft", &ZadovaColorController::scrollLeft);
        s.Method("ScrollRight", &ZadovaColorController::scrollRight);
    }

private:
    void scrollLeft() { ScrollButton(-1); }
    void scrollRight() { ScrollButton(1); }
    void updateButtons();

    std::map<std::pair<int, int>, std::shared_ptr<eng::Sprite>> zadovaImageDict;
};

}  // namespace DontBuilds
