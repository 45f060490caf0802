// The options screen and its rank dialog.
#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/ColorTagRepair.h"
#include "core/GameFormat.h"
#include "core/MySceneController.h"
#include "core/TextController.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "screens/CommonHeader.h"
#include "screens/DownCirclingRankController.h"
#include "screens/LinkOpener.h"
#include "screens/LinkSettings.h"
#include "screens/OptionController.h"
#include "screens/OptionRules.h"
#include "screens/PuniConToggle.h"

ENG_REGISTER_COMPONENT(OptionController);
ENG_REGISTER_COMPONENT(DownCirclingRankController);

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// TextController, which the header only declares.
OptionController::OptionController() = default;
OptionController::~OptionController() = default;

void OptionController::Fields(eng::Schema<OptionController>& s) {
    s("BgmBar", &OptionController::BgmBar);
    s("SeBar", &OptionController::SeBar);
    s("TextSpeedBar", &OptionController::TextSpeedBar);
    s("bgmBarBg", &OptionController::bgmBarBg);
    s("seBarBg", &OptionController::seBarBg);
    s("textSpeedBarBg", &OptionController::textSpeedBarBg);
    s("BgmToggleImage", &OptionController::BgmToggleImage);
    s("SeToggleImage", &OptionController::SeToggleImage);
    s("SoundSpriteTrue", &OptionController::SoundSpriteTrue);
    s("SoundSpriteFalse", &OptionController::SoundSpriteFalse);
    s("ButtonPositonToggleList", &OptionController::ButtonPositonToggleList);
    s("tutorialToggle", &OptionController::tutorialToggle);
    s("storyToggle", &OptionController::storyToggle);
    s("puniConToggle", &OptionController::puniConToggle);
    s("downCirclingRankController", &OptionController::downCirclingRankController);
    s("optionCirclingRankText", &OptionController::optionCirclingRankText);
    s("specifiedCommercialTransactionsUrl", &OptionController::specifiedCommercialTransactionsUrl);
    s("SampleText", &OptionController::SampleText);
    s("displayTextAnime", &OptionController::displayTextAnime);
    s("textArray", &OptionController::textArray);
    s.Method("OnClick_MenuButton", &OptionController::OnClick_MenuButton);
    s.Method("OnClick_BgmToggle", &OptionController::OnClick_BgmToggle);
    s.Method("OnClick_SeToggle", &OptionController::OnClick_SeToggle);
    s.Method("OnClick_ButtonPositionToggle", &OptionController::OnClick_ButtonPositionToggle);
    s.Method("DragAndDrop_ChangeBgmBar", &OptionController::DragAndDrop_ChangeBgmBar);
    s.Method("DragAndDrop_ChangeSeBar", &OptionController::DragAndDrop_ChangeSeBar);
    s.Method("DragAndDrop_ChangeStoryTextSpeedBar", &OptionController::DragAndDrop_ChangeStoryTextSpeedBar);
    s.Method("OnClick_MustTutorialToggle", &OptionController::OnClick_MustTutorialToggle);
    s.Method("OnClick_MustStoryToggle", &OptionController::OnClick_MustStoryToggle);
    s.Method("OnClick_PuniConToggle", &OptionController::OnClick_PuniConToggle);
    s.Method("OnClick_OpenSpecifiedCommercialTransactions",
             &OptionController::OnClick_OpenSpecifiedCommercialTransactions);
    s.Method("OpenDownCirclingRankController", &OptionController::OpenDownCirclingRankController);
}

namespace {
// Makes the image behind a bar follow the bar's value; if either is missing nothing happens.
void fill(eng::Image* image, eng::Scrollbar* bar) {
    if (image && bar) image->fillAmount = bar->value();
}
}  // namespace

