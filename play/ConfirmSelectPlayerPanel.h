#pragma once
// The detail panel of the player choice: the chosen character's hit points and the level's stamina as
// gauges of 300-point lines, its ratings and picture, the list of healing potions that can be drunk before
// play, and the confirm button that starts the stage with this character (the start sequence listens to it).
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "play/DisplayPlayerData.h"
#include "play/DisplayPortion.h"
#include "screens/MultiLineGuage.h"

class SelectPlayerDialog;

class ConfirmSelectPlayerPanel : public DisplayPlayerData {
public:
    /// Points drawn by one gauge line.
    static constexpr int LINE_VALUE = 300;

    eng::Handle<eng::Text> hpText;
    eng::Handle<eng::Toggle> showPortionToggle;
    eng::Handle<eng::Button> usePortionButton;
    eng::Handle<eng::Animator> displayPortionDialogAnime;
    eng::Handle<eng::Image> displayPortionPanelBg;
    /// Template of one potion row, and where rows are made.
    std::string displayPortionTemplate = "Templates/Game/DisplayPortion";
    eng::Handle<eng::Transform> displayPortionParent;
    /// The toggle's label when off (0) and on (1).
    std::vector<std::string> showPortionToggleTextArray{"回復薬を使う", "閉じる"};
    eng::Handle<eng::ScrollRect> displayPortionScrollRect;
    std::vector<eng::Handle<DisplayPortion>> displayPortionList;
    /// The big pictures, one per character id (index id - 1).
    std::vector<eng::Handle<eng::GameObject>> charaImageArray;
    eng::Handle<eng::Image> charaImageBackGround;
    eng::Handle<eng::Text> showPortionToggleText;
    eng::Handle<eng::Text> staminaText;
    eng::Handle<MultiLineGuage> staminaGuage;
    eng::Handle<MultiLineGuage> hpGuageMulti;
    eng::Handle<eng::Button> showMovieButton;
    /// Template of one gauge line.
    std::string singleLineGuageTemplate = "Templates/Game/SingleLineGuage";
    eng::Handle<eng::HorizontalLayoutGroup> staminaLayout;
    eng::Handle<eng::HorizontalLayoutGroup> hpLayout;
    eng::Handle<SelectPlayerDialog> beforeDialog;
    /// Starts the stage with the character (OnClick_DecisionPlayerButton of the start sequence).
    eng::Handle<eng::Button> decisionButton;

    /// Opens the panel for AppData.SelectPlayerId (nothing while it is shown).
    void Show(DisplayPlayerData* displayData);
    /// Per frame while shown: the video button needs a prepared video and stamina below full.
    void UpdateInteractable();
    void UpdateStamina();
    void OnValueChanged_ShowPortionToggle();
    void OnClick_UsePortionButton();
    void OnClick_CloseButton();
    void Destroy();

    bool IsShown() const { return gameObject().activeInHierarchy(); }
    /// The row the list's scroll position selects, or -1 with no rows.
    int SelectedPortionIndex() const;
    /// The width of each of the lines that draw total points (the last takes the remainder).
    static std::vector<float> LineWidths(int total);

    static void Fields(eng::Schema<ConfirmSelectPlayerPanel>& s);

protected:
    void Update() override;

private:
    bool holdsPortion() const;
    void refreshPortionToggle();
    void buildLines(eng::HorizontalLayoutGroup* layout, MultiLineGuage* gauge, int total, float value);
    void destroyRows();
    void setHpText();
    void showFullMark();

    bool firstFrameShown = false;
    bool openFrame = false;
    std::string movieFormat;
};
