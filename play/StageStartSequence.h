#pragma once
// The player's half of the start of a play, and the parts of the common tail that belong to the player:
// the player choice on a normal stage (or the same character again on a retry or a boss stage), the
// broken-weapon notice, the one-time stick-mode question and the stage's tutorial image.
//
// The two halves of the start meet through the play controller's setPlayerFlag and setAtherFlag: each half
// sets its own flag and, finding the other's set, runs the common tail (GameController::beginStart); the
// half that finishes first just ends. On a boss stage or a retry the player half runs inside the stage half.
//
// A scene component beside the play controller (on its object); the controller's start calls
// PlayerHalfAtStart, AskPuniConCheck and tutorialCheck. Per frame while the choice is shown it keeps the
// dialog's buttons and stamina up to date.
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class GameController;
class SelectPlayerDialog;
class ConfirmSelectPlayerPanel;
class Player;

class StageStartSequence : public eng::Component {
public:
    eng::Handle<SelectPlayerDialog> selectPlayerDialog;
    eng::Handle<ConfirmSelectPlayerPanel> confirmSelectPlayerPanel;
    eng::Handle<eng::GameObject> brokenAlertPanel;
    eng::Handle<eng::Button> tutorialPanelButton;

    /// Seconds the tutorial image stays before it can be closed.
    static constexpr float TUTORIAL_MIN_DISPLAY_TIME = 1.0f;
    /// m_weapon script type of a broken weapon.
    static constexpr int BROKEN_WEAPON_SCRIPT = 8;

    /// The sequence of a play (on the controller's object, else the scene's one), or nullptr.
    static StageStartSequence* Of(const GameController& gameController);

    /// The stage half's step for the player: on a normal stage that is not a retry the choice opens (and
    /// the broken-weapon notice); otherwise the same character plays again at once.
    eng::Routine PlayerHalfAtStart();
    /// The player half: the chosen character bound to the play, then the common tail if the stage half is
    /// done. Runs once: a second start finds the choice gone and ends.
    eng::Routine setPlayer();
    /// The choice is confirmed: with stamina the player half starts, without it the before-play
    /// zero-stamina panel opens.
    void OnClick_DecisionPlayerButton();
    void OnClick_CloseBrokenAlertButton();
    /// Places the character's shadow for its floor (the tail, after the floor is set).
    void PlaceOnFloor();
    /// The one-time stick-mode question: true when it opened (its close continues the start).
    bool AskPuniConCheck();
    /// The stage's tutorial image, when one is due: shown, closable after a second, waited for.
    eng::Routine tutorialCheck();
    void OnClick_TutorialPanelButton();

    /// The boss name text at the stage's set-up: on a boss stage the area's boss (areas 1 to 7; another
    /// area leaves the text as it is), on area 4 stage 1 the truck, on every other stage disabled.
    static void SetBossName(eng::Text* text, int areaId, int stageId);

    /// The character the player half binds: the chosen one, else the first owned (logged).
    static Player* ChosenPlayer();

    static void Fields(eng::Schema<StageStartSequence>& s);

    void Start() override;
    void Update() override;

private:
    GameController* controller() const;
    void showBrokenAlert();

    eng::Handle<GameController> gameController;
    bool playerHalfStarted = false;
    bool tutorialClosed = false;
    float lastStamina = -1;
};
