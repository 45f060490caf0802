#pragma once
// The equipment screen (scene Equip): five weapon slots (slot 0 the main weapon), the special-weapon slot
// and four potion slots, filled in a slot dialog from cards of every owned weapon level; the automatic-attack
// preference; ammunition for a rewarded video; the layout mirrored for the stick on the other side; a
// one-time tutorial panel. The slots are stored when the player leaves for the menu or the app quits.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SaveCodec.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "screens/CommonController.h"
#include "services/AdAction.h"

class WeaponCardDataS9;

class EquipController : public CommonController {
public:
    using IntPair = save_codec::IntPair;
    static constexpr int specialWeaponIndex = 5;
    static constexpr int MOVE_COUNT = 10;

    std::string weaponCardTemplate = "Templates/Equip/WeaponCard";
    eng::Handle<eng::GameObject> dialogPanel, selectEquipDialog;
    eng::Handle<eng::GameObject> weaponParent, portionParent;
    eng::Handle<eng::RectTransform> weaponCardParentRect, portionCardParentRect;
    eng::Handle<eng::RectTransform> weaponMenu;
    eng::Handle<eng::Image> holdImage;
    std::vector<eng::Handle<eng::GameObject>> equipFrameList;
    std::vector<eng::Handle<eng::Image>> equipImageList;
    std::vector<eng::Handle<eng::Text>> equipBulletList;
    eng::Handle<eng::Button> removeEquipButton;
    eng::Handle<eng::Button> tutorialPanelButton;
    eng::Handle<eng::Image> specialAutoImage, selectedAutoImage;
    eng::Handle<eng::Button> autoButton;
    eng::Handle<eng::RectTransform> changeEquipMenuParent;
    eng::Handle<eng::GameObject> confirmAdPanel;
    eng::Handle<eng::Text> confirmAdText;
    std::string confirmAdTextFormat = "動画を見て{0}{1}もらいますか？";
    eng::Handle<eng::GameObject> getBulletPanel;
    eng::Handle<eng::Text> getBulletText;
    std::string getBulletFormat = "{0}を{1}{2}もらいました！";
    eng::Handle<eng::ScrollRect> possesionBulletScroll;
    eng::Handle<eng::Transform> equipSelectWeaponParent;
    eng::Handle<eng::GameObject> changeWeaponImage, changePortionImage;

    void OnClick_SelectButton(int equipIndex);
    void OnClick_ChangeButton(int weaponId, int lv);
    void OnClick_DecisionRemoveButton();
    void OnClick_CloseDialogButton();
    void OnClick_ChangeAutoButton(bool changeFlag);
    void OnValueChanged_ShowWeaponToggle();
    void onClick_AdButton(int weaponId);
    void OnClick_ShowAdButton();
    void OnClick_CanselAdButton();
    void OnClick_CloseGetBulletPanel();
    void OnClick_TutorialPanelButton();
    void OnClick_MenuButton();

    /// The weapon's name, with " Lv" and the level from level 2 on.
    static std::string GetName(int weaponId, int lv);

    /// The ten slots (weapon id, level); {0, 0} is empty.
    const std::vector<IntPair>& Slots() const { return equipWeapon; }
    /// The cards made so far: weapon id -> level -> card.
    const std::map<int, std::map<int, eng::Handle<WeaponCardDataS9>>>& Cards() const { return cardDict; }
    bool CardsReady() const { return cardsReady; }

    static void Fields(eng::Schema<EquipController>& s);

    EquipController();
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    void setEquip();
    void setEquipWeaponCard(int equipIndex, int weaponId);
    void changeEquip(IntPair weapon);
    void save();
    std::shared_ptr<eng::Sprite> getSprite(int weaponId);
    void addBullet(bool adFlag);
    void onCloseMovie();
    void markCards(int weaponId, bool isEquip, std::optional<int> exceptLv = std::nullopt);
    WeaponCardDataS9* selectedCard();
    eng::Transform* listFor(int weaponId);
    void mirrorLayout();
    eng::Routine createWeaponCard();
    eng::Routine enableTutorialButton();

    std::vector<IntPair> equipWeapon;
    std::map<int, std::shared_ptr<eng::Sprite>> spriteList;
    std::map<int, std::map<int, eng::Handle<WeaponCardDataS9>>> cardDict;
    std::optional<int> selectEquip, selectWeaponId, selectLv;
    int addBulletId = 0;
    bool showWeaponToggle = false;
    bool cardsReady = false;
    bool saved = false;
    AdAction<> closeMovieAction;
};
