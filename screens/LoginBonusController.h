#pragma once
// The daily login-bonus dialog of the menu. SaveData grants the day's reward (once per calendar day of
// the network time) and stores it before anything is shown; the dialog then shows the four cells of the
// table with the days before stamped, stamps today's cell, announces the reward and moves the frame on.
// After the fourth day a new table is drawn and shown unstamped.
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

class AppData;
class LoginBonus;

class LoginBonusController : public eng::Component {
public:
    eng::Handle<eng::GameObject> okParent;
    std::vector<eng::Handle<LoginBonus>> loginBonusArray;
    /// States "NextLoginBonus", "SetNewLoginBonus", "Default"; its events call AlreadyAnimation and
    /// NewLoginBonusTable.
    eng::Handle<eng::Animator> loginBonusAnime;
    eng::Handle<eng::Transform> nextLoginBonusFrame;
    eng::Handle<eng::GameObject> getLoginBonusPanel;
    eng::Handle<LoginBonus> getLoginBonus;
    /// Its scene text is the format: {0} name, {1} count, {2} unit.
    eng::Handle<eng::Text> getLoginBonusText;
    eng::Handle<eng::Button> closeButton;

    /// At each menu start: grants and opens the dialog when a bonus is due (online, network time known).
    /// Online with the time's answer still on its way, the check runs again once the answer is in.
    void CheckLoginBonus();
    /// Key frame of "NextLoginBonus": stamps today's cell while the sequence runs.
    void AlreadyAnimation();
    /// Key frame of "SetNewLoginBonus": the new table, unstamped.
    void NewLoginBonusTable();
    /// The stamp's animation has ended: the announcement.
    void DisplayGetLoginBonus();
    void OnClick_CheckedLoginBonus();
    void OnClick_CloseGetLoginBonusButton();
    void OnClick_CloseButton();

    int CumulativeCell() const { return cumulativeLogin; }
    int State() const { return state; }

    static void Fields(eng::Schema<LoginBonusController>& s);
    void OnDestroy() override;

private:
    eng::Routine playAfter(float seconds);
    eng::Routine afterAnnouncement();
    void moveFrameTo(int cell);
    void checkWhenTheTimeIsIn(AppData& app);
    std::optional<int> timeListener;
    int cumulativeLogin = 0;
    int state = 0;
    std::string textFormat;
};
