#pragma once
// One character's entry in the player choice: its hit points as a gauge and two star ratings (speed and
// weapon skill). A tap opens the detail panel for that character. Base of the detail panel itself.
#include <vector>

#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "screens/Guage.h"

class ConfirmSelectPlayerPanel;

class DisplayPlayerData : public eng::Component {
public:
    eng::Handle<eng::Button> selectButton;
    eng::Handle<eng::RectTransform> hpGuageRect;
    eng::Handle<Guage> hpGuage;
    /// Three images each.
    std::vector<eng::Handle<eng::Image>> speedEvaluation;
    std::vector<eng::Handle<eng::Image>> comboEvaluation;
    /// The "full" mark at full hit points (may be absent).
    eng::Handle<eng::GameObject> fullObj;
    /// The look of a character not owned (may be absent): hidden, and the entry made tappable, by Init.
    eng::Handle<eng::GameObject> lockObj;

    /// Fills the entry for a character: the gauge from the saved hit points at today's maximum, the marks,
    /// and the tap that chooses the character and opens the panel.
    void Init(int playerId, ConfirmSelectPlayerPanel* confirmSelectPlayerPanel);
    /// The star ratings of the character's m_player row.
    void setEvaluation(int playerId);
    /// The gauge takes the chosen character's hit points now.
    void UpdateHp();
    int PlayerId() const { return playerId; }

    /// Stars of the speed factor (3 from 1.2, 2 from 0.8, else 1) and of the weapon skill (3 above 1.0,
    /// 2 from 0.8, else 1).
    static int SpeedStars(float speedMagnification);
    static int SkillStars(float weaponSkilledMagnification);

    template <class T>
    static void AddFields(eng::Schema<T>& s) {
        s("selectButton", &DisplayPlayerData::selectButton);
        s("hpGuageRect", &DisplayPlayerData::hpGuageRect);
        s("hpGuage", &DisplayPlayerData::hpGuage);
        s("speedEvaluation", &DisplayPlayerData::speedEvaluation);
        s("comboEvaluation", &DisplayPlayerData::comboEvaluation);
        s("fullObj", &DisplayPlayerData::fullObj);
        s("lockObj", &DisplayPlayerData::lockObj);
    }
    static void Fields(eng::Schema<DisplayPlayerData>& s) { AddFields(s); }

protected:
    static void showStars(std::vector<eng::Handle<eng::Image>>& images, int stars);

    int playerId = 0;

private:
    int selectListener = -1;
};
