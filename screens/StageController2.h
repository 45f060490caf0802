#pragma once
// The stage selection (scene Stage): one button per opened area, the area panels and the stage panel, and
// now and then the bonus stage's button. Keeps the menu header and shows the experience gauge, which
// animates only when the player comes from a stage.
#include <vector>

#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "screens/CommonController.h"

class AreaPanel;
class ExpGuage;
class StageInfoPanel;

class StageController2 : public CommonController {
public:
    eng::Handle<ExpGuage> _ExpGuage;
    /// Entry i belongs to area i + 1.
    std::vector<eng::Handle<eng::GameObject>> areaButtonArray;
    std::vector<eng::Handle<AreaPanel>> areaPanelArray;
    eng::Handle<StageInfoPanel> stageInfoPanel;
    /// Entries 0 .. A - 2 are switched on (A: the furthest opened area).
    std::vector<eng::Handle<eng::Image>> shadowArray;
    eng::Handle<eng::Button> momotaroStageButton;
    /// Hidden during the entry from the menu.
    std::vector<eng::Handle<eng::GameObject>> waitHideObjs;
    bool MustShowMomotaroStage = false;

    void OnClick_AreaButton(int index);
    void OnClick_StageButton(int stageId);
    void OnClick_MomotaroButton();
    void OnClick_MenuButton();

    static void Fields(eng::Schema<StageController2>& s);

    void Start() override;

private:
    eng::Routine entryTransition();
};