void OptionController::Start() {
    // Each early return leaves started false, so Update stays idle on a screen that was not set
    // up.
    if (!StartCheck()) return;
    AppData* app = AppData::Instance();
    if (!app) return;
    ::SaveData& save = app->SaveData();
    // Local copies of the two switches; the click handlers invert these and pass the result on.
    bgmFlag = save.PlayBgmFlag();
    seFlag = save.PlaySeFlag();
    // The controls are set without running their handlers: opening the screen changes no setting.
    if (eng::Scrollbar* b = BgmBar.Get()) b->SetValueWithoutNotify(save.BgmVolume());
    if (eng::Scrollbar* b = SeBar.Get()) b->SetValueWithoutNotify(save.SeVolume());
    if (eng::Scrollbar* b = TextSpeedBar.Get())
        b->SetValueWithoutNotify(OptionRules::BarFromTextSpeed(save.TextSpeed()));
    const int position = save.ControllerPosition();
    // Each toggle is set, not just the chosen one, so the scene's initial state does not matter. A
    // stored position outside the list leaves all of them off.
    for (size_t i = 0; i < ButtonPositonToggleList.size(); ++i)
        if (eng::Toggle* t = ButtonPositonToggleList[i].Get())
            t->SetIsOnWithoutNotify(static_cast<int>(i) == position);
    const bool tutorial = save.MustTutorial(), story = save.MustStory(), puniCon = save.IsPuniCon();
    if (eng::Toggle* t = tutorialToggle.Get()) t->SetIsOnWithoutNotify(tutorial);
    if (eng::Toggle* t = storyToggle.Get()) t->SetIsOnWithoutNotify(story);
    if (eng::Toggle* t = puniConToggle.Get()) t->SetIsOnWithoutNotify(puniCon);
    setLabel(tutorialToggle.Get(), OptionRules::SwitchLabel(tutorial));
    setLabel(storyToggle.Get(), OptionRules::SwitchLabel(story));
    // The stick-mode switch takes its label from PuniConToggle, not from SwitchLabel.
    setLabel(puniConToggle.Get(), PuniConToggle::Label(puniCon));
    if (eng::Image* i = BgmToggleImage.Get()) i->sprite = bgmFlag ? SoundSpriteTrue : SoundSpriteFalse;
    if (eng::Image* i = SeToggleImage.Get()) i->sprite = seFlag ? SoundSpriteTrue : SoundSpriteFalse;
    MySceneController::CloseScene(ConstValue::SceneId::NowLoading);
    showRank();
    // The bars were set without notification, so their drag handlers have not run and the fills
    // must be brought into line by hand.
    fill(bgmBarBg.Get(), BgmBar.Get());
    fill(seBarBg.Get(), SeBar.Get());
    fill(textSpeedBarBg.Get(), TextSpeedBar.Get());
    startSample();
    // Set last: Update may touch the sample only after startSample has created its text and timer.
    started = true;
}

void OptionController::setLabel(eng::Toggle* toggle, const char* label) {
    // The emptiness check must come before front(), which is undefined on an empty list.
    if (!toggle || toggle->gameObject().children().empty()) return;
    if (auto* text = toggle->gameObject().children().front()->GetComponent<eng::Text>()) text->text = label;
}

// Used on opening and again after the rank dialog has submitted, so the text and the badge always
// come from the stored rank. At rank 1 the badge is hidden.
void OptionController::showRank() {
    AppData* app = AppData::Instance();
    eng::Text* text = optionCirclingRankText.Get();
    if (!app || !text) return;
    text->text = app->SaveData().GetCirclingRankText();
    if (eng::GameObject* badge = text->gameObject().parent())
        badge->SetActive(app->SaveData().CirclingRank() > 1);
}

// Begins the sample at its first row with a new TextController, replacing the old one. Start calls
// it once, and Update calls it each time the window has closed, which makes the sample loop.
void OptionController::startSample() {
    AppData* app = AppData::Instance();
    if (!app) return;
    std::vector<TextSentencesData> blocks{TextSentencesData(textArray, {})};
    textController =
        std::make_unique<TextController>(std::nullopt, std::nullopt, std::nullopt, false, false, true);
    textController->AddTextData(blocks.front());
    if (eng::Animator* a = displayTextAnime.Get()) {
        // Scale zero is also Update's sign for a closed window. Playing "Start" in the same step
        // tells the two apart: while that state plays, Update does not take the zero scale for an
        // end.
        a->transform().SetLocalScale({0, 0, 0});
        AnimatorUtil::Play(*a, "Start");
    }
    const std::string shown = textController->DisplayText().value_or("");
    if (eng::Text* t = SampleText.Get()) t->text = shown;
    // The length is taken from the converted text, since a UTF-8 string's size counts bytes and
    // would make a row of multi-byte characters stay too long. At speed 30 a row of 12 characters
    // stays 80 x 12 = 960 ms.
    displayTextTimer.emplace(static_cast<float>(
        OptionRules::SampleRowMs(app->SaveData().TextSpeed(), ColorTagRepair::FromUtf8(shown).size())));
}

