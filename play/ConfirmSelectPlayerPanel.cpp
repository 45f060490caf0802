/*
 * Shows the selected character's hit points and stamina as multi-line gauges and lets the player
 * drink healing potions. Show fills the panel while its first child is scaled to nothing, and the
 * next Update brings it to full size. The toggle handler builds or removes the potion rows, the
 * scroll position chooses one of them, and the use button spends that potion, stores the new hit
 * points and refreshes what depends on them. Closing undoes what Show and the toggle switched on,
 * so that the same object can be shown again for another character.
 */
#include "play/ConfirmSelectPlayerPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "play/SelectPlayerDialog.h"
#include "player/OwnedPlayers.h"
#include "player/Player.h"
#include "screens/GuageImage.h"
#include "services/AdManager.h"

ENG_REGISTER_COMPONENT(ConfirmSelectPlayerPanel);

namespace {
// A potion row with this ScriptType heals through the call without an amount; other rows pass
// their own effect value.
constexpr int kFullPortionScript = 15;
}  // namespace

// The base class's fields are registered first. displayPortionList is left out because its rows
// are made and destroyed while the panel runs.
void ConfirmSelectPlayerPanel::Fields(eng::Schema<ConfirmSelectPlayerPanel>& s) {
    DisplayPlayerData::AddFields(s);
    s("hpText", &ConfirmSelectPlayerPanel::hpText);
    s("showPortionToggle", &ConfirmSelectPlayerPanel::showPortionToggle);
    s("usePortionButton", &ConfirmSelectPlayerPanel::usePortionButton);
    s("displayPortionDialogAnime", &ConfirmSelectPlayerPanel::displayPortionDialogAnime);
    s("displayPortionPanelBg", &ConfirmSelectPlayerPanel::displayPortionPanelBg);
    s("displayPortionTemplate", &ConfirmSelectPlayerPanel::displayPortionTemplate);
    s("displayPortionParent", &ConfirmSelectPlayerPanel::displayPortionParent);
    s("showPortionToggleTextArray", &ConfirmSelectPlayerPanel::showPortionToggleTextArray);
    s("displayPortionScrollRect", &ConfirmSelectPlayerPanel::displayPortionScrollRect);
    s("charaImageArray", &ConfirmSelectPlayerPanel::charaImageArray);
    s("charaImageBackGround", &ConfirmSelectPlayerPanel::charaImageBackGround);
    s("showPortionToggleText", &ConfirmSelectPlayerPanel::showPortionToggleText);
    s("staminaText", &ConfirmSelectPlayerPanel::staminaText);
    s("staminaGuage", &ConfirmSelectPlayerPanel::staminaGuage);
    s("hpGuageMulti", &ConfirmSelectPlayerPanel::hpGuageMulti);
    s("showMovieButton", &ConfirmSelectPlayerPanel::showMovieButton);
    s("singleLineGuageTemplate", &ConfirmSelectPlayerPanel::singleLineGuageTemplate);
    s("staminaLayout", &ConfirmSelectPlayerPanel::staminaLayout);
    s("hpLayout", &ConfirmSelectPlayerPanel::hpLayout);
    s("beforeDialog", &ConfirmSelectPlayerPanel::beforeDialog);
    s("decisionButton", &ConfirmSelectPlayerPanel::decisionButton);
    s.Method("OnValueChanged_ShowPortionToggle", &ConfirmSelectPlayerPanel::OnValueChanged_ShowPortionToggle);
    s.Method("OnClick_UsePortionButton", &ConfirmSelectPlayerPanel::OnClick_UsePortionButton);
    s.Method("OnClick_CloseButton", &ConfirmSelectPlayerPanel::OnClick_CloseButton);
}

std::vector<float> ConfirmSelectPlayerPanel::LineWidths(int total) {
    std::vector<float> widths;
    if (total <= 0) return widths;
    // Rounds up, so a partly filled line still counts: 650 points give 3 lines, first 300 each,
    // and the last is then cut to 50. With 600 the remainder is 0 and both lines stay at 300.
    const int lines = (total + LINE_VALUE - 1) / LINE_VALUE;
    for (int i = 0; i < lines; ++i) widths.push_back(static_cast<float>(LINE_VALUE));
    if (total % LINE_VALUE != 0) widths.back() = static_cast<float>(total % LINE_VALUE);
    return widths;
}

