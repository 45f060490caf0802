/*
 * Fills the menu header from AppData and keeps it current. Start writes every value once and then
 * launches a coroutine that polls each second; OnEnable launches it again after the object was
 * hidden. The circling rank is not part of that polling, so it is redrawn through
 * ChangeCirclingRank. Removal comes through a hook that this code installs in MySceneController.
 */
#include "screens/CommonHeader.h"

#include "core/AppData.h"
#include "core/ColorBoundaryCodec.h"
#include "core/MySceneController.h"
#include "engine/anim/Animator.h"
#include "screens/Guage.h"

ENG_REGISTER_COMPONENT(CommonHeader);

// A change to a screen without the header removes it.
static const bool kLeaveHeaderScreens = [] {
    // The constant exists for its initialiser, which installs the hook during static
    // initialisation.
    MySceneController::LeaveHeaderScreens = [] {
        if (CommonHeader::Instance()) CommonHeader::Destroy();
    };
    return true;
}();

void CommonHeader::Fields(eng::Schema<CommonHeader>& s) {
    s("StaminaGuage", &CommonHeader::StaminaGuage);
    s("circlingRankText", &CommonHeader::circlingRankText);
    s("circlingRankColor", &CommonHeader::circlingRankColor);
    s("lvText", &CommonHeader::lvText);
    s("lvColor", &CommonHeader::lvColor);
    s("staminaText", &CommonHeader::staminaText);
    s("completeHealTimeText", &CommonHeader::completeHealTimeText);
    s("startAnime", &CommonHeader::startAnime);
}

void CommonHeader::OnCreate() {
    if (eng::GameObject::FindObjectOfType<AppData>()) SceneSingleton<CommonHeader>::OnCreate();
}

void CommonHeader::Destroy() {
    // Read before the slot is cleared, because a later Instance call would search again. Clearing
    // before destroying keeps the dying header out of the slot.
    CommonHeader* header = Instance();
    clearInstance();
    if (header) eng::GameObject::Destroy(&header->gameObject());
}

const ColorBoundary* CommonHeader::colorFor(const std::vector<ColorBoundary>& table, float v) {
    for (const auto& entry : table)
        if (entry.Boundary >= v) return &entry;
    return nullptr;
}

void CommonHeader::setTextAnimation(eng::Text& text, bool on) {
    if (auto* animator = text.GetComponent<eng::Animator>()) animator->SetEnabled(on);
}

void CommonHeader::Start() {
    AppData* app = AppData::Instance();
    // Leaves started false, so OnEnable does not launch the refresh either.
    if (!app) return;
    const LvEntity& lv = app->LvData();
    if (eng::Text* t = lvText.Get()) {
        t->text = std::to_string(lv.Lv);
        // A level above the last boundary is animated instead of coloured: with boundaries 10 and
        // 50, level 50 takes the second colour and 51 the animation. This relies on the last entry
        // having the highest boundary.
        if (!lvColor.empty() && lvColor.back().Boundary < static_cast<float>(lv.Lv)) {
            setTextAnimation(*t, true);
        } else if (const ColorBoundary* c = colorFor(lvColor, static_cast<float>(lv.Lv))) {
            t->color = c->Color;
        }
    }
    if (eng::Text* t = staminaText.Get()) t->text = app->StaminaText();
    if (Guage* g = StaminaGuage.Get()) {
        // The gauge starts at 0 with the level's stamina as maximum, then the current points are
        // added.
        g->Init(0.0f, static_cast<float>(lv.Stamina));
        g->AddValue(static_cast<float>(app->SaveData().StaminaPoint()));
    }
    ChangeCirclingRank();
    if (eng::Text* t = completeHealTimeText.Get()) t->text = app->GetCompleteHealTimeText();
    started = true;
    refreshing = StartCoroutine(refresh());
}

void CommonHeader::OnEnable() {
    // The started flag holds back an enable that comes before Start, and the running check
    // prevents two loops.
    if (started && !refreshing.running()) refreshing = StartCoroutine(refresh());
}

eng::Routine CommonHeader::refresh() {
    for (;;) {
        if (AppData* app = AppData::Instance()) {
            // Stamina text and gauge are rewritten only when the check reports a change; the heal
            // time is rewritten on each pass.
            if (app->CheckHealStamina()) {
                if (eng::Text* t = staminaText.Get()) t->text = app->StaminaText();
                if (Guage* g = StaminaGuage.Get())
                    g->SetValue(static_cast<float>(app->SaveData().StaminaPoint()));
            }
            if (eng::Text* t = completeHealTimeText.Get()) t->text = app->GetCompleteHealTimeText();
        }
        co_await eng::Wait::Seconds(1);
    }
}

void CommonHeader::ChangeCirclingRank() {
    AppData* app = AppData::Instance();
    eng::Text* text = circlingRankText.Get();
    if (!app || !text) return;
    int rank = app->SaveData().CirclingRank();
    eng::GameObject* badge = text->gameObject().parent();
    // The first cycle hides the badge and leaves the text as it was.
    if (rank <= 1) {
        if (badge) badge->SetActive(false);
        return;
    }
    if (badge) badge->SetActive(true);
    text->text = std::to_string(rank);
    if (const ColorBoundary* c = colorFor(circlingRankColor, static_cast<float>(rank)))
        text->color = c->Color;
    // Set on each call in both directions, so a rank back within the table switches the animation
    // off. Above the last boundary no colour is assigned; with an empty table neither colour nor
    // animation applies.
    setTextAnimation(
        *text, !circlingRankColor.empty() && circlingRankColor.back().Boundary < static_cast<float>(rank));
}
