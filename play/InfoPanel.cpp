/*
 * Fills the result panel from the saved game and runs its window animations. LvUpInit compares
 * beforeLv, which has to be set before the call, with the current level data, then lays out the
 * character cards and raises lvUpFlag for whoever waits on it. The bonus window is filled
 * separately through SetResultImage and SetBonusText. The show and close methods start an animator
 * state and change no content, so filling and showing can be ordered by the caller. A widget the
 * scene leaves out is skipped.
 */
#include "play/InfoPanel.h"

#include <algorithm>

#include "core/AppData.h"
#include "core/ConstValue.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "screens/LvUpPlayerObj.h"

ENG_REGISTER_COMPONENT(InfoPanel);

void InfoPanel::Fields(eng::Schema<InfoPanel>& s) {
    s("Lv", &InfoPanel::Lv);
    s("Stamina", &InfoPanel::Stamina);
    s("LvUpPlayerInfoTemplate", &InfoPanel::LvUpPlayerInfoTemplate);
    s("PlayerParentParent", &InfoPanel::PlayerParentParent);
    s("GetBonusText", &InfoPanel::GetBonusText);
    s("Anime", &InfoPanel::Anime);
    s("getWeaponParents", &InfoPanel::getWeaponParents);
    s("getWeaponImages", &InfoPanel::getWeaponImages);
    s("getWeaponCounts", &InfoPanel::getWeaponCounts);
}

namespace {
// An index past the end or an empty handle is ignored, so a scene may wire only one of the two
// texts, or none.
void setText(const std::vector<eng::Handle<eng::Text>>& texts, size_t i, const std::string& value) {
    if (i < texts.size())
        if (eng::Text* t = texts[i].Get()) t->text = value;
}
}  // namespace

// Cards are added to the rows already there and nothing is cleared first, so this is meant to run
// once per panel; a second call appends another full set.
void InfoPanel::LvUpInit() {
    AppData* app = AppData::Instance();
    if (!app) return;
    const int nowLv = app->LvData().Lv;
    setText(Lv, 0, std::to_string(beforeLv));
    setText(Lv, 1, std::to_string(nowLv));
    // A beforeLv without a row in the level table shows stamina 0.
    auto before = app->Db().GetLvDataByKey(beforeLv);
    setText(Stamina, 0, std::to_string(before ? before->Stamina : 0));
    setText(Stamina, 1, std::to_string(app->LvData().Stamina));

    eng::RectTransform* container = PlayerParentParent.Get();
    auto card = LvUpPlayerInfoTemplate.empty() ? nullptr
                                               : eng::Resources::Load<eng::Template>(LvUpPlayerInfoTemplate);
    // With no row to copy or no card the levels and stamina above still stand, and the flag is
    // raised all the same so that a missing template does not hold up code that tests it. An empty
    // template path is accepted silently; only a path that fails to load is logged.
    if (!container || container->childCount() == 0 || !card) {
        if (!card && !LvUpPlayerInfoTemplate.empty())
            eng::LogError("InfoPanel: no card template ", LvUpPlayerInfoTemplate);
        lvUpFlag = true;
        return;
    }
    // The first child is the first row; every second card starts a new row like it.
    eng::Transform* firstRow = container->GetChild(0);
    auto* firstLayout = firstRow->gameObject().GetComponent<eng::LayoutElement>();
    const float rowHeight = firstLayout ? firstLayout->minHeightValue : 0;
    // Filling begins in the last row present, which is also the first when the scene holds just
    // one.
    eng::Transform* row = container->GetChild(container->childCount() - 1);
    int i = 0;
    for (int playerId : app->SaveData().HavePlayerId()) {
        // i counts the cards placed so far: cards 0 and 1 share the existing row, card 2 opens a
        // new one, card 4 the next. The test against 0 keeps the first card from leaving the
        // scene's row empty.
        if (i % 2 == 0 && i != 0) {
            eng::GameObject* next = eng::GameObject::Create("Row", container, true);
            auto* layout = next->AddComponent<eng::HorizontalLayoutGroup>();
            // A new layout group has its own defaults, so each setting that shapes the first row
            // is copied by hand; a further setting used there must be added here too.
            if (auto* src = firstRow->gameObject().GetComponent<eng::HorizontalLayoutGroup>()) {
                layout->spacing = src->spacing;
                layout->childForceExpandWidth = src->childForceExpandWidth;
                layout->childForceExpandHeight = src->childForceExpandHeight;
                layout->childControlWidth = src->childControlWidth;
                layout->childControlHeight = src->childControlHeight;
            }
            next->AddComponent<eng::LayoutElement>()->minHeightValue = rowHeight;
            row = &next->transform();
        }
        eng::GameObject* obj = card->Instantiate(row);
        obj->transform().SetLocalScale({1, 1, 1});
        if (auto* entry = obj->GetComponent<LvUpPlayerObj>()) entry->Init(playerId, beforeLv, nowLv);
        ++i;
    }
    // Rounds up: 3 cards give (3 + 1) / 2 = 2 rows, so a row height of 100 makes the container at
    // least 200 high. With no cards the scene's row still counts as one. The sum takes it that the
    // container started with a single row.
    const int rows = (i + 1) / 2;
    if (auto* own = container->gameObject().GetComponent<eng::LayoutElement>())
        own->minHeightValue = rowHeight * static_cast<float>(std::max(rows, 1));
    if (auto* layout = container->gameObject().GetComponent<eng::VerticalLayoutGroup>())
        layout->SetEnabled(true);
    lvUpFlag = true;
}