// Rebuilds a gauge from nothing: the old lines go, one line is made per entry of LineWidths, and
// the gauge gets the new segments before its value is set. Without a layout the gauge is left as
// it was; without a template it is initialised with no segments.
void ConfirmSelectPlayerPanel::buildLines(eng::HorizontalLayoutGroup* layout, MultiLineGuage* gauge,
                                          int total, float value) {
    if (!layout) return;
    eng::Transform& holder = layout->transform();
    // Walks from the last child down, so the indices still to be visited stay valid even if a
    // child leaves the holder at once.
    for (int i = holder.childCount() - 1; i >= 0; --i)
        eng::GameObject::Destroy(&holder.GetChild(i)->gameObject());
    auto lineTemplate = eng::Resources::Load<eng::Template>(singleLineGuageTemplate);
    std::vector<GuageImage*> lines;
    if (lineTemplate) {
        for (float width : LineWidths(total)) {
            eng::GameObject* line = lineTemplate->Instantiate(&holder);
            // Each new line goes to the front of both the holder and the list, which keeps the two
            // in the same order. For 650 points both end up as 50, 300, 300, with the partial line
            // first.
            line->transform().SetAsFirstSibling();
            if (auto* rt = line->rectTransform()) rt->sizeDelta.x = width;
            if (auto* segment = line->GetComponentInChildren<GuageImage>(true))
                lines.insert(lines.begin(), segment);
        }
    } else {
        eng::LogWarning("ConfirmSelectPlayerPanel: no gauge line template at ", singleLineGuageTemplate);
    }
    if (gauge) {
        gauge->GuageImages.clear();
        for (GuageImage* segment : lines) gauge->GuageImages.emplace_back(segment);
        gauge->Init(value, static_cast<float>(total));
    }
    // Closing the panel disables the layout, so it has to be enabled again for the new lines.
    layout->SetEnabled(true);
}

// Uses the same test as the row building in OnValueChanged_ShowPortionToggle: a healing type and a
// count above 0. Keep the two alike, or the toggle could open an empty list.
bool ConfirmSelectPlayerPanel::holdsPortion() const {
    AppData* app = AppData::Instance();
    if (!app) return false;
    for (const auto& [weaponId, levels] : app->SaveData().SortPossessionWeapons()) {
        const WeaponEntity* row = app->Db().WeaponList().Find(weaponId);
        if (row && row->Type == WeaponEntity::TypePattern::HealPortion &&
            app->SaveData().GetPossessionBullet(weaponId) > 0)
            return true;
    }
    return false;
}

void ConfirmSelectPlayerPanel::refreshPortionToggle() {
    AppData* app = AppData::Instance();
    Player* player = app ? SelectedPlayer(*app) : nullptr;
    // A missing player counts as full, which keeps the toggle disabled.
    const bool full = !player || player->IsMaxHp();
    if (auto* t = showPortionToggle.Get()) t->SetInteractable(!full && holdsPortion());
}

void ConfirmSelectPlayerPanel::setHpText() {
    AppData* app = AppData::Instance();
    Player* player = app ? SelectedPlayer(*app) : nullptr;
    auto* t = hpText.Get();
    if (!t || !player) return;
    // Rounded down to a tenth and written as a number is written elsewhere: "100", "99.5".
    const float tenths = std::floor(player->NowHp * 10.0f) / 10.0f;
    char buf[32];
    std::snprintf(buf, sizeof buf, tenths == std::floor(tenths) ? "%.0f" : "%.1f", tenths);
    t->text = Format("{0} / {1}", std::string(buf), player->MaxHp());
}

void ConfirmSelectPlayerPanel::showFullMark() {
    AppData* app = AppData::Instance();
    Player* player = app ? SelectedPlayer(*app) : nullptr;
    if (auto* full = fullObj.Get()) full->SetActive(player && player->IsMaxHp());
}

