/*
 * Tells one story page by page. Start fetches the story and its pages, gives every page's text to
 * the text controller and shows page 0; from then on displayDetail applies the picture, sound,
 * effect and timer of the page at index. The next button and the automatic timer share
 * OnClick_NextButton, and each way out of a started story runs through changeScene, which acts
 * once because of ended. The text controller keeps its own page number, so index may move only
 * when DisplayTextIndex has moved, or text and picture drift apart.
 */
#include "screens/StoryController.h"

#include <set>
#include <string>

#include "core/AppData.h"
#include "core/Localize.h"
#include "core/MySceneController.h"
#include "core/MyTextController.h"
#include "core/SelectableController.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "services/AdManager.h"

ENG_REGISTER_COMPONENT(StoryController);

using SceneId = ConstValue::SceneId;
using BgmIndex = ConstValue::BgmIndex;

namespace {

/// A missing picture or sound is told once per run, not at every showing of its page.
bool firstReport(const std::string& what) {
    // One set serves pictures, sounds and effects and outlives the screen. insert().second is true
    // only for a new key, so "effect 4" missing in two stories is logged for the first of them
    // alone.
    static std::set<std::string> reported;
    return reported.insert(what).second;
}

// The result is a reference, so a page without text needs an empty string that outlives the call;
// returning a temporary would dangle.
const std::string& textOf(const StoryDetailEntity& page) {
    static const std::string empty;
    return page.StoryText ? *page.StoryText : empty;
}

}  // namespace

// Defined here and not in the header, where MyTextController is only forward-declared: the
// unique_ptr needs the complete type to destroy it.
StoryController::StoryController() = default;
StoryController::~StoryController() = default;

void StoryController::Fields(eng::Schema<StoryController>& s) {
    s("CGImage", &StoryController::CGImage);
    s("StoryText", &StoryController::StoryText);
    s("CanvasRect", &StoryController::CanvasRect);
    s("backButton", &StoryController::backButton);
    s.Method("OnClick_NextButton", &StoryController::OnClick_NextButton);
    s.Method("OnClick_BackButton", &StoryController::OnClick_BackButton);
    s.Method("OnClick_SkipButton", &StoryController::OnClick_SkipButton);
}

void StoryController::Start() {
    AppData* app = AppData::Instance();
    if (!app) return;
    app->Localize().LocalizeText(std::nullopt, CanvasRect.Get(), false);
    const StoryEntity* story = app->GetStory();
    if (!story) {
        // Nothing says where such a story would lead: the menu.
        eng::LogError("story screen: story ", app->StoryId, " is not in m_story; back to the menu");
        // Set by hand because this way out bypasses changeScene; it keeps Update and the buttons,
        // skip included, from starting a second scene change.
        ended = true;
        MySceneController::ChangeScene(SceneId::Menu, true, BgmIndex::Common);
        return;
    }
    nowStoryType = story->StoryType;
    if (nowStoryType != static_cast<int>(ConstValue::StoryType::Before) &&
        nowStoryType != static_cast<int>(ConstValue::StoryType::After)) {
        // Another type would end the story with no way out; a story that is not after a stage is before one.
        eng::LogWarning("story screen: story ", story->StoryId, " has the story type ", nowStoryType,
                        " (1 or 2); it is taken as 1, before a stage");
        nowStoryType = static_cast<int>(ConstValue::StoryType::Before);
    }
    detailList = app->Db().GetStoryDetailListByStoryId(story->StoryId);
    // Page 0 has nothing before it. OnClick_NextButton enables the button on leaving page 0,
    // OnClick_BackButton disables it again on return.
    if (backButton) backButton->SetInteractable(false);
    if (detailList.empty()) {
        // Nothing to read: the story shows no page and what follows it comes at once.
        eng::LogWarning("story screen: story ", story->StoryId, " has no pages in m_story_detail");
        if (eng::Text* text = StoryText.Get()) text->text.clear();
        if (eng::Image* image = CGImage.Get()) image->gameObject().SetActive(false);
        changeScene();
        return;
    }
    // One entry per page, even for a page that is only a picture: pages "a", picture, "b" give
    // {"a", "", "b"}. Leaving the empty one out would shift every later text against detailList.
    std::vector<std::string> texts;
    texts.reserve(detailList.size());
    for (const auto& page : detailList) texts.push_back(textOf(page));
    textController = std::make_unique<MyTextController>();
    // The close action is kept by the text controller and run later, so it holds a handle and
    // looks the component up again instead of capturing this.
    eng::Handle<StoryController> self(this);
    const std::string first = textController->DisplayTextInit(texts, std::nullopt, [self] {
        if (StoryController* c = self.Get()) c->changeScene();
    });
    if (eng::Text* text = StoryText.Get()) text->text = first;
    index = 0;
    displayDetail();
    AdManager::ShowBanner(AdManager::BannerPosition::Bottom);
    // A negative index leaves the current music playing; 0 is a valid track.
    if (story->BgmIndex >= 0) {
        if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM(false);
        try {
            app->BgmPlay(static_cast<BgmIndex>(story->BgmIndex), false, 1.0f, "S6");
        } catch (const std::exception& e) {
            // The story is told without its music rather than left behind the loading screen.
            eng::LogError("story screen: story ", story->StoryId, " plays no music: ", e.what());
        }
    }
    // Comes last so that the loading scene covers the set-up of the first page.
    MySceneController::CloseScene(SceneId::NowLoading);
}

