#pragma once
// The information panel of the result screen. It carries two windows: the bonus window, listing what the
// clear earned (its text and up to two item slots, filled by AppData::GameClear), and the level-up window,
// the level and stamina before and after a level-up with one card per owned character. The clear sequence
// opens and closes the windows through the panel's animator (states "LvUpText", "CloseLvUp",
// "GetBonusText", "CloseGetBonus"); after the level-up window closes, the clear sequence brings the bonus
// window up on its own timer, since the bonus window's close button is the only way on.
#include <string>
#include <vector>

#include "core/IClearBonusPanel.h"
#include "engine/anim/Animator.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class InfoPanel : public eng::Component, public IClearBonusPanel {
public:
    /// Level before (0) and after (1).
    std::vector<eng::Handle<eng::Text>> Lv;
    /// The level's stamina before (0) and after (1).
    std::vector<eng::Handle<eng::Text>> Stamina;
    /// The template of one character card (LvUpPlayerObj), by resource path.
    std::string LvUpPlayerInfoTemplate;
    /// Rows of character cards under a vertical layout; its first child is the row template.
    eng::Handle<eng::RectTransform> PlayerParentParent;
    eng::Handle<eng::Text> GetBonusText;
    eng::Handle<eng::Animator> Anime;
    std::vector<eng::Handle<eng::GameObject>> getWeaponParents;
    std::vector<eng::Handle<eng::Image>> getWeaponImages;
    /// Each inside its own holder (shown with a count above 0).
    std::vector<eng::Handle<eng::Text>> getWeaponCounts;

    bool LvUpFlag() const { return lvUpFlag; }
    void SetLvUpFlag(bool value) { lvUpFlag = value; }
    int BeforeLv() const { return beforeLv; }
    void SetBeforeLv(int value) { beforeLv = value; }

    /// Fills the level-up window (levels, stamina, two character cards per row); sets LvUpFlag.
    void LvUpInit();
    /// Shows the panel.
    void StartInit();
    void ShowLvUpWindow();
    void CloseLvUpWindow();
    void ShowGetBonusWindow();
    void CloseGetBonusWindow();
    /// Fills item slot index: type 2 the bullet's picture (the weapon's when the bullet has none), type 1 the
    /// weapon's; a count above 0 shows in the slot, 0 hides it.
    void SetResultImage(int type, int weaponId, int count, int index) override;
    /// The bonus list (written by the clear).
    void SetBonusText(const std::string& text) override;

    static void Fields(eng::Schema<InfoPanel>& s);

private:
    void play(const std::string& state);

    bool lvUpFlag = false;
    int beforeLv = 0;
};