void ConfirmSelectPlayerPanel::Show(DisplayPlayerData*) {
    if (IsShown()) return;
    AppData* app = AppData::Instance();
    Player* player = app ? SelectedPlayer(*app) : nullptr;
    if (!player) {
        eng::LogWarning("ConfirmSelectPlayerPanel: character ", app ? app->SelectPlayerId : 0,
                        " is not owned");
        return;
    }
    const int id = player->PlayerId;
    // Kept for OnClick_CloseButton, which has to hide this character's picture even if the
    // selection has changed since.
    playerId = id;
    gameObject().SetActive(true);
    eng::Transform* first = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    // Squeezed to nothing for the opening frame; Update restores the scale once openFrame is set.
    if (first) first->SetLocalScale({0, 0, 1});
    // Character ids start at 1 and the pictures at index 0, so id 3 shows picture 2 and hides the
    // others.
    for (int i = 0; i < static_cast<int>(charaImageArray.size()); ++i)
        if (auto* picture = charaImageArray[i].Get()) picture->SetActive(i == id - 1);
    if (const PlayerEntity* row = player->PlayerData(); row && row->ImagePathProfile)
        if (auto* bg = charaImageBackGround.Get())
            bg->SetSpriteByPath(ConstValue::PLAYER_BACKGROUND_IMAGE_PATH + *row->ImagePathProfile);

    const int levelStamina = app->LvData().Stamina;
    buildLines(staminaLayout.Get(), staminaGuage.Get(), levelStamina,
               static_cast<float>(app->SaveData().StaminaPoint()));
    if (auto* t = staminaText.Get()) t->text = app->StaminaText();
    const int maxHp = player->MaxHp();
    buildLines(hpLayout.Get(), hpGuageMulti.Get(), maxHp, player->NowHp);
    setHpText();
    if (auto* full = fullObj.Get(); full && hpLayout) {
        auto widths = LineWidths(maxHp);
        const float widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
        // Places the mark by the widest line: 650 points give 300 and an offset of spacing - 150,
        // while 200 points have a single line of 200 and give spacing - 100.
        if (auto* rt = full->rectTransform()) rt->anchoredPosition.x = hpLayout->spacing - widest / 2;
    }
    setEvaluation(id);
    refreshPortionToggle();
    if (auto* t = showPortionToggleText.Get(); t && !showPortionToggleTextArray.empty())
        t->text = showPortionToggleTextArray[0];
    if (auto* b = usePortionButton.Get()) b->SetInteractable(!player->IsMaxHp());
    UpdateInteractable();
    openFrame = true;
}

void ConfirmSelectPlayerPanel::Update() {
    if (!openFrame) return;
    // One frame after opening: the panel at full size and the "full" mark.
    openFrame = false;
    if (transform().childCount() > 0) transform().GetChild(0)->SetLocalScale(eng::Vec3::one());
    showFullMark();
}

void ConfirmSelectPlayerPanel::UpdateInteractable() {
    AppData* app = AppData::Instance();
    auto* button = showMovieButton.Get();
    if (!button || !app) return;
    // The label's own text is the format string, and writing the result overwrites it. It is
    // therefore read a single time and kept in movieFormat; reading it again would find the
    // finished text without its placeholder.
    if (!firstFrameShown) {
        firstFrameShown = true;
        if (auto* label = button->gameObject().GetComponentInChildren<eng::Text>()) {
            movieFormat = label->text;
            label->text = Format(movieFormat, app->ShowMovieGainStamina());
        }
    }
    button->SetInteractable(AdManager::IsPreparedMovie() && !app->IsStaminaMax());
}

void ConfirmSelectPlayerPanel::UpdateStamina() {
    AppData* app = AppData::Instance();
    if (!app) return;
    if (auto* t = staminaText.Get()) t->text = app->StaminaText();
    if (auto* g = staminaGuage.Get()) g->SetValue(app->Stamina);
}

void ConfirmSelectPlayerPanel::destroyRows() {
    for (auto& row : displayPortionList)
        if (auto* r = row.Get()) eng::GameObject::Destroy(&r->gameObject());
    displayPortionList.clear();
}

// Opens or closes the potion list to match the toggle. The rows are rebuilt on each opening, so
// potions used up since the last one no longer appear.
void ConfirmSelectPlayerPanel::OnValueChanged_ShowPortionToggle() {
    if (!IsShown()) return;
    auto* toggle = showPortionToggle.Get();
    const bool on = toggle && toggle->isOn();
    if (auto* a = displayPortionDialogAnime.Get()) a->gameObject().SetActive(on);
    if (auto* bg = displayPortionPanelBg.Get()) bg->gameObject().SetActive(on);
    if (auto* t = showPortionToggleText.Get(); t && showPortionToggleTextArray.size() > 1)
        t->text = showPortionToggleTextArray[on ? 1 : 0];
    AppData* app = AppData::Instance();
    if (on) {
        // Position 0 is the end of the list, which SelectedPortionIndex reads as the last row.
        if (auto* scroll = displayPortionScrollRect.Get()) scroll->SetVerticalNormalizedPosition(0);
        destroyRows();
        auto rowTemplate = eng::Resources::Load<eng::Template>(displayPortionTemplate);
        if (app && rowTemplate && displayPortionParent) {
            for (const auto& [weaponId, levels] : app->SaveData().SortPossessionWeapons()) {
                const WeaponEntity* row = app->Db().WeaponList().Find(weaponId);
                if (!row || row->Type != WeaponEntity::TypePattern::HealPortion) continue;
                if (app->SaveData().GetPossessionBullet(weaponId) <= 0) continue;
                eng::GameObject* obj = rowTemplate->Instantiate(displayPortionParent.Get());
                if (auto* portion = obj->GetComponent<DisplayPortion>()) {
                    portion->Init(weaponId);
                    displayPortionList.emplace_back(portion);
                }
            }
        }
        if (app) app->PlaySe(ConstValue::SeIndex::ButtonPress);
    } else {
        destroyRows();
        // Drinking may have filled the hit points or used the last potion, so the toggle may have
        // to be disabled now.
        refreshPortionToggle();
        if (app) app->PlaySe(ConstValue::SeIndex::CancelButtonPress);
    }
}

