/*
 * Fills the story list with buttons and sends the player on from it. Start runs createStory as a
 * coroutine, which picks the seen stories, has makeButton build each button from the template and
 * spreads the work over frames before it closes the loading scene. Each button's listener leads to
 * one of the OnClick methods, which change the scene; for a story the chosen id travels through
 * AppData.
 */
#include "screens/StoryListController.h"

#include <algorithm>

#include "core/AppData.h"
#include "core/MySceneController.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

ENG_REGISTER_COMPONENT(StoryListController);

using SceneId = ConstValue::SceneId;

void StoryListController::Fields(eng::Schema<StoryListController>& s) {
    s("StoryButtonTemplate", &StoryListController::StoryButtonTemplate);
    s("StoryLayoutObjRect", &StoryListController::StoryLayoutObjRect);
    s("defaultStoryMaskSizeY", &StoryListController::defaultStoryMaskSizeY);
    s("storyMaskSizeY", &StoryListController::storyMaskSizeY);
    s.Method("OnClick_MenuButton", &StoryListController::OnClick_MenuButton);
    s.Method("OnClick_StoryButton", &StoryListController::OnClick_StoryButton);
    s.Method("OnClick_EndRoll", &StoryListController::OnClick_EndRoll);
}

void StoryListController::Start() {
    // If StartCheck refuses, no routine runs: the list stays empty, created stays false and the
    // loading scene is not closed from here.
    if (StartCheck()) StartCoroutine(createStory());
}

// Returns null only when the template or the layout is missing, and callers then attach no
// listener. A missing picture is logged, but the button is still made and usable.
eng::GameObject* StoryListController::makeButton(const std::string& name, const std::string& title,
                                                 const std::string& sprite) {
    auto tmpl = eng::Resources::Load<eng::Template>(StoryButtonTemplate);
    eng::RectTransform* layout = StoryLayoutObjRect.Get();
    if (!tmpl || !layout) {
        eng::LogError("story list: the button template '", StoryButtonTemplate, "' or the layout is missing");
        return nullptr;
    }
    eng::GameObject* button = tmpl->Instantiate(layout);
    button->transform().SetLocalScale({1, 1, 1});
    button->name = name;
    const auto& children = button->children();
    // Child 2 exists only from three children on; a template with fewer gives a button without a
    // title instead of an invalid access.
    if (children.size() > 2)
        if (auto* text = children[2]->GetComponent<eng::Text>()) text->text = title;
    if (!children.empty())
        if (auto* image = children[0]->GetComponent<eng::Image>()) {
            if (eng::Resources::Exists(sprite))
                image->sprite = eng::Resources::Load<eng::Sprite>(sprite);
            else
                eng::LogError("story list: the picture '", sprite, "' of ", name, " is missing");
        }
    return button;
}

eng::Routine StoryListController::createStory() {
    AppData* app = AppData::Instance();
    if (!app) co_return;
    // Copies: the frames waited below may see the store change.
    const std::vector<int> seen = app->SaveData().OpenStroy();
    std::vector<StoryEntity> stories;
    // Walking the master list rather than the seen list sets the order, yields one button even if
    // an id was seen twice, and drops seen ids that have no story.
    for (auto& [id, story] : app->Db().StoryList())
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) stories.push_back(story);
    eng::Handle<StoryListController> self(this);
    int n = 0;
    for (const StoryEntity& story : stories) {
        if (eng::GameObject* button =
                makeButton("StoryButton" + std::to_string(story.StoryId), story.Name.value_or(""),
                           "Sprites/S11/" + story.SpritePath.value_or("")))
            if (auto* b = button->GetComponent<eng::Button>()) {
                // Copied by value, since story refers into a vector that is gone once the routine
                // ends, long before a click.
                const int id = story.StoryId;
                b->onClick.AddListener([self, id] {
                    if (StoryListController* c = self.Get()) c->OnClick_StoryButton(id);
                });
            }
        // Tested after the button is made and before n grows, so 25 stories come as 11, 10 and 4
        // per frame. A button that could not be made counts as well.
        if (n > 0 && n % count == 0) co_await eng::Wait::NextFrame();
        ++n;
    }
    // The ending has its own marker id in the seen list, so its button is made separately and
    // comes last.
    if (std::find(seen.begin(), seen.end(), EndRollStoryId) != seen.end())
        if (eng::GameObject* button = makeButton("EndRollButton", "エンドロール", "Sprites/S11/EndRoll"))
            if (auto* b = button->GetComponent<eng::Button>())
                b->onClick.AddListener([self] {
                    if (StoryListController* c = self.Get()) c->OnClick_EndRoll();
                });
    MySceneController::CloseScene(SceneId::NowLoading);
    created = true;
}

void StoryListController::OnClick_StoryButton(int storyId) {
    // Stored before the scene change, because the story screen gets its story from AppData when it
    // starts.
    if (AppData* app = AppData::Instance()) app->StoryId = storyId;
    MySceneController::ChangeScene(SceneId::Story, true);
}

void StoryListController::OnClick_EndRoll() {
    MySceneController::ChangeScene(SceneId::EndRoll, true, ConstValue::BgmIndex::Ending);
}

void StoryListController::OnClick_MenuButton() { MySceneController::ChangeScene(SceneId::Menu); }