// Drives the sample as a loop: a row stays until its timer runs out, the next row replaces it, and
// after the last one the window plays "End". When that has brought the scale to zero, startSample
// begins again. The stored speed is read for each row, so a new speed counts from the following
// row on.
void OptionController::Update() {
    if (!started) return;
    AppData* app = AppData::Instance();
    if (!app) return;
    eng::Animator* window = displayTextAnime.Get();
    // An exact comparison with zero works because startSample writes exactly zero and "End" closes
    // to it. A window still at zero because "Start" has just begun is left alone.
    if (window && window->transform().localScale().x == 0 && !AnimatorUtil::IsPlay(*window, "Start")) {
        startSample();
        return;
    }
    // No timer means the last row is done and the window is closing, so there is nothing to do
    // until the scale reaches zero.
    if (!displayTextTimer || !displayTextTimer->CheckElapd()) return;
    // Cleared before the next row is fetched: if there is none, later frames stop at the check
    // above and do not ask the controller again.
    displayTextTimer.reset();
    const std::optional<std::string> next =
        textController ? textController->OnClick_NextButton() : std::nullopt;
    // A missing row and an empty row both end the sample.
    if (!next || next->empty()) {
        if (window) AnimatorUtil::Play(*window, "End");
        return;
    }
    // Each further row replays the opening animation, with its text set in the same frame.
    if (window) AnimatorUtil::Play(*window, "Start");
    if (eng::Text* t = SampleText.Get()) t->text = *next;
    displayTextTimer.emplace(static_cast<float>(
        OptionRules::SampleRowMs(app->SaveData().TextSpeed(), ColorTagRepair::FromUtf8(*next).size())));
}

void OptionController::OnClick_MenuButton() {
    eng::Prefs::Instance().Save();
    MySceneController::ChangeScene(ConstValue::SceneId::Menu);
}

void OptionController::OnClick_BgmToggle() {
    // Inverted first, so the picture and BgmOption both get the new state.
    bgmFlag = !bgmFlag;
    if (eng::Image* i = BgmToggleImage.Get()) i->sprite = bgmFlag ? SoundSpriteTrue : SoundSpriteFalse;
    if (AppData* app = AppData::Instance()) app->BgmOption(bgmFlag);
}

void OptionController::OnClick_SeToggle() {
    seFlag = !seFlag;
    if (eng::Image* i = SeToggleImage.Get()) i->sprite = seFlag ? SoundSpriteTrue : SoundSpriteFalse;
    if (AppData* app = AppData::Instance()) app->SeOption(seFlag);
}

// The value is the toggle's index in ButtonPositonToggleList, the same numbering Start uses to
// mark the stored position.
void OptionController::OnClick_ButtonPositionToggle(int value) {
    if (AppData* app = AppData::Instance()) app->SaveData().SetControllerPosition(value);
}

void OptionController::DragAndDrop_ChangeBgmBar() {
    eng::Scrollbar* bar = BgmBar.Get();
    // The fill follows the bar even when there is no AppData to take the volume.
    fill(bgmBarBg.Get(), bar);
    if (AppData* app = AppData::Instance(); app && bar) app->ChangeBgmVolume(bar->value());
}

void OptionController::DragAndDrop_ChangeSeBar() {
    eng::Scrollbar* bar = SeBar.Get();
    fill(seBarBg.Get(), bar);
    if (AppData* app = AppData::Instance(); app && bar) app->ChangeSeVolume(bar->value());
}

// Stores the speed only when the whole number changes, then closes the sample window so that the
// text can be shown again at the new pace.
void OptionController::DragAndDrop_ChangeStoryTextSpeedBar() {
    eng::Scrollbar* bar = TextSpeedBar.Get();
    fill(textSpeedBarBg.Get(), bar);
    AppData* app = AppData::Instance();
    if (!app || !bar) return;
    const int speed = OptionRules::TextSpeedFromBar(bar->value());
    // Small movements often give the same speed: bar positions 0.704 and 0.708 both become 29.
    // Without this check each of them would write the setting and close the window again.
    if (speed == app->SaveData().TextSpeed()) return;
    app->SaveData().SetTextSpeed(speed);
    // Nothing is restarted here; Update calls startSample once the window has reached scale zero.
    if (eng::Animator* a = displayTextAnime.Get()) AnimatorUtil::Play(*a, "End");
}

void OptionController::OnClick_MustTutorialToggle(bool value) {
    setLabel(tutorialToggle.Get(), OptionRules::SwitchLabel(value));
    if (AppData* app = AppData::Instance()) app->SaveData().SetMustTutorial(value);
}

void OptionController::OnClick_MustStoryToggle(bool value) {
    setLabel(storyToggle.Get(), OptionRules::SwitchLabel(value));
    if (AppData* app = AppData::Instance()) app->SaveData().SetMustStory(value);
}

// Unlike the two switches above, this one hands the value and the label together to
// PuniConToggle::Apply. The label is the text on the toggle's first child, or null if there is
// none.
void OptionController::OnClick_PuniConToggle(bool value) {
    eng::Toggle* toggle = puniConToggle.Get();
    eng::Text* label = nullptr;
    if (toggle && !toggle->gameObject().children().empty())
        label = toggle->gameObject().children().front()->GetComponent<eng::Text>();
    PuniConToggle::Apply(value, label);
}