int ConfirmSelectPlayerPanel::SelectedPortionIndex() const {
    const int rows = static_cast<int>(displayPortionList.size());
    if (rows == 0) return -1;  // an empty list selects nothing
    const auto* scroll = displayPortionScrollRect.Get();
    const float position = scroll ? scroll->verticalNormalizedPosition() : 1.0f;
    // Position 1 is the first row and 0 the last: with 3 rows, 0.4 gives 0.6 * 2 = 1.2, so row 1.
    // Without a scroll view the position counts as 1 and picks row 0. The clamp catches positions
    // scrolled past either end.
    const int index = static_cast<int>(std::nearbyint((1.0f - position) * static_cast<float>(rows - 1)));
    return std::clamp(index, 0, rows - 1);
}

// Drinks one potion of the selected row. Every check comes before the count is lowered, so a click
// that finds no player, row or potion costs nothing.
void ConfirmSelectPlayerPanel::OnClick_UsePortionButton() {
    AppData* app = AppData::Instance();
    Player* player = app ? SelectedPlayer(*app) : nullptr;
    const int index = SelectedPortionIndex();
    if (!player || index < 0) return;
    DisplayPortion* portion = displayPortionList[static_cast<size_t>(index)].Get();
    if (!portion || portion->Count() <= 0) return;
    const WeaponEntity* row = app->Db().WeaponList().Find(portion->weaponId);
    if (!row) return;
    app->SaveData().AddPossessionBullet(portion->weaponId, -1);
    if (row->ScriptType == kFullPortionScript)
        player->NoGameChangeHp();
    else
        player->NoGameChangeHp(row->GetEffectValue(1));
    // The hit points are edited in a local copy, so the change reaches the save data only through
    // SetPlayerHp.
    auto hp = app->SaveData().PlayerHp();
    hp[player->PlayerId] = player->NowHp;
    app->SaveData().SetPlayerHp(std::move(hp));

    if (auto* g = hpGuageMulti.Get()) g->SetValue(player->NowHp);
    if (auto* dialog = beforeDialog.Get()) dialog->UpdateHp(player->PlayerId);
    setHpText();
    portion->UpdateCount();
    showFullMark();
    // A row that reaches 0 stays in the list until the next rebuild, so the button is disabled by
    // count as well as by full hit points.
    if (auto* b = usePortionButton.Get()) b->SetInteractable(portion->Count() > 0 && !player->IsMaxHp());
    // Saved last, after both the potion count and the hit points have changed.
    eng::Prefs::Instance().Save();
}

void ConfirmSelectPlayerPanel::OnClick_CloseButton() {
    gameObject().SetActive(false);
    // Switched off without notifying, so the toggle handler does not run; the dialog, its
    // background and the rows are therefore cleared by hand below.
    if (auto* t = showPortionToggle.Get()) t->SetIsOnWithoutNotify(false);
    if (auto* a = displayPortionDialogAnime.Get()) a->gameObject().SetActive(false);
    if (auto* bg = displayPortionPanelBg.Get()) bg->gameObject().SetActive(false);
    destroyRows();
    // playerId may lie outside the picture list, so the range is checked before it becomes an
    // index.
    if (playerId >= 1 && playerId <= static_cast<int>(charaImageArray.size()))
        if (auto* picture = charaImageArray[playerId - 1].Get()) picture->SetActive(false);
    if (auto* l = staminaLayout.Get()) l->SetEnabled(false);
    if (auto* l = hpLayout.Get()) l->SetEnabled(false);
}

void ConfirmSelectPlayerPanel::Destroy() { eng::GameObject::Destroy(&gameObject()); }
