#pragma once
// The options screen (scene Option): music and effect switches and volumes, the story text speed with a
// live sample, the stick position, the always-show-tutorials, always-show-stories and stick-mode switches,
// the circling rank (from the second cycle on, with the dialog to lower it) and the legal notice.
// Settings are stored as they change; the store is written to disk when the player leaves.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "engine/anim/Animator.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"  // before Toggle.h: its field list needs the group complete
#include "screens/CommonController.h"

class DownCirclingRankController;
class TextController;

class OptionController : public CommonController {
public:
    eng::Handle<eng::Scrollbar> BgmBar, SeBar, TextSpeedBar;
    eng::Handle<eng::Image> bgmBarBg, seBarBg, textSpeedBarBg;
    eng::Handle<eng::Image> BgmToggleImage, SeToggleImage;
    std::shared_ptr<eng::Sprite> SoundSpriteTrue, SoundSpriteFalse;
    /// Entry i stands for stick position i.
    std::vector<eng::Handle<eng::Toggle>> ButtonPositonToggleList;
    /// Each has its label text as its first child.
    eng::Handle<eng::Toggle> tutorialToggle, storyToggle, puniConToggle;
    eng::Handle<DownCirclingRankController> downCirclingRankController;
    /// Its parent is the rank badge.
    eng::Handle<eng::Text> optionCirclingRankText;
    /// Empty: the "legalNoticeUrl" of Settings/Links.
    std::string specifiedCommercialTransactionsUrl;
    eng::Handle<eng::Text> SampleText;
    /// States "Start" and "End"; "End" closes the window to scale zero.
    eng::Handle<eng::Animator> displayTextAnime;
    std::vector<std::string> textArray;

    void OnClick_MenuButton();
    void OnClick_BgmToggle();
    void OnClick_SeToggle();
    void OnClick_ButtonPositionToggle(int value);
    void DragAndDrop_ChangeBgmBar();
    void DragAndDrop_ChangeSeBar();
    void DragAndDrop_ChangeStoryTextSpeedBar();
    void OnClick_MustTutorialToggle(bool value);
    void OnClick_MustStoryToggle(bool value);
    void OnClick_PuniConToggle(bool value);
    void OnClick_OpenSpecifiedCommercialTransactions();
    void OpenDownCirclingRankController();

    static void Fields(eng::Schema<OptionController>& s);

    OptionController();
    ~OptionController() override;
    void Start() override;
    void Update() override;

private:
    void startSample();
    void showRank();
    static void setLabel(eng::Toggle* toggle, const char* label);
    bool bgmFlag = true;
    bool seFlag = true;
    bool started = false;
    std::unique_ptr<TextController> textController;
    std::optional<Timer> displayTextTimer;
};
