/*
 * Runs the offer of a new cycle from the first display to the return to the title. Start reads the
 * number of stars owned once, and the star panel, the counter limit and the final spending all
 * work from that number. The start button raises the rank first, then builds the digits from the
 * stored rank and hands over to a coroutine that waits for the animation. The flag started is set
 * there and never cleared, which blocks both a second start and a late refusal.
 */
#include "screens/NextCirclingController.h"

#include <algorithm>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/GameFormat.h"
#include "core/MySceneController.h"
#include "core/SelectableController.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Image.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"

ENG_REGISTER_COMPONENT(NextCirclingController);

void NextCirclingController::Fields(eng::Schema<NextCirclingController>& s) {
    s("circlingCountText", &NextCirclingController::circlingCountText);
    s("useStarPanel", &NextCirclingController::useStarPanel);
    s("changeCountButtonController", &NextCirclingController::changeCountButtonController);
    s("haveStarFormat", &NextCirclingController::haveStarFormat);
    s("haveStarText", &NextCirclingController::haveStarText);
    s("stockStarFormat", &NextCirclingController::stockStarFormat);
    s("stockStarText", &NextCirclingController::stockStarText);
    s("displayRareDropFormat", &NextCirclingController::displayRareDropFormat);
    s("displayRareDropTextArray", &NextCirclingController::displayRareDropTextArray);
    s("confirmStartPanel", &NextCirclingController::confirmStartPanel);
    s("rankUpAnime", &NextCirclingController::rankUpAnime);
    s("newRankParent", &NextCirclingController::newRankParent);
    s("oldRankParent", &NextCirclingController::oldRankParent);
    s("rankCharaTemplate", &NextCirclingController::rankCharaTemplate);
    s("tutorialPanelButton", &NextCirclingController::tutorialPanelButton);
    s.Method("OnClick_NoButton", &NextCirclingController::OnClick_NoButton);
    s.Method("OnClick_YesButton", &NextCirclingController::OnClick_YesButton);
    s.Method("OnClick_CloseUseStarButton", &NextCirclingController::OnClick_CloseUseStarButton);
    s.Method("OnClick_ConfirmStartButton", &NextCirclingController::OnClick_ConfirmStartButton);
    s.Method("OnClick_StartButton", &NextCirclingController::OnClick_StartButton);
    s.Method("AnimationEnd", &NextCirclingController::AnimationEnd);
}

