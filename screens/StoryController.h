#pragma once
// The story screen (scene Story): one story of the master data told page by page. A page is a text, a
// picture or both, may play a sound, switch one of the picture's effects on and turn by itself after a
// time. Next and back turn the pages, skip ends the story; the end leads on to the ending (a new cycle on
// offer), back to the story list (opened from there), into the game (a story before a stage) or to the menu
// (a story after one).
#include <memory>
#include <optional>
#include <vector>

#include "core/DbData.h"
#include "core/Timer.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class MyTextController;

class StoryController : public eng::Component {
public:
    /// The picture; its children are the effects, effect k being child k - 1.
    eng::Handle<eng::Image> CGImage;
    std::vector<StoryDetailEntity> detailList;
    eng::Handle<eng::Text> StoryText;
    /// The page shown, from 0; follows the text controller's page.
    int index = 0;
    int nowStoryType = 0;
    /// The canvas whose texts are localised at start.
    eng::Handle<eng::GameObject> CanvasRect;
    std::unique_ptr<MyTextController> textController;
    /// The automatic turn of the page shown, when it has one.
    std::optional<Timer> autoNextTimer;
    /// The effect switched on last, 0 none.
    int beforeEffect = 0;
    eng::Handle<eng::Button> backButton;

    void OnClick_NextButton();
    void OnClick_BackButton();
    void OnClick_SkipButton();

    static void Fields(eng::Schema<StoryController>& s);

    StoryController();
    ~StoryController() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void displayDetail();
    void showEffect(int effect, bool on);
    void changeScene();
    bool ended = false;
};