void StoryController::displayDetail() {
    if (index < 0 || index >= static_cast<int>(detailList.size())) return;
    const StoryDetailEntity& page = detailList[static_cast<size_t>(index)];
    eng::Text* text = StoryText.Get();
    eng::Image* image = CGImage.Get();
    // DisplayType 1 is text, 2 picture, 3 both. Any other value, such as 0, loads no picture and
    // leaves both objects as visible as the previous page had them.
    const bool showText = page.DisplayType == 1 || page.DisplayType == 3;
    const bool showImage = page.DisplayType == 2 || page.DisplayType == 3;
    if (page.DisplayType >= 1 && page.DisplayType <= 3) {
        if (text) text->gameObject().SetActive(showText);
        if (image) image->gameObject().SetActive(showImage);
    }
    // A page that shows a picture but names none keeps the sprite already set, so a picture can
    // stay up over several pages.
    if (showImage && image && page.ImagePath && !page.ImagePath->empty()) {
        const std::string path = "Sprites/S6/" + *page.ImagePath;
        if (auto sprite = eng::Resources::Exists(path) ? eng::Resources::Load<eng::Sprite>(path) : nullptr) {
            image->sprite = sprite;
            image->SetNativeSize();
        } else if (firstReport(path)) {
            eng::LogError("story screen: the picture '", path, "' of story ", page.StoryId, " page ",
                          page.SequenceNo, " is missing; the page shows without it");
        }
    }
    if (page.SePath && !page.SePath->empty()) {
        SoundManager* sound = SoundManager::Instance();
        // The sound is loaded by its path but played by its SeName, so loading has to succeed
        // first.
        if (sound && sound->LoadSe(sound->SeDir, *page.SePath)) {
            if (AppData* app = AppData::Instance()) app->PlaySe(page.SeName(), false, 0, true, "");
        } else if (sound && firstReport(*page.SePath)) {
            eng::LogError("story screen: the sound '", sound->SeDir, "/", *page.SePath, "' of story ",
                          page.StoryId, " page ", page.SequenceNo, " is missing; the page plays nothing");
        }
    }
    // The old effect goes off before the new one comes on; an unchanged one is never switched off
    // between pages. With effects 2, 2, 0, 3 the second page keeps 2 on, the third turns it off,
    // and the fourth turns 3 on. beforeEffect stays 2 on the third page, so the fourth merely
    // repeats the switching off.
    if (beforeEffect > 0 && page.EffectType != beforeEffect) showEffect(beforeEffect, false);
    if (page.EffectType > 0) {
        showEffect(page.EffectType, true);
        beforeEffect = page.EffectType;
    }
    // Dropped on every page, or the timer of a page turned by hand would go on and turn the next
    // one early. A time of 0 or less means the page waits for the player.
    autoNextTimer.reset();
    if (page.AutoNextTime > 0) autoNextTimer.emplace(page.AutoNextTime);
}

