#include "tests/playthrough/PlayWalk.h"

#include <cstdlib>

#include "core/MySceneController.h"
#include "engine/ui/Toggle.h"
#include "play/ConfirmSelectPlayerPanel.h"
#include "play/DisplayPlayerData.h"
#include "play/GameController.h"
#include "play/SelectPlayerDialog.h"
#include "play/StageStartSequence.h"
#include "screens/AreaPanel.h"
#include "screens/StageController2.h"
#include "screens/StageInfoPanel.h"
#include "screens/TitleController.h"
#include "tests/play/StickQuestion.h"
#include "tests/playthrough/ScreenPoint.h"
#include "tests/screens/ScreenTestSupport.h"

namespace playthrough {

uint64_t Seed() {
    const char* v = std::getenv("ZOMBIE_PLAYTHROUGH_SEED");
    return v && *v ? std::strtoull(v, nullptr, 10) : 26;
}
namespace {

/// Frames between two taps on the screens (a player looks before tapping again).
constexpr long long kTapGap = 12;
/// A new screen is looked at this long before the first tap.
constexpr long long kLookFrames = 15;
/// The result is let run on its own: a tap comes only when its step has stood this long (the count-up, the
/// stars and the experience shown whole, the level-up and bonus windows read).
constexpr long long kResultLookFrames = 45;

}  // namespace

GameController* PlayWalk::Play() { return eng::GameObject::FindObjectOfType<GameController>(); }

void PlayWalk::Frame() {
    const std::string scene = ActiveSceneName();
    if (scene != scene_) {
        scene_ = scene;
        sceneSince_ = frames_;
        hand_.ForgetTaps();
        play_.Reset();
    }
    answer();
    hand_.BeforeFrame();
    harness_.Frames(1);
    ++frames_;
}

void PlayWalk::tap(const eng::GameObject& object) {
    hand_.Tap(CentreOf(object));
    lastTap_ = frames_;
}

bool PlayWalk::tapButton(const std::string& method, std::optional<int> arg) {
    eng::Button* button = ButtonCalling(method, arg);
    if (!button) return false;
    tap(button->gameObject());
    return true;
}

void PlayWalk::answer() {
    if (MySceneController::IsLoadScene(ConstValue::SceneId::NowLoading)) return;
    if (scene_ == "Game" && !play_) play_ = eng::Handle<GameController>(Play());
    if (GameController* gc = play_.Get(); gc && scene_ == "Game") {
        answerGameScene(*gc);  // the stage runs at the pace of play
        return;
    }
    if (hand_.Tapping() || frames_ - lastTap_ < kTapGap || frames_ - sceneSince_ < kLookFrames) return;
    if (scene_ == "Title") {
        answerTitle();
    } else if (scene_ == "Menu") {
        tapButton("OnClick_StageButton");
    } else if (scene_ == "Stage") {
        answerStageSelection();
    } else if (scene_ == "Story") {
        tapButton("OnClick_SkipButton");  // the story told before or after a stage
    }
}

void PlayWalk::answerTitle() {
    auto* title = eng::GameObject::FindObjectOfType<TitleController>();
    if (!title) return;
    if (Shown(title->termsPanel)) {
        eng::Toggle* agree = title->termsToggle.Get();
        if (agree && !agree->isOn())
            tap(agree->gameObject());
        else if (title->agreeButton)
            tap(title->agreeButton->gameObject());
        return;
    }
    hand_.Tap({375, 667});  // the title moves on with a tap anywhere
    lastTap_ = frames_;
}

void PlayWalk::answerStageSelection() {
    auto* selection = eng::GameObject::FindObjectOfType<StageController2>();
    if (!selection) return;
    if (Shown(selection->stageInfoPanel)) {
        tapButton("OnClick_GotoStageButton");
        return;
    }
    const auto& panels = selection->areaPanelArray;
    const size_t index = static_cast<size_t>(area_ - 1);
    if (index < panels.size() && Shown(panels[index])) {
        tapButton("OnClick_StageButton", stage_);
        return;
    }
    tapButton("OnClick_AreaButton", area_ - 1);
}

void PlayWalk::answerGameScene(GameController& gc) {
    const bool idle =
        !hand_.Tapping() && frames_ - lastTap_ >= kTapGap && frames_ - sceneSince_ >= kLookFrames;
    if (gc.startFlag) {
        const auto status = gc.NowGameStatus();
        if (status == ConstValue::GameStatus::GameClear) {
            hand_.Lift();  // the stick's finger comes off: the result takes one finger at a time
            const int step = static_cast<int>(gc.clearProcessState);
            if (step != resultStep_) {
                resultStep_ = step;
                resultStepSince_ = frames_;
            }
            if (!idle || frames_ - resultStepSince_ < kResultLookFrames) return;
            if (!tapButton("OnClick_CloseLvUpWindowButton") &&
                !tapButton("OnClick_CloseGetBonusWindowButton"))
                tapButton("OnClick_NextButton");
            return;
        }
        player_.Step(gc);
        return;
    }
    // Before play: the character, the one-time question, the tutorial image.
    hand_.Lift();
    if (!idle) return;
    if (play_test::StickQuestion()) {
        hand_.Tap(play_test::kStickQuestionClose);
        lastTap_ = frames_;
        return;
    }
    auto* sequence = eng::GameObject::FindObjectOfType<StageStartSequence>();
    if (!sequence) return;
    if (Shown(sequence->tutorialPanelButton)) {
        tap(sequence->tutorialPanelButton->gameObject());
        return;
    }
    if (ConfirmSelectPlayerPanel* confirm = sequence->confirmSelectPlayerPanel.Get(); Shown(confirm)) {
        if (Offered(confirm->decisionButton.Get())) tap(confirm->decisionButton->gameObject());
        return;
    }
    if (SelectPlayerDialog* dialog = sequence->selectPlayerDialog.Get(); Shown(dialog)) {
        for (auto& character : dialog->displayPlayerDataArray)
            if (character && Offered(character->selectButton.Get())) {
                tap(character->selectButton->gameObject());
                return;
            }
    }
}

}  // namespace playthrough
