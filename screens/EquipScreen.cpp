// The equipment screen and its cards.
#include "core/AppData.h"
#include "core/ColorTagRepair.h"
#include "core/GameFormat.h"
#include "core/MySceneController.h"
#include "core/SelectableController.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "screens/CommonHeader.h"
#include "screens/EquipController.h"
#include "screens/EquipRules.h"
#include "screens/QuarterCircleButton.h"
#include "screens/WeaponCardDataS9.h"
#include "services/AdManager.h"
#include "stage/IWeaponManager.h"

ENG_REGISTER_COMPONENT(EquipController);
ENG_REGISTER_COMPONENT(WeaponCardDataS9);

namespace {

// Accepts null, so callers can pass the result of a handle's Get() or a parent() without testing
// it first.
void setActive(eng::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

/// A weapon without a picture shows none rather than a blank square.
void showSprite(eng::Image* image, std::shared_ptr<eng::Sprite> sprite) {
    if (!image) return;
    // The null test has to come before the move on the next line, because std::move leaves the
    // shared pointer empty.
    image->SetEnabled(sprite != nullptr);
    image->sprite = std::move(sprite);
}

// Returns null when the table lacks the id or the app data does not exist yet. The pointer refers
// to the table's own row, so the caller must not free it.
const WeaponEntity* weaponRow(int id) {
    AppData* app = AppData::Instance();
    if (!app || !app->Db().WeaponList().Contains(id)) return nullptr;
    return &app->Db().WeaponList().At(id);
}

BulletEntity* bulletRow(int id) {
    AppData* app = AppData::Instance();
    if (!app || !app->Db().BulletList().Contains(id)) return nullptr;
    return &app->Db().BulletList().At(id);
}

// The ammunition one advertisement gives at the player's present level. A missing row or an
// exception from the lookup counts as 0, so the offer text and the grant still get a number.
int adCount(int id) {
    AppData* app = AppData::Instance();
    BulletEntity* bullet = bulletRow(id);
    if (!app || !bullet) return 0;
    try {
        return bullet->GetAdCount(app->Db(), app->LvData().Lv);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// ---- a card ----

void WeaponCardDataS9::Fields(eng::Schema<WeaponCardDataS9>& s) {
    s("weaponImage", &WeaponCardDataS9::weaponImage);
    s("nameText", &WeaponCardDataS9::nameText);
    s("lvText", &WeaponCardDataS9::lvText);
    s("attackPoint", &WeaponCardDataS9::attackPoint);
    s("attackInterval", &WeaponCardDataS9::attackInterval);
    s("possesionBulletText", &WeaponCardDataS9::possesionBulletText);
    s("bulletTextFormat", &WeaponCardDataS9::bulletTextFormat);
    s("adButton", &WeaponCardDataS9::adButton);
    s("adButtonText", &WeaponCardDataS9::adButtonText);
    s("adButtonFormat", &WeaponCardDataS9::adButtonFormat);
    s("equipIcon", &WeaponCardDataS9::equipIcon);
    s("frameButton", &WeaponCardDataS9::frameButton);
}

// Fills a freshly made card and connects its buttons. weaponId is set first because SetBulletText
// and InteractableButton look their rows up by that field, not by the parameter. The listeners are
// added rather than replaced, so call this once per card.
void WeaponCardDataS9::Init(int id, int level, std::shared_ptr<eng::Sprite> weaponSprite,
                            std::function<void(int)> onClickAdButton,
                            std::function<void(int, int)> onClickChangeEquipButton) {
    weaponId = id;
    lv = level;
    AppData* app = AppData::Instance();
    const WeaponEntity* weapon = weaponRow(id);
    if (eng::Text* t = nameText.Get(); t && weapon) {
        t->text = weapon->Name.value_or("");
        // The length is taken after conversion from UTF-8, where one Japanese character takes
        // three bytes. Names longer than 9 shrink in proportion: 12 characters at size 40 give 40
        // * 9 / 12 = 30. Multiplying first matters, since 9 / 12 alone is 0 in integers.
        const int length = static_cast<int>(ColorTagRepair::FromUtf8(t->text).size());
        if (length > 9) t->fontSize = t->fontSize * 9 / length;
    }
    // For a weapon without levels the text's parent is hidden, so whatever surrounds the number
    // disappears with it. An id without a weapon row takes the same branch.
    if (eng::Text* t = lvText.Get()) {
        if (weapon && weapon->WeaponHasLvFlag)
            t->text = std::to_string(level);
        else
            setActive(t->gameObject().parent(), false);
    }
    if (app) app->SetWeaponSpec(id, level, attackPoint.Get(), attackInterval.Get());
    showSprite(weaponImage.Get(), std::move(weaponSprite));
    SetBulletText();
    if (eng::Text* t = adButtonText.Get())
        if (BulletEntity* bullet = bulletRow(id))
            t->text = Format(adButtonFormat, adCount(id), bullet->Unit.value_or(""));
    bool equipped = false;
    if (app) {
        ::SaveData& save = app->SaveData();
        // Slots are compared by id alone, so a stored {12, 3} marks the cards of weapon 12 at
        // every level. As a marked card cannot be pressed, the same weapon cannot be put into a
        // second slot at another level.
        for (const auto& slot : save.EquipWeapon()) equipped = equipped || (slot && (*slot)[0] == id);
        if (!equipped)
            for (const auto& slot : save.EquipPortion()) equipped = equipped || (slot && (*slot)[0] == id);
        if (!equipped) equipped = save.SpecialWeapon()[0] == id;
    }
    SetIsEquip(equipped);
    InteractableButton();
    // The handlers capture copies of id and level instead of the card, so they do not depend on
    // its fields later.
    if (eng::Button* b = adButton.Get())
        b->onClick.AddListener([onClickAdButton, id] {
            if (onClickAdButton) onClickAdButton(id);
        });
    if (eng::Button* b = frameButton.Get())
        b->onClick.AddListener([onClickChangeEquipButton, id, level] {
            if (onClickChangeEquipButton) onClickChangeEquipButton(id, level);
        });
}

// The icon and the button move together: a card shown as equipped cannot be pressed, and clearing
// the mark makes it selectable again.
void WeaponCardDataS9::SetIsEquip(bool value) {
    if (eng::Image* i = equipIcon.Get()) i->gameObject().SetActive(value);
    if (eng::Button* b = frameButton.Get()) b->SetInteractable(!value);
}

void WeaponCardDataS9::SetBulletText() {
    BulletEntity* bullet = bulletRow(weaponId);
    AppData* app = AppData::Instance();
    // A MaxCount of 0 or less means the ammunition is not counted. Both the stock text and the
    // advertisement button are then hidden, as there is nothing to refill.
    if (!bullet || bullet->MaxCount <= 0 || !app) {
        if (eng::Text* t = possesionBulletText.Get()) t->gameObject().SetActive(false);
        if (eng::Button* b = adButton.Get()) b->gameObject().SetActive(false);
        return;
    }
    const WeaponEntity* weapon = weaponRow(weaponId);
    const char* label = EquipRules::StockLabel(weapon ? static_cast<int>(weapon->Type) : 0, weaponId);
    if (eng::Text* t = possesionBulletText.Get())
        t->text = Format(bulletTextFormat, label, app->SaveData().GetPossessionBullet(weaponId),
                         bullet->Unit.value_or(""));
    InteractableButton();
}

void WeaponCardDataS9::InteractableButton() {
    eng::Button* b = adButton.Get();
    BulletEntity* bullet = bulletRow(weaponId);
    AppData* app = AppData::Instance();
    if (!b || !bullet || !app) return;
    // Needs a movie ready to show and room in the stock: with a MaxCount of 30 the button works at
    // 29 and is disabled at 30. The screen's Update repeats this check because readiness can
    // change while the screen is open.
    b->SetInteractable(AdManager::IsPreparedMovie() &&
                       app->SaveData().GetPossessionBullet(weaponId) < bullet->MaxCount);
}

std::string WeaponCardDataS9::AddBullet(const std::string& format, bool) {
    AppData* app = AppData::Instance();
    BulletEntity* bullet = bulletRow(weaponId);
    if (!app || !bullet) return "";
    // The message reports the number AddPossessionBullet returns, not the amount requested from
    // it. SetBulletText follows so that the card shows the new stock.
    const int added = app->SaveData().AddPossessionBullet(weaponId, adCount(weaponId));
    SetBulletText();
    return Format(format, bullet->Name.value_or(""), added, bullet->Unit.value_or(""));
}

void WeaponCardDataS9::ParentMove(eng::Transform* parent, bool isEquip) {
    // The present place must be read before SetParent changes it. The index field then swaps roles
    // on each move: a card leaving place 4 of its list stores 4, and the move back puts it at
    // place 4 again.
    const int current = transform().GetSiblingIndex();
    transform().SetParent(parent, false);
    transform().SetLocalScale({1, 1, 1});
    transform().SetSiblingIndex(index);
    index = current;
    SetIsEquip(isEquip);
}

// ---- the screen ----

EquipController::EquipController() {
    // The movie can close after this screen is gone, so the callback holds a handle and does
    // nothing once it is empty. The action is built once here because RemoveDelegate must later be
    // given the same one that SetDelegate received.
    eng::Handle<EquipController> self(this);
    closeMovieAction = AdAction<>([self] {
        if (EquipController* c = self.Get()) c->onCloseMovie();
    });
}

void EquipController::Fields(eng::Schema<EquipController>& s) {
    s("weaponCardTemplate", &EquipController::weaponCardTemplate);
    s("dialogPanel", &EquipController::dialogPanel);
    s("selectEquipDialog", &EquipController::selectEquipDialog);
    s("weaponParent", &EquipController::weaponParent);
    s("portionParent", &EquipController::portionParent);
    s("weaponCardParentRect", &EquipController::weaponCardParentRect);
    s("portionCardParentRect", &EquipController::portionCardParentRect);
    s("weaponMenu", &EquipController::weaponMenu);
    s("holdImage", &EquipController::holdImage);
    s("equipFrameList", &EquipController::equipFrameList);
    s("equipImageList", &EquipController::equipImageList);
    s("equipBulletList", &EquipController::equipBulletList);
    s("removeEquipButton", &EquipController::removeEquipButton);
    s("tutorialPanelButton", &EquipController::tutorialPanelButton);
    s("specialAutoImage", &EquipController::specialAutoImage);
    s("selectedAutoImage", &EquipController::selectedAutoImage);
    s("autoButton", &EquipController::autoButton);
    s("changeEquipMenuParent", &EquipController::changeEquipMenuParent);
    s("confirmAdPanel", &EquipController::confirmAdPanel);
    s("confirmAdText", &EquipController::confirmAdText);
    s("confirmAdTextFormat", &EquipController::confirmAdTextFormat);
    s("getBulletPanel", &EquipController::getBulletPanel);
    s("getBulletText", &EquipController::getBulletText);
    s("getBulletFormat", &EquipController::getBulletFormat);
    s("possesionBulletScroll", &EquipController::possesionBulletScroll);
    s("equipSelectWeaponParent", &EquipController::equipSelectWeaponParent);
    s("changeWeaponImage", &EquipController::changeWeaponImage);
    s("changePortionImage", &EquipController::changePortionImage);
    s.Method("OnClick_SelectButton", &EquipController::OnClick_SelectButton);
    s.Method("OnClick_DecisionRemoveButton", &EquipController::OnClick_DecisionRemoveButton);
    s.Method("OnClick_CloseDialogButton", &EquipController::OnClick_CloseDialogButton);
    s.Method("OnClick_ChangeAutoButton", &EquipController::OnClick_ChangeAutoButton);
    s.Method("OnValueChanged_ShowWeaponToggle", &EquipController::OnValueChanged_ShowWeaponToggle);
    s.Method("onClick_AdButton", &EquipController::onClick_AdButton);
    s.Method("OnClick_ShowAdButton", &EquipController::OnClick_ShowAdButton);
    s.Method("OnClick_CanselAdButton", &EquipController::OnClick_CanselAdButton);
    s.Method("OnClick_CloseGetBulletPanel", &EquipController::OnClick_CloseGetBulletPanel);
    s.Method("OnClick_TutorialPanelButton", &EquipController::OnClick_TutorialPanelButton);
    s.Method("OnClick_MenuButton", &EquipController::OnClick_MenuButton);
}

// Level 1 adds no suffix: level 1 gives the bare name, level 3 gives the name followed by " Lv3".
std::string EquipController::GetName(int weaponId, int lv) {
    const WeaponEntity* weapon = weaponRow(weaponId);
    std::string name = weapon ? weapon->Name.value_or("") : "";
    if (lv >= 2) name += " Lv" + std::to_string(lv);
    return name;
}

void EquipController::Start() {
    if (!StartCheck()) return;
    AppData* app = AppData::Instance();
    if (!app) return;
    spriteList.clear();
    // Must precede the automatic-attack update below, which returns early while equipWeapon has
    // not reached the special slot.
    setEquip();
    if (app->SaveData().CheckTutorial(ConstValue::Tutorial::Equip)) {
        // The banner and the header stay hidden until OnClick_TutorialPanelButton brings them
        // back. The panel's button is locked here and released by the coroutine after one second,
        // so the panel cannot be dismissed at once.
        AdManager::HideBanner(AdManager::BannerPosition::Bottom);
        if (eng::Button* b = tutorialPanelButton.Get()) {
            b->gameObject().SetActive(true);
            b->SetInteractable(false);
        }
        if (CommonHeader* header = CommonHeader::Instance()) header->gameObject().SetActive(false);
        StartCoroutine(enableTutorialButton());
    }
    if (app->SaveData().ControllerPosition() == 1) mirrorLayout();
    setActive(portionParent.Get(), false);
    // Passing false asks for no switch; it just brings the stored preference and the icons into
    // line with the slots loaded above.
    OnClick_ChangeAutoButton(false);
    StartCoroutine(createWeaponCard());
    MySceneController::CloseScene(ConstValue::SceneId::NowLoading);
}

eng::Routine EquipController::enableTutorialButton() {
    co_await eng::Wait::Seconds(1);
    if (eng::Button* b = tutorialPanelButton.Get()) b->SetInteractable(true);
}

// Turns the layout round for the other hand by negating the menu's x position and scaling it by
// -1. Inside the flipped menu a second -1 cancels the first, which keeps texts and icons set that
// way readable.
void EquipController::mirrorLayout() {
    if (eng::RectTransform* menu = changeEquipMenuParent.Get()) {
        menu->anchoredPosition.x = -menu->anchoredPosition.x;
        menu->SetLocalScale({-1, 1, 1});
    }
    for (auto& t : equipBulletList)
        if (eng::Text* text = t.Get()) text->transform().SetLocalScale({-1, 1, 1});
    if (eng::Image* i = selectedAutoImage.Get()) i->transform().SetLocalScale({-1, 1, 1});
    if (eng::Image* i = specialAutoImage.Get()) i->transform().SetLocalScale({-1, 1, 1});
    for (eng::GameObject* g : eng::GameObject::FindGameObjectsWithTag("Button"))
        if (auto* q = g->GetComponent<QuarterCircleButton>()) {
            // Both angles are read before either is written, since each new limit comes from the
            // opposite old one. A button covering 30 to 90 degrees becomes 270 to 330, with the
            // minimum still below the maximum.
            const float min = q->MinAngle, max = q->MaxAngle;
            q->MinAngle = 360 - max;
            q->MaxAngle = 360 - min;
        }
    for (eng::GameObject* g : eng::GameObject::FindGameObjectsWithTag("EquipPatternFrame")) {
        g->transform().SetLocalScale({-1, 1, 1});
        g->transform().SetLocalEulerAngles({0, 0, -90});
    }
    if (eng::RectTransform* menu = weaponMenu.Get()) {
        // Anchors and pivot at x = 0 tie the menu to the left edge of its parent.
        menu->anchorMin.x = 0;
        menu->anchorMax.x = 0;
        menu->pivot.x = 0;
    }
    if (eng::Image* hold = holdImage.Get(); hold && hold->sprite)
        hold->sprite = eng::Resources::Load<eng::Sprite>("Sprites/Common/WeaponMenu/" + hold->sprite->name);
}

// Loads a picture once and shares it between the slots and the cards. A failed load is stored as
// null too, so it is not tried again until Start clears the cache.
std::shared_ptr<eng::Sprite> EquipController::getSprite(int weaponId) {
    auto it = spriteList.find(weaponId);
    if (it != spriteList.end()) return it->second;
    auto sprite =
        eng::Resources::Load<eng::Sprite>("Sprites/Common/Weapons/weapon_" + std::to_string(weaponId));
    spriteList[weaponId] = sprite;
    return sprite;
}

// Builds equipWeapon as one flat list: the weapon slots, then the special weapon at
// specialWeaponIndex, then the portions. The same index selects the frame, image and stock text of
// a slot, so the order of the steps below fixes which picture belongs to which slot.
void EquipController::setEquip() {
    AppData* app = AppData::Instance();
    ::SaveData& save = app->SaveData();
    equipWeapon.clear();
    // Copies of the stored pairs: a change on the screen reaches the store only through save().
    auto addSlots = [&](const std::vector<save_codec::Slot>& slots) {
        for (const auto& slot : slots) {
            // The size before the push is the index the new element will have.
            const int index = static_cast<int>(equipWeapon.size());
            equipWeapon.push_back(slot.value_or(IntPair{0, 0}));
            if (equipWeapon.back()[0] == 0) {
                if (static_cast<size_t>(index) < equipFrameList.size())
                    setActive(equipFrameList[static_cast<size_t>(index)].Get(), false);
            } else {
                setEquipWeaponCard(index, equipWeapon.back()[0]);
            }
        }
    };
    // A stored list shorter than specialWeaponIndex is padded with {0, 0}, which keeps the special
    // weapon at its fixed place.
    addSlots(save.EquipWeapon());
    while (equipWeapon.size() < specialWeaponIndex) equipWeapon.push_back({0, 0});
    const IntPair special = save.SpecialWeapon();
    equipWeapon.push_back(special);
    if (special[0] == 0) {
        if (equipFrameList.size() > specialWeaponIndex)
            setActive(equipFrameList[specialWeaponIndex].Get(), false);
    } else {
        setEquipWeaponCard(specialWeaponIndex, special[0]);
    }
    addSlots(save.EquipPortion());
}

// Draws one filled slot: frame, picture and stock. The three lists are checked separately because
// one may be shorter than the others. It relies on the id it is given and does not read
// equipWeapon, so changeEquip can call it before storing the new pair.
void EquipController::setEquipWeaponCard(int equipIndex, int weaponId) {
    const size_t i = static_cast<size_t>(equipIndex);
    if (i < equipFrameList.size()) setActive(equipFrameList[i].Get(), true);
    if (i < equipImageList.size()) showSprite(equipImageList[i].Get(), getSprite(weaponId));
    BulletEntity* bullet = bulletRow(weaponId);
    const bool counted = bullet && bullet->MaxCount > 0;
    if (i >= equipBulletList.size()) return;
    eng::Text* text = equipBulletList[i].Get();
    if (!text) return;
    if (counted) text->text = std::to_string(AppData::Instance()->SaveData().GetPossessionBullet(weaponId));
    // The main and special slots hide just the text, while the other slots hide the text's parent
    // along with it.
    eng::GameObject* holder = (equipIndex == 0 || equipIndex == specialWeaponIndex)
                                  ? &text->gameObject()
                                  : text->gameObject().parent();
    setActive(holder, counted);
}

// Creates the owned weapons' cards over several frames, one card per id and level, and files them
// in cardDict. Other methods can run while this is suspended, so they have to cope with a card
// that is not there yet.
eng::Routine EquipController::createWeaponCard() {
    cardDict.clear();
    AppData* app = AppData::Instance();
    if (!app) co_return;
    auto tmpl = eng::Resources::Load<eng::Template>(weaponCardTemplate);
    if (!tmpl) {
        eng::LogError("equipment screen: the card template '", weaponCardTemplate, "' cannot be loaded");
        co_return;
    }
    // The card callbacks reach the screen through this handle, so a press after the screen is
    // destroyed does nothing.
    eng::Handle<EquipController> self(this);
    int made = 0;
    for (const auto& [id, levels] : app->SaveData().SortPossessionWeapons()) {
        auto& byLevel = cardDict[id];
        for (const auto& [lv, count] : levels) {
            const WeaponEntity* weapon = weaponRow(id);
            eng::Transform* parent = listFor(id);
            // An owned id without a weapon row gets no card. Its cardDict entry stays empty, which
            // the loops over levels simply pass through.
            if (!weapon || !parent) continue;
            eng::GameObject* obj = tmpl->Instantiate(parent);
            obj->transform().SetLocalScale({1, 1, 1});
            auto* card = obj->GetComponent<WeaponCardDataS9>();
            if (!card) continue;
            byLevel[lv] = card;
            card->Init(
                id, lv, getSprite(id),
                [self](int weaponId) {
                    if (EquipController* c = self.Get()) c->onClick_AdButton(weaponId);
                },
                [self](int weaponId, int level) {
                    if (EquipController* c = self.Get()) c->OnClick_ChangeButton(weaponId, level);
                });
            // The first card is handled apart because 0 % MOVE_COUNT is 0 and would pause straight
            // away. With a MOVE_COUNT of 5, the waits come after cards 6, 11, 16 and so on.
            if (made == 0)
                made = 1;
            else if (made++ % MOVE_COUNT == 0)
                co_await eng::Wait::NextFrame();
        }
    }
    // Reached after the whole loop has run; the early exits for missing app data or a missing
    // template leave the flag as it was.
    cardsReady = true;
}

// Chooses the list a card belongs to, both when it is created and when it returns from the
// dialog's holder. An id without a row falls to the weapon list.
eng::Transform* EquipController::listFor(int weaponId) {
    const WeaponEntity* weapon = weaponRow(weaponId);
    eng::RectTransform* rect =
        (weapon && weapon->IsPortion()) ? portionCardParentRect.Get() : weaponCardParentRect.Get();
    return rect;
}

// Refreshes the advertisement buttons, including that of a card moved into the dialog, since
// cardDict keeps it whatever its parent is. Nothing is refreshed while IsPress is set, so the
// paths that end an offer clear it.
void EquipController::Update() {
    if (SelectableController::IsPress) return;
    for (auto& [id, levels] : cardDict)
        for (auto& [lv, card] : levels)
            if (WeaponCardDataS9* c = card.Get()) c->InteractableButton();
}

// Marks or releases the cards of one weapon across its levels. With exceptLv left empty the
// comparison is true for every level, because an int never equals an empty optional; with a value,
// that one level is left alone.
void EquipController::markCards(int weaponId, bool isEquip, std::optional<int> exceptLv) {
    auto it = cardDict.find(weaponId);
    if (it == cardDict.end()) return;
    for (auto& [lv, card] : it->second)
        if (WeaponCardDataS9* c = card.Get(); c && lv != exceptLv) c->SetIsEquip(isEquip);
}

// The card of the weapon in the open slot, which sits as the first child of the holder. Null when
// the slot is empty or its card has not been created.
WeaponCardDataS9* EquipController::selectedCard() {
    eng::Transform* holder = equipSelectWeaponParent.Get();
    if (!holder || holder->childCount() == 0) return nullptr;
    return holder->GetChild(0)->gameObject().GetComponent<WeaponCardDataS9>();
}

// Opens the selection dialog for one slot and remembers it in selectEquip, which the change and
// close handlers depend on. An index outside equipWeapon is ignored.
void EquipController::OnClick_SelectButton(int equipIndex) {
    if (equipIndex < 0 || equipIndex >= static_cast<int>(equipWeapon.size())) return;
    selectEquip = equipIndex;
    setActive(dialogPanel.Get(), true);
    setActive(selectEquipDialog.Get(), true);
    // The two conditions overlap at 5: slots 0 to 4 offer weapons, slot 5 offers both lists, and 6
    // upwards offers portions.
    if (eng::RectTransform* r = weaponCardParentRect.Get()) r->gameObject().SetActive(equipIndex < 6);
    if (eng::RectTransform* r = portionCardParentRect.Get()) r->gameObject().SetActive(equipIndex > 4);
    if (eng::ScrollRect* scroll = possesionBulletScroll.Get()) scroll->SetNormalizedPosition({0, 1});
    const IntPair slot = equipWeapon[static_cast<size_t>(equipIndex)];
    eng::Transform* holder = equipSelectWeaponParent.Get();
    // With an empty slot there is nothing to remove and no current card to show, so the holder is
    // hidden as well.
    if (slot[0] == 0) {
        if (eng::Button* b = removeEquipButton.Get()) b->SetInteractable(false);
        if (holder) holder->gameObject().SetActive(false);
        return;
    }
    if (eng::Button* b = removeEquipButton.Get()) b->SetInteractable(true);
    if (holder) holder->gameObject().SetActive(true);
    auto it = cardDict.find(slot[0]);
    if (it == cardDict.end()) return;
    // The equipped level moves into the holder and the weapon's other levels are released, so the
    // player can change level. For a slot holding {12, 2} with levels 1 to 3 owned, level 2 moves
    // and levels 1 and 3 become pressable.
    for (auto& [lv, card] : it->second) {
        WeaponCardDataS9* c = card.Get();
        if (!c) continue;
        if (lv == slot[1] && holder)
            c->ParentMove(holder, true);
        else
            c->SetIsEquip(false);
    }
}

// Puts the chosen weapon into the open slot; id 0 empties it. Without an open slot the press is
// ignored.
void EquipController::OnClick_ChangeButton(int weaponId, int lv) {
    if (!selectEquip) return;
    // The old card has to go back to its list before the slot changes. It returns unmarked, and
    // changeEquip then sets the marks for the new state.
    if (WeaponCardDataS9* c = selectedCard()) c->ParentMove(listFor(c->weaponId), false);
    selectWeaponId = weaponId;
    selectLv = lv;
    changeEquip({weaponId, lv});
    // Cleared before closing so that OnClick_CloseDialogButton does not take its cancel steps,
    // which restore the marks of an unchanged slot.
    selectEquip.reset();
    OnClick_CloseDialogButton();
}

void EquipController::OnClick_DecisionRemoveButton() { OnClick_ChangeButton(0, 0); }

// Replaces the pair in the open slot and updates frame, picture and marks to match.
void EquipController::changeEquip(IntPair weapon) {
    if (!selectEquip) return;
    const size_t slot = static_cast<size_t>(*selectEquip);
    // Unmarking has to come before marking. Going from {12, 1} to {12, 2} clears weapon 12 and
    // then marks it again; in the reverse order its cards would end up unmarked and could be
    // chosen for another slot.
    if (equipWeapon[slot][0] != 0) markCards(equipWeapon[slot][0], false);
    if (weapon[0] == 0) {
        if (slot < equipFrameList.size()) setActive(equipFrameList[slot].Get(), false);
    } else {
        markCards(weapon[0], true);
        setEquipWeaponCard(static_cast<int>(slot), weapon[0]);
    }
    equipWeapon[slot] = weapon;
    // Runs after the slot is written, because the preference is worked out from equipWeapon.
    OnClick_ChangeAutoButton(false);
}

// Serves both as cancel and as the last step of a change. selectEquip tells them apart: still set,
// the slot was left as it was and the card has to be returned.
void EquipController::OnClick_CloseDialogButton() {
    if (selectEquip) {
        const IntPair slot = equipWeapon[static_cast<size_t>(*selectEquip)];
        // Opening the dialog released the weapon's other levels, so they are marked again here.
        // The equipped level is left out because ParentMove below marks it on its way back to the
        // list.
        if (slot[0] != 0) markCards(slot[0], true, slot[1]);
    }
    selectLv.reset();
    selectWeaponId.reset();
    if (selectEquip)
        if (WeaponCardDataS9* c = selectedCard()) c->ParentMove(listFor(c->weaponId), true);
    selectEquip.reset();
    if (eng::GameObject* panel = dialogPanel.Get()) {
        // The panel's children are switched off one by one, so the next opening shows just the
        // dialog that is activated for it.
        for (auto& child : panel->children()) child->SetActive(false);
        panel->SetActive(false);
    }
}

// Works out the preference from the main and special slots. An empty slot counts as not attacking,
// and IsAttackWeapon is not asked about id 0.
void EquipController::OnClick_ChangeAutoButton(bool changeFlag) {
    AppData* app = AppData::Instance();
    if (!app || equipWeapon.size() <= specialWeaponIndex) return;
    const bool mainAttacks = equipWeapon[0][0] != 0 && IWeaponManager::IsAttackWeapon(equipWeapon[0][0]);
    const bool specialAttacks = equipWeapon[specialWeaponIndex][0] != 0 &&
                                IWeaponManager::IsAttackWeapon(equipWeapon[specialWeaponIndex][0]);
    const auto choice = EquipRules::ChooseAutoPreference(mainAttacks, specialAttacks,
                                                         app->SaveData().AutoPriorityWeapon(), changeFlag);
    // Written to the save data immediately, unlike the slots, which wait for save().
    app->SaveData().ChangeAutoPriorityWeapon(choice.preference);
    if (eng::Button* b = autoButton.Get()) b->SetInteractable(choice.interactable && choice.preference != 0);
    if (eng::Image* i = specialAutoImage.Get()) i->gameObject().SetActive(choice.preference == 1);
    if (eng::Image* i = selectedAutoImage.Get()) i->gameObject().SetActive(choice.preference == 2);
}

// Swaps the weapon and portion views. A true flag means the portions are showing; false matches
// the state Start sets up, with portionParent hidden.
void EquipController::OnValueChanged_ShowWeaponToggle() {
    showWeaponToggle = !showWeaponToggle;
    setActive(weaponParent.Get(), !showWeaponToggle);
    setActive(portionParent.Get(), showWeaponToggle);
    setActive(changePortionImage.Get(), showWeaponToggle);
    setActive(changeWeaponImage.Get(), !showWeaponToggle);
}

// Writes the slots back to the save data, both when going to the menu and when the application
// quits.
void EquipController::save() {
    AppData* app = AppData::Instance();
    // If Start returned early, equipWeapon is still empty, and going on would store that in place
    // of the player's equipment.
    if (!app || equipWeapon.size() < specialWeaponIndex + 1) return;
    ::SaveData& s = app->SaveData();
    const auto isBroken = [](int id) {
        const WeaponEntity* w = weaponRow(id);
        return w && w->IsBroken();
    };
    // Limited to the stored number of slots so that padding added by setEquip is not saved as
    // extra slots. With 3 stored slots, just the first 3 entries are taken.
    const size_t weaponCount = std::min<size_t>(s.EquipWeapon().size(), specialWeaponIndex);
    std::vector<IntPair> slots(equipWeapon.begin(), equipWeapon.begin() + static_cast<long>(weaponCount));
    const auto list = EquipRules::BuildWeaponList(slots, s.EquipWeapon(), isBroken);
    // BuildWeaponList may have moved a weapon into the empty main slot. Copying the slots back
    // lets the preference update further down see that weapon as the main one.
    std::copy(slots.begin(), slots.end(), equipWeapon.begin());
    if (list.changed) s.SetEquipWeapon(list.list);
    const IntPair special = equipWeapon[specialWeaponIndex];
    if (special != s.SpecialWeapon()) s.SetSpecialWeapon(special);
    // Everything after the special slot is a portion. An empty pair becomes an absent entry, so
    // the positions of the remaining portions are kept.
    std::vector<save_codec::Slot> portions;
    for (size_t i = specialWeaponIndex + 1; i < equipWeapon.size(); ++i)
        portions.push_back(equipWeapon[i][0] == 0 ? save_codec::Slot{} : save_codec::Slot{equipWeapon[i]});
    s.SetEquipPortion(portions);
    OnClick_ChangeAutoButton(false);
    // The alert needs both conditions, so leaving with an unchanged weapon list does not raise it
    // again.
    if (list.changed && list.breakable) s.SetIsBrokenAlert(true);
    eng::Prefs::Instance().Save();
    saved = true;
}

void EquipController::OnClick_MenuButton() {
    save();
    MySceneController::ChangeScene(ConstValue::SceneId::Menu);
}

void EquipController::OnApplicationQuit() { save(); }

// Remembers the weapon and opens the confirmation; nothing is granted yet. addBullet reads
// addBulletId once the movie has closed.
void EquipController::onClick_AdButton(int weaponId) {
    addBulletId = weaponId;
    BulletEntity* bullet = bulletRow(weaponId);
    if (eng::Text* t = confirmAdText.Get())
        t->text = Format(confirmAdTextFormat, adCount(weaponId), bullet ? bullet->Unit.value_or("") : "");
    setActive(confirmAdPanel.Get(), true);
}

void EquipController::OnClick_CanselAdButton() {
    setActive(confirmAdPanel.Get(), false);
    // Lets Update refresh the advertisement buttons again.
    SelectableController::IsPress = false;
}

void EquipController::OnClick_ShowAdButton() {
    // One close handler however often the offer is accepted: a show that failed leaves it subscribed, and a
    // second one would grant the ammunition twice at the next close.
    AdManager::RemoveDelegate(MovieCallBack::onClose, closeMovieAction);
    // Subscribed before the movie is shown, so that its close event cannot arrive without a
    // listener.
    AdManager::SetDelegate(MovieCallBack::onClose, closeMovieAction);
    AdManager::ShowMovie();
}

// Unsubscribes before granting, so one subscription leads to one grant.
void EquipController::onCloseMovie() {
    AdManager::RemoveDelegate(MovieCallBack::onClose, closeMovieAction);
    setActive(confirmAdPanel.Get(), false);
    addBullet(true);
}

// Grants the ammunition and refreshes what shows it. Stock is kept per weapon id, not per level,
// so the first card makes the grant and the others redraw their text. Granting on each card would
// give a weapon owned at three levels three times the amount.
void EquipController::addBullet(bool adFlag) {
    setActive(getBulletPanel.Get(), true);
    auto it = cardDict.find(addBulletId);
    bool first = true;
    if (it != cardDict.end())
        for (auto& [lv, card] : it->second) {
            WeaponCardDataS9* c = card.Get();
            if (!c) continue;
            if (first) {
                if (eng::Text* t = getBulletText.Get()) t->text = c->AddBullet(getBulletFormat, adFlag);
                first = false;
            } else {
                c->SetBulletText();
            }
        }
    // Done after the grant, because setEquipWeaponCard reads the stock from the save data.
    for (size_t i = 0; i < equipWeapon.size(); ++i)
        if (equipWeapon[i][0] == addBulletId) setEquipWeaponCard(static_cast<int>(i), addBulletId);
    SelectableController::IsPress = false;
}

void EquipController::OnClick_CloseGetBulletPanel() { setActive(getBulletPanel.Get(), false); }

// Undoes what Start hid for the tutorial: the banner and the header come back and the panel goes.
void EquipController::OnClick_TutorialPanelButton() {
    AdManager::ShowBanner(AdManager::BannerPosition::Bottom);
    if (eng::Button* b = tutorialPanelButton.Get()) b->gameObject().SetActive(false);
    if (CommonHeader* header = CommonHeader::Instance()) header->gameObject().SetActive(true);
}
