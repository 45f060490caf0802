#pragma once
// The story list (scene StoryList): one button per story already seen, in story order, and once the ending
// has been reached a button that plays it again. The buttons are made a few per frame.
#include <string>

#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "screens/CommonController.h"

class StoryListController : public CommonController {
public:
    /// One story button: child 0 its picture, child 2 its title.
    std::string StoryButtonTemplate = "Templates/Story/StoryButton";
    /// The layout that holds the buttons.
    eng::Handle<eng::RectTransform> StoryLayoutObjRect;
    float defaultStoryMaskSizeY = 0;
    float storyMaskSizeY = 0;
    /// Buttons made per frame.
    static constexpr int count = 10;
    /// The story id in the seen list that stands for the ending having been reached.
    static constexpr int EndRollStoryId = 999;

    void OnClick_MenuButton();
    void OnClick_StoryButton(int storyId);
    void OnClick_EndRoll();

    /// The routine is done: every button is made and the loading scene closed (tests).
    bool IsCreated() const { return created; }

    static void Fields(eng::Schema<StoryListController>& s);

    void Start() override;

private:
    eng::Routine createStory();
    eng::GameObject* makeButton(const std::string& name, const std::string& title, const std::string& sprite);
    bool created = false;
};