std::string NextCirclingController::RareDropText(int count) {
    // Integer division cuts the rest off, so the chance shown is never rounded up: 7299
    // thousandths give 72 tenths, shown as "7.2".
    const int64_t tenths = SaveData::GetBonusProbabilityThousandths(count) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

void NextCirclingController::Start() {
    AppData* app = AppData::Instance();
    if (app) {
        // The result overwrites the format in the text object, so this can be done only once per
        // loaded scene.
        if (eng::Text* t = circlingCountText.Get()) t->text = Format(t->text, app->SaveData().CirclingRank());
        haveStarCount = app->SaveData().GetEvaluationSum();
    }
    MySceneController::CloseScene(ConstValue::SceneId::NowLoading);
    // MyButton and MyToggle refuse clicks while this is set, so the screen begins with it cleared.
    SelectableController::IsPress = false;
}

void NextCirclingController::OnClick_NoButton() {
    AppData* app = AppData::Instance();
    // Once the new cycle has begun, the offer can no longer be withdrawn.
    if (!app || started) return;
    app->SaveData().SetNextCirclingFlag(false);
    eng::Prefs::Instance().Save();
    MySceneController::ChangeScene(ConstValue::SceneId::Title, true);
}

void NextCirclingController::OnClick_YesButton() {
    if (eng::GameObject* panel = useStarPanel.Get()) panel->SetActive(true);
    if (eng::Text* t = haveStarText.Get()) t->text = Format(haveStarFormat, haveStarCount);
    Util::ChangeCountButtonController* counter = changeCountButtonController.Get();
    // Without a counter the panel still shows its texts, for zero stars spent.
    if (!counter) {
        changeCountAction(0);
        return;
    }
    // Assigned before Init, so that a count reported during Init would reach the texts.
    counter->ChangeCountAction = [this](int count) { changeCountAction(count); };
    counter->Init(std::nullopt, std::nullopt, haveStarCount);
}

void NextCirclingController::changeCountAction(int count) {
    // With 120 stars owned and 75 chosen, the stock text shows 45.
    if (eng::Text* t = stockStarText.Get()) t->text = Format(stockStarFormat, haveStarCount - count);
    const std::string chance = RareDropText(count);
    for (auto& handle : displayRareDropTextArray)
        if (eng::Text* t = handle.Get()) t->text = Format(displayRareDropFormat, chance);
}

void NextCirclingController::OnClick_CloseUseStarButton() {
    if (eng::GameObject* panel = useStarPanel.Get()) panel->SetActive(false);
    // The callback holds this object's pointer; it is dropped with the panel, and the next Yes
    // sets it anew.
    if (Util::ChangeCountButtonController* counter = changeCountButtonController.Get())
        counter->ChangeCountAction = nullptr;
}

void NextCirclingController::OnClick_ConfirmStartButton(bool flag) {
    if (eng::GameObject* panel = confirmStartPanel.Get()) panel->SetActive(flag);
}

void NextCirclingController::OnClick_StartButton() {
    AppData* app = AppData::Instance();
    // A second tap while the rank-up plays would begin a second cycle.
    if (!app || started) return;
    started = true;
    charDict.clear();
    Util::ChangeCountButtonController* counter = changeCountButtonController.Get();
    // The count is forced into 0 to haveStarCount: 80 chosen with 50 owned spends 50. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    // Without a counter nothing is spent.
    const int useCount = std::clamp(counter ? counter->Count : 0, 0, std::max(0, haveStarCount));
    // Comes before the rank is read and before createChar, since both take the raised rank from
    // the save data.
    app->SaveData().UpCirclingRank(useCount);
    const int newRank = app->SaveData().CirclingRank();
    createChar(newRankParent.Get());
    // The digits are already in place when the animation's object appears.
    if (eng::Animator* anime = rankUpAnime.Get()) anime->gameObject().SetActive(true);
    StartCoroutine(waitRankUp(newRank));
}

void NextCirclingController::createChar(eng::Transform* parent) {
    AppData* app = AppData::Instance();
    if (!parent || !app) return;
    std::shared_ptr<eng::Template> chara =
        rankCharaTemplate.empty() ? nullptr : eng::Resources::Load<eng::Template>(rankCharaTemplate);
    if (!chara) {
        eng::LogError("NextCirclingController: no digit template '", rankCharaTemplate, "'");
        return;
    }
    // One instance per decimal digit, from left to right: rank 12 makes "1" and then "2" under the
    // parent.
    for (char c : std::to_string(app->SaveData().CirclingRank())) {
        eng::GameObject* digit = chara->Instantiate(parent);
        digit->transform().SetLocalScale({1, 1, 1});
        eng::Image* image = digit->GetComponent<eng::Image>();
        // The image may sit on the template's root or below it; the root is tried first.
        if (!image) image = digit->GetComponentInChildren<eng::Image>(true);
        if (image) image->sprite = GetSprite(c);
    }
}

std::shared_ptr<eng::Sprite> NextCirclingController::GetSprite(char chara) {
    if (auto it = charDict.find(chara); it != charDict.end()) return it->second;
    const std::string path = RANK_CHARA_PATH + std::string(1, chara);
    std::shared_ptr<eng::Sprite> sprite = eng::Resources::Load<eng::Sprite>(path);
    if (!sprite) eng::LogWarning("NextCirclingController: no digit image ", path);
    // A failed load is stored as null too, so a missing digit is looked up and warned about once
    // until charDict is cleared.
    charDict[chara] = sprite;
    return sprite;
}

eng::Routine NextCirclingController::waitRankUp(int newRank) {
    co_await eng::Wait::Frames(3);
    co_await eng::Wait::Until([this] {
        eng::Animator* anime = rankUpAnime.Get();
        // A missing animator counts as finished, so the sequence cannot hang here.
        return !anime || AnimatorUtil::IsEnd(*anime);
    });
    AppData* app = AppData::Instance();
    // A first cycle, rank 1, never shows the tutorial. If the tutorial button is missing, control
    // falls through to AnimationEnd and the screen is still left.
    if (newRank > 1 && app && app->SaveData().CheckTutorial(ConstValue::Tutorial::CirclingRank)) {
        if (eng::Button* button = tutorialPanelButton.Get()) {
            button->gameObject().SetActive(true);
            // Visible at once but locked for a second, so that a hasty tap cannot close the
            // tutorial unread.
            button->SetInteractable(false);
            StartCoroutine(enableTutorialClose());
            // Leaves without changing the scene; AnimationEnd is registered by name in Fields, so
            // the scene's own events can call it.
            co_return;
        }
    }
    AnimationEnd();
}

eng::Routine NextCirclingController::enableTutorialClose() {
    co_await eng::Wait::Seconds(1);
    // The handle is resolved again after the wait, as the button may have gone meanwhile.
    if (eng::Button* button = tutorialPanelButton.Get()) button->SetInteractable(true);
}

void NextCirclingController::AnimationEnd() {
    MySceneController::ChangeScene(ConstValue::SceneId::Title, true);
}