void OptionController::OnClick_OpenSpecifiedCommercialTransactions() {
    std::string url = specifiedCommercialTransactionsUrl.empty() ? LinkSettings::Get("legalNoticeUrl")
                                                                 : specifiedCommercialTransactionsUrl;
    LinkOpener::Open(url);
}

void OptionController::OpenDownCirclingRankController() {
    DownCirclingRankController* dialog = downCirclingRankController.Get();
    if (!dialog) return;
    // The dialog keeps the callback, which may outlive this screen, so it holds a handle that is
    // checked on use and not a bare pointer.
    eng::Handle<OptionController> self(this);
    dialog->Open([self] {
        // The common header is told of the new rank as well, so it does not go on showing the old
        // one beside this screen's badge.
        if (CommonHeader* header = CommonHeader::Instance()) header->ChangeCirclingRank();
        if (OptionController* o = self.Get()) o->showRank();
    });
}

// ---- the rank dialog ----

void DownCirclingRankController::Fields(eng::Schema<DownCirclingRankController>& s) {
    s("confirmButton", &DownCirclingRankController::confirmButton);
    s("confirmChangeCirclingRankPanel", &DownCirclingRankController::confirmChangeCirclingRankPanel);
    s("confirmFormat", &DownCirclingRankController::confirmFormat);
    s("confirmText", &DownCirclingRankController::confirmText);
    s("changeCountButtonController", &DownCirclingRankController::changeCountButtonController);
    s.Method("ConfrimButton", &DownCirclingRankController::ConfrimButton);
    s.Method("CanselButton", &DownCirclingRankController::CanselButton);
    s.Method("SubmitButton", &DownCirclingRankController::SubmitButton);
    s.Method("CloseButton", &DownCirclingRankController::CloseButton);
}

// Prepares the counter for the current rank and shows the dialog. Without a counter or AppData the
// dialog stays hidden, though the new action has already replaced the old one.
void DownCirclingRankController::Open(std::function<void()> action) {
    changeCirclingRankAction = std::move(action);
    Util::ChangeCountButtonController* counter = changeCountButtonController.Get();
    AppData* app = AppData::Instance();
    if (!counter || !app) return;
    eng::Handle<DownCirclingRankController> self(this);
    // Set before Init, so that a count reported during Init also decides whether the confirm
    // button can be used.
    counter->ChangeCountAction = [self](int count) {
        if (DownCirclingRankController* d = self.Get()) d->changeCountAction(count);
    };
    const int rank = app->SaveData().CirclingRank();
    // At rank 5 the arguments are 5, 1 and 5; changeCountAction relies on MaxCount being the
    // present rank.
    counter->Init(rank, 1, rank);
    gameObject().SetActive(true);
}

void DownCirclingRankController::changeCountAction(int count) {
    Util::ChangeCountButtonController* counter = changeCountButtonController.Get();
    // Only a real lowering can be confirmed: with a maximum of 5, a count of 4 enables the button
    // and 5 disables it. Without a counter it stays disabled.
    if (eng::Button* b = confirmButton.Get()) b->SetInteractable(counter && count < counter->MaxCount);
}

void DownCirclingRankController::ConfrimButton() {
    Util::ChangeCountButtonController* counter = changeCountButtonController.Get();
    // The text is filled from the current count before the panel appears; the rank itself does not
    // change until SubmitButton.
    if (eng::Text* t = confirmText.Get()) t->text = Format(confirmFormat, counter ? counter->Count : 0);
    if (eng::GameObject* panel = confirmChangeCirclingRankPanel.Get()) panel->SetActive(true);
}

void DownCirclingRankController::CanselButton() {
    if (eng::GameObject* panel = confirmChangeCirclingRankPanel.Get()) panel->SetActive(false);
}

// Stores the chosen rank, informs the opener and closes, in that order: the action given by
// OptionController reads the rank back from the save data, so running it earlier would redraw the
// old rank.
void DownCirclingRankController::SubmitButton() {
    Util::ChangeCountButtonController* counter = changeCountButtonController.Get();
    AppData* app = AppData::Instance();
    if (counter && app) app->SaveData().SetCirclingRank(counter->Count);
    if (changeCirclingRankAction) changeCirclingRankAction();
    CloseButton();
}

void DownCirclingRankController::CloseButton() {
    gameObject().SetActive(false);
    // The confirmation panel is closed as well, so that it is not still open when the dialog is
    // next shown.
    if (eng::GameObject* panel = confirmChangeCirclingRankPanel.Get()) panel->SetActive(false);
}