// Effects count from 1: with three children, effect 3 is children[2] and effect 4 is out of range.
// Only switching on reports that, since the later switching off would repeat the same number.
void StoryController::showEffect(int effect, bool on) {
    eng::Image* image = CGImage.Get();
    if (!image) return;
    const auto& effects = image->gameObject().children();
    if (effect < 1 || effect > static_cast<int>(effects.size())) {
        if (on && firstReport("effect " + std::to_string(effect)))
            eng::LogWarning("story screen: the picture has no effect ", effect, " (", effects.size(),
                            " effects)");
        return;
    }
    effects[static_cast<size_t>(effect - 1)]->SetActive(on);
}

void StoryController::Update() {
    if (ended) return;
    if (autoNextTimer && autoNextTimer->CheckElapd()) {
        // Emptied before the turn, because displayDetail may set the next page's timer during the
        // call and a reset afterwards would delete it.
        autoNextTimer.reset();
        OnClick_NextButton();
    }
}

// The text controller decides what a press does, and comparing its page number before and after
// tells the outcome: a changed number turns the page here too, while the same number with a text
// returned only replaces the text and leaves picture, sound and effect alone.
void StoryController::OnClick_NextButton() {
    if (!textController || ended) return;
    const int before = textController->DisplayTextIndex;
    const std::optional<std::string> next = textController->OnClick_NextButton();
    if (ended) return;  // the last page: the close action ended the story
    if (textController->DisplayTextIndex != before) {
        if (eng::Text* text = StoryText.Get()) text->text = next.value_or("");
        ++index;
        displayDetail();
        if (before == 0 && backButton) backButton->SetInteractable(true);
    } else if (next && !next->empty()) {
        if (eng::Text* text = StoryText.Get()) text->text = *next;
    }
}

// Mirror of the next button: an unchanged page number means there was nothing to go back to. The
// page returned to is shown in full again, so its sound plays and its timer starts anew.
void StoryController::OnClick_BackButton() {
    if (!textController || ended) return;
    const int before = textController->DisplayTextIndex;
    const std::string text = textController->OnClick_BackButton();
    if (textController->DisplayTextIndex == before) return;
    if (eng::Text* t = StoryText.Get()) t->text = text;
    --index;
    displayDetail();
    if (index == 0 && backButton) backButton->SetInteractable(false);
}

void StoryController::OnClick_SkipButton() { changeScene(); }

// The text and the page timer stop and resume together, so time spent paused does not count
// towards an automatic turn.
void StoryController::OnApplicationPause(bool paused) {
    if (paused) {
        if (textController) textController->Pause();
        if (autoNextTimer) autoNextTimer->Pause();
    } else {
        if (textController) textController->Restart();
        if (autoNextTimer) autoNextTimer->Restart();
    }
}

// The order of the tests matters. The ending comes before everything else, and the story list
// before the story type: a before-stage story opened from the list must return to the list, not
// start a game. Only then does the type choose between menu and game.
void StoryController::changeScene() {
    if (ended) return;
    SelectableController::IsPress = true;
    AppData* app = AppData::Instance();
    if (app && app->SaveData().NextCirclingFlag()) {
        MySceneController::ChangeScene(SceneId::EndRoll, true, BgmIndex::Ending, true, "S6");
    } else if (MySceneController::BeforeScene == SceneId::StoryList) {
        MySceneController::ChangeScene(SceneId::StoryList, true, BgmIndex::Common);
    } else if (nowStoryType == static_cast<int>(ConstValue::StoryType::After)) {
        MySceneController::ChangeScene(SceneId::Menu, true, BgmIndex::Common);
    } else {
        MySceneController::ChangeScene(SceneId::Game, true, BgmIndex::PlayerSelect, false, "S5", true);
    }
    ended = true;  // no automatic turn after the end
    autoNextTimer.reset();
}
