/*
 * Fills one character's entry from the master row and the saved hit points. Init must run first:
 * it stores the id, sets the gauge and stars, and binds the tap, which writes SelectPlayerId
 * before the panel opens. UpdateHp later refreshes the gauge alone, from the selected player and
 * not from the stored id.
 */
#include "play/DisplayPlayerData.h"

#include "core/AppData.h"
#include "play/ConfirmSelectPlayerPanel.h"
#include "player/OwnedPlayers.h"
#include "player/Player.h"

ENG_REGISTER_COMPONENT(DisplayPlayerData);

int DisplayPlayerData::SpeedStars(float m) { return m >= 1.2f ? 3 : m >= 0.8f ? 2 : 1; }

// Unlike speed, the top rating needs more than 1.0: a factor of exactly 1.0 gives 2 stars.
int DisplayPlayerData::SkillStars(float m) { return m > 1.0f ? 3 : m >= 0.8f ? 2 : 1; }

// The sprite depends on the total, so the lit images share one picture; with 2 stars, images 0 and
// 1 show it and image 2 is hidden.
void DisplayPlayerData::showStars(std::vector<eng::Handle<eng::Image>>& images, int stars) {
    AppData* app = AppData::Instance();
    auto sprite = app ? app->GetEvalueationSprite(stars) : nullptr;
    for (int i = 0; i < static_cast<int>(images.size()); ++i) {
        eng::Image* image = images[i].Get();
        if (!image) continue;
        image->gameObject().SetActive(i < stars);
        if (i < stars) image->SetSprite(sprite);
    }
}

void DisplayPlayerData::setEvaluation(int id) {
    AppData* app = AppData::Instance();
    const PlayerEntity* row = app ? app->Db().PlayerList().Find(id) : nullptr;
    // An unknown id leaves the stars as they were.
    if (!row) return;
    showStars(speedEvaluation, SpeedStars(row->SpeedMagnification));
    showStars(comboEvaluation, SkillStars(row->WeaponSkilledMagnification));
}

void DisplayPlayerData::Init(int id, ConfirmSelectPlayerPanel* panel) {
    playerId = id;
    transform().SetLocalScale(eng::Vec3::one());
    AppData* app = AppData::Instance();
    if (!app) return;
    const auto& saved = app->SaveData().PlayerHp();
    auto it = saved.find(id);
    const float max = static_cast<float>(app->GetMaxHp(id));
    // A character without a saved entry counts as unhurt, so the full mark shows.
    const float hp = it == saved.end() ? max : it->second;
    if (auto* g = hpGuage.Get()) g->Init(hp, max);
    if (auto* full = fullObj.Get()) full->SetActive(eng::mathf::Approximately(hp, max));
    setEvaluation(id);
    if (auto* lock = lockObj.Get()) lock->SetActive(false);
    if (auto* button = selectButton.Get()) {
        button->SetInteractable(true);
        // Without this removal, a second Init would stack taps, and the old id's listener would
        // still run.
        if (selectListener >= 0) button->onClick.RemoveListener(selectListener);
        eng::Handle<ConfirmSelectPlayerPanel> target(panel);
        eng::Handle<DisplayPlayerData> self(this);
        selectListener = button->onClick.AddListener([target, self, id] {
            if (AppData* a = AppData::Instance()) a->SelectPlayerId = id;
            if (auto* p = target.Get()) p->Show(self.Get());
        });
    }
}

void DisplayPlayerData::UpdateHp() {
    AppData* app = AppData::Instance();
    Player* player = app ? SelectedPlayer(*app) : nullptr;
    if (player)
        if (auto* g = hpGuage.Get()) g->SetValue(player->NowHp);
}