void InfoPanel::StartInit() { gameObject().SetActive(true); }

void InfoPanel::play(const std::string& state) {
    if (eng::Animator* a = Anime.Get()) a->Play(state);
}

void InfoPanel::ShowLvUpWindow() { play("LvUpText"); }
void InfoPanel::CloseLvUpWindow() { play("CloseLvUp"); }
void InfoPanel::ShowGetBonusWindow() { play("GetBonusText"); }
void InfoPanel::CloseGetBonusWindow() { play("CloseGetBonus"); }

void InfoPanel::SetResultImage(int type, int weaponId, int count, int index) {
    // Each list below is checked against the index on its own, since they may differ in length.
    if (index < 0) return;
    const auto i = static_cast<size_t>(index);
    if (i < getWeaponParents.size())
        if (eng::GameObject* slot = getWeaponParents[i].Get()) slot->SetActive(true);
    if (i < getWeaponImages.size())
        if (eng::Image* image = getWeaponImages[i].Get()) {
            const std::string weapon = ConstValue::WEAPON_IMAGE_PATH + std::to_string(weaponId);
            const std::string bullet = ConstValue::BULLET_IMAGE_PATH + std::to_string(weaponId);
            std::string path;
            // For a type other than 1 or 2 the path stays empty and the picture is left as it was,
            // while the slot is still switched on and its count still handled.
            if (type == 2)
                path = eng::Resources::Exists(bullet) ? bullet : weapon;
            else if (type == 1)
                path = weapon;
            if (!path.empty()) {
                // An item without a picture yet shows its count and its line, not an empty frame.
                const bool drawn = eng::Resources::Exists(path);
                if (drawn) image->SetSpriteByPath(path);
                image->SetEnabled(drawn);
            }
        }
    if (i < getWeaponCounts.size())
        if (eng::Text* t = getWeaponCounts[i].Get()) {
            // At 0 or below the old text stays but its parent object is hidden, which takes any
            // decoration around the number with it.
            if (count > 0) t->text = std::to_string(count);
            if (eng::Transform* holder = t->transform().parent()) holder->gameObject().SetActive(count > 0);
        }
}

void InfoPanel::SetBonusText(const std::string& text) {
    if (eng::Text* t = GetBonusText.Get()) t->text = text;
}
