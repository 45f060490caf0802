// The stage selection: its controller, the area panels and the stage panel.
#include <string>

#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "core/MySceneController.h"
#include "core/SoundManager.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "screens/AreaPanel.h"
#include "screens/CommonHeader.h"
#include "screens/ExpGuage.h"
#include "screens/StageController2.h"
#include "screens/StageInfoPanel.h"
#include "screens/StageSelectRules.h"
#include "services/AdManager.h"

ENG_REGISTER_COMPONENT(StageController2);
ENG_REGISTER_COMPONENT(AreaPanel);
ENG_REGISTER_COMPONENT(StageInfoPanel);

namespace {

// Reads one stage's value from a save table. A stage outside the shape, or beyond the rows the
// table really has, yields T{}, which is 0 for numbers, so callers need no bounds checks of their
// own.
template <class T>
T cellOf(const AreaStageTable<T>& table, const AreaStageShape& shape, int areaId, int stageId) {
    auto cell = shape.Cell(areaId, stageId);
    if (!cell || cell->first >= static_cast<int>(table.size()) ||
        cell->second >= static_cast<int>(table[cell->first].size()))
        return T{};
    return table[cell->first][cell->second];
}

// Accepts null, so handles that are unset or whose object is gone can be passed straight from
// Get().
void setActive(eng::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

}  // namespace

// ---- the screen ----

void StageController2::Fields(eng::Schema<StageController2>& s) {
    s("_ExpGuage", &StageController2::_ExpGuage);
    s("areaButtonArray", &StageController2::areaButtonArray);
    s("areaPanelArray", &StageController2::areaPanelArray);
    s("stageInfoPanel", &StageController2::stageInfoPanel);
    s("shadowArray", &StageController2::shadowArray);
    s("momotaroStageButton", &StageController2::momotaroStageButton);
    s("waitHideObjs", &StageController2::waitHideObjs);
    s("MustShowMomotaroStage", &StageController2::MustShowMomotaroStage);
    s.Method("OnClick_AreaButton", &StageController2::OnClick_AreaButton);
    s.Method("OnClick_StageButton", &StageController2::OnClick_StageButton);
    s.Method("OnClick_MomotaroButton", &StageController2::OnClick_MomotaroButton);
    s.Method("OnClick_MenuButton", &StageController2::OnClick_MenuButton);
}

// Replaces CommonController::Start, so it has to run StartCheck and close the loading scene
// itself.
void StageController2::Start() {
    if (!StartCheck()) return;
    AppData* app = AppData::Instance();
    if (!app) return;
    const bool fromGame = MySceneController::BeforeScene == ConstValue::SceneId::Game;
    if (ExpGuage* gauge = _ExpGuage.Get()) gauge->ChangedAnimation = fromGame;

    // Entry 0 is the furthest opened area, entry 1 the furthest opened stage.
    const auto open = app->SaveData().OpenStage();
    for (const auto& [id, area] : app->Db().AreaList()) {
        const size_t i = static_cast<size_t>(id - 1);
        // Area ids count from 1 and the array from 0. The id test comes first because an id of 0
        // would wrap i to a huge index. Entries without an area in the database keep the state the
        // scene gave them.
        if (id >= 1 && i < areaButtonArray.size()) setActive(areaButtonArray[i].Get(), open[0] >= id);
    }

    AdManager::HideBanner(AdManager::BannerPosition::Top);
    const int r = eng::Random::Range(0, 100);  // drawn on every visit
    // Row 5 holds the followers of area 6, as rows count from 0.
    const bool offer =
        StageSelectRules::OfferBonusStage(r, MustShowMomotaroStage, app->SaveData().RescueZadova()[5]);
    // The bonus button and the bottom banner exclude each other: an offer hides the banner,
    // otherwise the banner is shown.
    if (offer) {
        if (eng::Button* b = momotaroStageButton.Get()) b->gameObject().SetActive(true);
        AdManager::HideBanner(AdManager::BannerPosition::Bottom);
    } else {
        AdManager::ShowBanner(AdManager::BannerPosition::Bottom);
    }
    // With area 4 as the furthest, entries 0 to 2 are switched on; with area 1 the bound is -1 and
    // the loop does not run.
    for (int i = 0; i <= open[0] - 2 && i < static_cast<int>(shadowArray.size()); ++i)
        if (eng::Image* shadow = shadowArray[static_cast<size_t>(i)].Get())
            shadow->gameObject().SetActive(true);

    // Comes after the buttons, banners and shadows are set, so the loading scene does not close on
    // a half-prepared screen.
    MySceneController::CloseScene(ConstValue::SceneId::NowLoading);
    // Arriving from another scene, such as the game, skips the hiding and shows everything at
    // once.
    if (MySceneController::BeforeScene == ConstValue::SceneId::Menu) StartCoroutine(entryTransition());
}

eng::Routine StageController2::entryTransition() {
    // A copy, so that exactly the objects hidden here are shown again after the wait, even if the
    // member array changes in between.
    auto hidden = waitHideObjs;
    for (auto& h : hidden) setActive(h.Get(), false);
    CommonHeader* header = CommonHeader::Instance();
    // Kept as a handle because the header may be destroyed during the wait; Get() is therefore
    // called again afterwards, and a missing header is passed over.
    eng::Handle<eng::GameObject> headerObj = header ? &header->gameObject() : nullptr;
    setActive(headerObj.Get(), false);
    co_await eng::Wait::Seconds(0.75f);
    if (SoundManager* sound = SoundManager::Instance()) sound->StopSe();
    for (auto& h : hidden) setActive(h.Get(), true);
    setActive(headerObj.Get(), true);
}

void StageController2::OnClick_AreaButton(int index) {
    // The index is a position in areaPanelArray, not an area id; the panel itself knows its area.
    // A position outside the array is ignored.
    if (index < 0 || index >= static_cast<int>(areaPanelArray.size())) return;
    if (AreaPanel* panel = areaPanelArray[static_cast<size_t>(index)].Get()) panel->Open();
}

void StageController2::OnClick_StageButton(int stageId) {
    // The area was already stored by AreaPanel::Open. Both ids must be in AppData before Show,
    // which takes no arguments and reads them from there.
    if (AppData* app = AppData::Instance()) app->StageId = stageId;
    if (StageInfoPanel* panel = stageInfoPanel.Get()) panel->Show();
}

void StageController2::OnClick_MomotaroButton() {
    AppData* app = AppData::Instance();
    if (!app) return;
    // The bonus stage is area 8, stage 1. Both ids are set here because this button goes through
    // neither an area panel nor the stage panel.
    app->AreaId = 8;
    app->StageId = 1;
    app->BeforeStoryCheck();
}

void StageController2::OnClick_MenuButton() { MySceneController::ChangeScene(ConstValue::SceneId::Menu); }

// ---- an area's panel ----

void AreaPanel::Fields(eng::Schema<AreaPanel>& s) {
    s("areaId", &AreaPanel::areaId);
    s("stageArray", &AreaPanel::stageArray);
    s("circlingRankText", &AreaPanel::circlingRankText);
    s("executeFlag", &AreaPanel::executeFlag);
    s("rareDropTextArray", &AreaPanel::rareDropTextArray);
    s.Method("OnClick_CloseButton", &AreaPanel::OnClick_CloseButton);
}

void AreaPanel::Open() {
    gameObject().SetActive(true);
    AppData* app = AppData::Instance();
    if (!app) return;
    // Stored at every opening, before the early return below, because another panel may have set a
    // different area since this one was built.
    app->AreaId = areaId;
    if (executeFlag) return;
    // The contents are built once and then kept. Without AppData the flag stays unset, so a later
    // opening tries again.
    executeFlag = true;
    build();
}

void AreaPanel::build() {
    // Not tested for null here: Open has already made sure that AppData exists.
    AppData* app = AppData::Instance();
    ::SaveData& save = app->SaveData();
    const auto open = save.OpenStage();
    const AreaStageShape& shape = save.TableShape();
    auto& stages = app->Db().StageList();
    // An area without stages in the database skips the buttons but still gets its rank text below.
    if (stages.Contains(areaId)) {
        for (const auto& [stageId, stage] : stages.At(areaId)) {
            // Ids of 0 or less have no button, and subtracting 1 from them would not give a usable
            // index.
            if (stageId <= 0) continue;
            const size_t i = static_cast<size_t>(stageId - 1);
            // May be null when the array is shorter than the stage list; the button steps are then
            // skipped, while the badge is still filled.
            eng::Transform* button = i < stageArray.size() ? stageArray[i].Get() : nullptr;
            eng::GameObject* buttonObj = button ? &button->gameObject() : nullptr;
            if (!StageSelectRules::IsStageOpen(open[0], open[1], areaId, stageId)) {
                setActive(buttonObj, false);
                continue;
            }
            setActive(buttonObj, true);
            if (buttonObj) {
                // A best evaluation of 2 shows the first two stars, both with the sprite for 2; 0,
                // for a stage with no result, hides them.
                const auto stars =
                    StageSelectRules::StarsFor(cellOf(save.HighEvaluations(), shape, areaId, stageId));
                if (eng::GameObject* evaluation = MyLibrary::SelectChildByTag(buttonObj, "Evaluation")) {
                    const auto& children = evaluation->children();
                    // Goes by child order and stops at three or at the last child, whichever comes
                    // first.
                    for (int star = 0; star < 3 && star < static_cast<int>(children.size()); ++star) {
                        eng::GameObject* starObj = children[static_cast<size_t>(star)].get();
                        starObj->SetActive(star < stars.shown);
                        if (star < stars.shown)
                            if (auto* image = starObj->GetComponent<eng::Image>())
                                image->sprite = app->GetEvalueationSprite(stars.image);
                    }
                }
                if (eng::GameObject* name = MyLibrary::SelectChildByTag(buttonObj, "Text"))
                    if (auto* text = name->GetComponent<eng::Text>())
                        text->text = stage.StageName.value_or("");
            }
            if (i < rareDropTextArray.size())
                if (eng::Text* text = rareDropTextArray[i].Get()) {
                    const std::string badge =
                        StageSelectRules::RareDropText(save.GetBonusProbability(areaId, stageId));
                    // Switches the text's parent, so that whatever surrounds the text disappears
                    // with it when there is no badge.
                    setActive(text->gameObject().parent(), !badge.empty());
                    text->text = badge;
                }
        }
    }
    if (eng::Text* rank = circlingRankText.Get()) {
        const int circling = save.CirclingRank();
        // Rank 1 is not displayed; the text appears from rank 2 on.
        rank->gameObject().SetActive(circling > 1);
        if (circling > 1) rank->text = "周回ランク : " + std::to_string(circling);
    }
}

// Only hides the object; the built buttons remain for the next Open.
void AreaPanel::OnClick_CloseButton() { gameObject().SetActive(false); }

// ---- the stage panel ----

void StageInfoPanel::Fields(eng::Schema<StageInfoPanel>& s) {
    s("stageImage", &StageInfoPanel::stageImage);
    s("clearInfoParent", &StageInfoPanel::clearInfoParent);
    s("evaluationArray", &StageInfoPanel::evaluationArray);
    s("highTimeText", &StageInfoPanel::highTimeText);
    s("highKillCountText", &StageInfoPanel::highKillCountText);
    s("highScoreText", &StageInfoPanel::highScoreText);
    s.Method("OnClick_CloseButton", &StageInfoPanel::OnClick_CloseButton);
    s.Method("OnClick_GotoStageButton", &StageInfoPanel::OnClick_GotoStageButton);
}

void StageInfoPanel::Show() {
    gameObject().SetActive(true);
    AppData* app = AppData::Instance();
    if (!app) return;
    const int area = app->AreaId, stage = app->StageId;
    // Area 2, stage 3 has picture number 7 and loads "Sprites/S4/Stage/7".
    if (eng::Image* image = stageImage.Get())
        image->sprite = eng::Resources::Load<eng::Sprite>(
            "Sprites/S4/Stage/" + std::to_string(StageSelectRules::StageImageIndex(area, stage)));
    ::SaveData& save = app->SaveData();
    const AreaStageShape& shape = save.TableShape();
    const int best = cellOf(save.HighEvaluations(), shape, area, stage);
    // 0 stands for a stage not yet cleared, and is also what cellOf returns for a missing cell.
    // The stars and texts below then keep their earlier contents.
    if (best <= 0) {
        setActive(clearInfoParent.Get(), false);
        return;
    }
    setActive(clearInfoParent.Get(), true);
    for (size_t i = 0; i < evaluationArray.size(); ++i) {
        eng::Image* star = evaluationArray[i].Get();
        if (!star) continue;
        // A best of 2 shows entries 0 and 1, each with the sprite for 2, and hides the rest.
        const bool shown = static_cast<int>(i) < best;
        star->gameObject().SetActive(shown);
        if (shown) star->sprite = app->GetEvalueationSprite(best);
    }
    // The saved value is subtracted from the limit: 180 saved for stage 2 shows 300 - 180 = 120. A
    // larger saved value therefore means a shorter time.
    if (eng::Text* t = highTimeText.Get())
        t->text = std::to_string(StageSelectRules::ClearTimeLimit(area, stage) -
                                 cellOf(save.HighClearTime(), shape, area, stage));
    if (eng::Text* t = highKillCountText.Get())
        t->text = std::to_string(cellOf(save.HighKillCount(), shape, area, stage));
    if (eng::Text* t = highScoreText.Get())
        t->text = std::to_string(cellOf(save.HighScores(), shape, area, stage));
}

void StageInfoPanel::OnClick_CloseButton() { gameObject().SetActive(false); }

void StageInfoPanel::OnClick_GotoStageButton() {
    // Passes no ids: the stage started is the one that the area and stage buttons left in AppData.
    if (AppData* app = AppData::Instance()) app->BeforeStoryCheck();
}
