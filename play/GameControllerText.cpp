// The text window of play: blocks of rows queued in textController, one row shown at a time, whole; a row
// advances by itself after (text speed + 50) ms per character or at once on a tap of the open window.
#include <cmath>

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "engine/render/Sprite.h"
#include "play/GameController.h"
#include "player/Player.h"

namespace {
// Counts UTF-8 characters rather than bytes: a continuation byte has 10 as its top two bits and is
// skipped, so "処理中", nine bytes long, counts as 3. Counting bytes would keep Japanese rows on
// screen three times as long.
long long characterCount(const std::string& s) {
    long long n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

// A window whose scale lies between 0 and 1 is neither open nor closed, so callers must not treat
// one test as the negation of the other.
bool GameController::IsTextWindowOpen() const {
    auto* anime = displayTextAnime.Get();
    return anime && anime->transform().localScale() == eng::Vec3(1, 1, 1);
}

// A missing animator counts as closed. Only x and y are compared; z plays no part.
bool GameController::IsTextWindowClosed() const {
    auto* anime = displayTextAnime.Get();
    if (!anime) return true;
    eng::Vec3 s = anime->transform().localScale();
    return s.x == 0 && s.y == 0;
}

void GameController::DisplayTextWindow(const std::vector<std::string>& displayText,
                                       std::function<void()> textWindowCloseAction, bool shouldInserted) {
    DisplayTextWindow(TextSentencesData(displayText, {}, std::move(textWindowCloseAction)), shouldInserted);
}

// While a row is on display the new block only waits its turn, and checkDisplayText or advanceText
// reaches it later. With blocks A, B, C queued, an inserted D goes to index 1, behind the running
// A; with only A queued, appending gives the same place.
void GameController::DisplayTextWindow(TextSentencesData textSentencesData, bool shouldInserted) {
    if (!textController) textController = std::make_unique<TextController>();
    if (textController->IsDisplay()) {
        if (shouldInserted && textController->TextDataList.size() > 1)
            textController->InsertTextData(std::move(textSentencesData), 1);
        else
            textController->AddTextData(std::move(textSentencesData));
        return;
    }
    textController->AddTextData(std::move(textSentencesData));
    startDisplayText(textController->DisplayText().value_or(""));
}

// Shows one row, whether it is the first of a block or a later one: restarts the "Start"
// animation, sets the text, arms a new timer and rebuilds the faces.
void GameController::startDisplayText(const std::string& text) {
    if (auto* anime = displayTextAnime.Get()) anime->Play("Start");
    if (auto* value = textWindowValue.Get()) value->text = text;
    int speed = 50;
    if (AppData* app = AppData::Instance()) speed = app->SaveData().TextSpeed();
    // At speed 50 a row of 20 characters stays for (50 + 50) * 20 = 2000 ms. An empty row gets 0
    // ms.
    displayTextTimer.emplace(static_cast<float>((speed + 50) * characterCount(text)));

    const TextRowData* row = nullptr;
    if (textController && textController->IsDisplay()) row = &textController->DisplayData().DisplayData();
    bool anyFace = false;
    for (size_t j = 0; j < faceWindows.size(); ++j) {
        eng::Image* frame = faceWindows[j].Get();
        if (!frame) continue;
        const SpriteColor* face = nullptr;
        // Frame j belongs to entry j of the row. A frame past the end of the array, or one whose
        // entry has no sprite, is hidden, so faces of the previous row do not linger.
        if (row && j < row->SpriteColorArray.size() && row->SpriteColorArray[j].Sprite)
            face = &row->SpriteColorArray[j];
        frame->gameObject().SetActive(face != nullptr);
        if (!face) continue;
        anyFace = true;
        frame->sprite = face->Sprite;
        frame->color = face->Color;
        frame->SetNativeSize();
    }
    // The parent of the first frame is treated as the container of them all and is shown when at
    // least one frame has a face.
    if (!faceWindows.empty() && faceWindows[0])
        if (auto* parent = faceWindows[0]->gameObject().parent()) parent->SetActive(anyFace);
}

// The old timer is dropped first, so an elapsed one cannot advance the text again while the window
// closes. No next row, or an empty one, plays "End"; otherwise startDisplayText arms a fresh
// timer.
void GameController::advanceText() {
    displayTextTimer.reset();
    std::optional<std::string> next = textController ? textController->OnClick_NextButton() : std::nullopt;
    if (next && !next->empty())
        startDisplayText(*next);
    else if (auto* anime = displayTextAnime.Get())
        anime->Play("End");
}

void GameController::checkDisplayText() {
    using S = ConstValue::GameStatus;
    S s = NowGameStatus();
    if (s == S::Hp0 || s == S::TimeOver || s == S::Retire) {
        // These three statuses force the window shut without touching the queue. The check for
        // "End" keeps repeated calls from restarting the closing animation before it finishes.
        if (!IsTextWindowClosed())
            if (auto* anime = displayTextAnime.Get();
                anime && !anime->GetCurrentAnimatorStateInfo().IsName("End"))
                anime->Play("End");
        return;
    }
    // A closed window with text still queued opens again on the current row. The timer is looked
    // at only when the window is not closed.
    if (IsTextWindowClosed()) {
        if (textController && textController->IsDisplay())
            startDisplayText(textController->DisplayText().value_or(""));
        return;
    }
    if (displayTextTimer && displayTextTimer->CheckElapd()) advanceText();
}

// A tap while the window is still scaling is ignored, so it cannot skip a row that has not fully
// appeared.
void GameController::OnClick_NextTextButton() {
    if (!textController || !textController->IsDisplay() || !IsTextWindowOpen()) return;
    advanceText();
}

// Returns true only when text was handed to DisplayTextWindow. The checks all come before the
// first change of state, so a false result leaves everything as it was.
bool GameController::serifAreaAction(const GimmickEntity::TargetList& targets, bool dissolutionZadovaFlag) {
    AppData* app = AppData::Instance();
    if (!app) return false;
    const auto* serifKey = targets.Find(static_cast<int>(ConstValue::GimmickTarget::Serif));
    if (!serifKey || serifKey->empty()) return false;
    auto serif = app->Db().GetSerifByKey(static_cast<int>(serifKey->front()));
    if (!serif || serif->SerifList.empty() || serif->SerifList.begin()->second.empty()) return false;
    if (EnemyMgr && EnemyMgr->IsEnemyInSceneId(NowScene)) return false;
    // A value of 1 demands at least one rescue so far; other values set no condition.
    if (const auto* check = targets.Find(static_cast<int>(ConstValue::GimmickTarget::CheckPattern)))
        for (float v : *check)
            if (static_cast<int>(v) == 1 && (!ZadovaMgr || ZadovaMgr->RescueCount() <= 0)) return false;
    if (ZadovaMgr) ZadovaMgr->SetDissolutionFlag(dissolutionZadovaFlag);
    const std::vector<std::string>& lines = serif->SerifList.begin()->second;
    if (!dissolutionZadovaFlag) {
        DisplayTextWindow(TextSentencesData(lines, {}), false);
        return true;
    }
    playerView->ChangeImage(180.0f);
    int playerId = PlayerData ? PlayerData->PlayerId : 0;
    auto face = eng::LoadSpriteOrWarn(Format("{0}{1}/Face", ConstValue::PLAYER_PLAY_IMAGE_PATH_1, playerId),
                                      "GameController");
    // This branch builds a single row from the first line, with the player's face in slot 0.
    std::vector<TextRowData> rows{TextRowData(lines.front(), {SpriteColor(face, eng::Color::white())})};
    // The dissolution is passed as the close action instead of being run here, and it tests
    // ZadovaMgr again because the call comes later.
    DisplayTextWindow(TextSentencesData(std::move(rows),
                                        [this] {
                                            if (ZadovaMgr) ZadovaMgr->DissolutionZadova();
                                        }),
                      false);
    return true;
}
