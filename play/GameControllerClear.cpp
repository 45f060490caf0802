// The clear sequence, one step per frame. Its first frame ends play and either hands the play over to the
// area's boss stage (no result) or stores the results through AppData::GameClear; the later frames show the
// result: time, kills and rescued followers counted up (at most one per frame), the stars, the experience
// gauge, the level-up and bonus windows, and a last "please touch" that leads on. A tap skips the running
// count-up or star animation.
#include <algorithm>

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "core/SceneRoute.h"
#include "core/SelectableController.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "gimmicks/DarkMaskManager.h"
#include "gimmicks/PopItem.h"
#include "play/GameController.h"
#include "play/InfoPanel.h"
#include "play/TouchController.h"
#include "player/Player.h"
#include "screens/ExpGuage.h"
#include "screens/ReviewController.h"

using Step = GameController::clearProcess;

namespace {
constexpr float COUNT_PERIOD = 5;   // ms between two count-up ticks (at most one per frame)
constexpr float STAR_PERIOD = 500;  // ms between two stars
// The star tweens and the show or hide calls act on the parent of an image, not on the image
// itself. An empty handle or an image without a parent gives null, so callers test the result.
eng::GameObject* holderOf(const eng::Handle<eng::Image>& image) {
    eng::Image* i = image.Get();
    eng::Transform* parent = i ? i->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}
// Puts the start of the timer delayMs ahead of now and leaves the period as it is: timerFrom(1000,
// 5) starts one second from now with 5 ms ticks. The plain emplace(500.0f) calls below pass a
// period alone.
Timer timerFrom(float delayMs, float periodMs) {
    return Timer(Timer::Now() + static_cast<Timer::TimePoint>(delayMs), periodMs);
}
std::string valueText(const std::string& v) { return game_format::FillArgs(": {0}", {v}); }
}  // namespace

void GameController::gameClearProcess() {
    // saveFlag marks the first frame as done. clearFirstFrame leaves it false when there is no
    // AppData, so in that case the first frame is tried again on the next call.
    if (!saveFlag) {
        clearFirstFrame();
        return;
    }
    if (StopFlag) return;  // handed over to the boss stage: nothing follows in this scene
    clearStep();
    // Runs whatever the current step is, since it goes by its own timer, so items can still vanish
    // while the result lines count up.
    collectItems();
    clearMusic();
}

// Items whose destruction has already been requested are left out, so collectItems does not pick
// the same one twice while it still hangs in its container.
std::vector<PopItem*> GameController::itemsLying() const {
    std::vector<PopItem*> items;
    for (const auto& h : BgItemContainerList)
        if (eng::Transform* container = h.Get())
            for (int i = 0; i < container->childCount(); ++i)
                if (auto* item = container->GetChild(i)->gameObject().GetComponent<PopItem>())
                    if (!item->gameObject().isDestroyRequested()) items.push_back(item);
    return items;
}

// Takes one item per elapsed tick. With three items, three ticks remove one each and the next
// finds the list empty and drops the timer, which turns the method into a no-op from then on.
void GameController::collectItems() {
    if (!endGetItemTimer || !endGetItemTimer->CheckElapd()) return;
    std::vector<PopItem*> items = itemsLying();
    if (items.empty()) {
        endGetItemTimer.reset();
        return;
    }
    if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::GetItem);
    eng::GameObject::Destroy(&items.front()->gameObject());
}

// Without a follower manager this is 0, which also makes the sequence go straight from the kills
// to the stars.
int GameController::rescueMaxCount() const { return ZadovaMgr ? ZadovaMgr->GetRescueMaxCount() : 0; }

std::string GameController::rescueLine() const {
    return game_format::FillArgs(": {0} / {1}", {std::to_string(ZadovaMgr ? ZadovaMgr->RescueCount() : 0),
                                                 std::to_string(rescueMaxCount())});
}

// Leaves by one of two ways: the handover to the boss stage, which returns early, or the full
// result. What stands before the nextBoss test runs for both.
void GameController::clearFirstFrame() {
    AppData* app = AppData::Instance();
    if (!app) return;
    if (DarkMaskMgr) DarkMaskMgr->ProcessingFlag = false;
    GoalFlag = true;
    if (ZadovaMgr) ZadovaMgr->DisableBodies();
    if (IsBossStage()) {
        // Pick-up items still lying there are taken, and then cleared away one by one.
        for (PopItem* item : itemsLying()) item->EndGameGet();
        if (!endGetItemTimer) endGetItemTimer.emplace(200.0f);
        if (stageData && stageData->AreaId == 7) app->SaveData().SetNextCirclingFlag(true);
        if (SoundManager* sound = SoundManager::Instance()) {
            sound->StopSe(std::string(ConstValue::Name(ConstValue::SeIndex::RaidCar)));
            sound->StopSe();
        }
        playerView->RestartSwingHammer();
    }
    if (GoalMovePoint && PlayerData) PlayerData->ChangeImage(0.0f);
    // Asks whether a boss stage comes next, while IsBossStage() asks whether the present stage is
    // one.
    const bool nextBoss = app->IsNextBossFlag();
    if (PlayerData) PlayerData->GameClear(nextBoss);
    if (WeaponMgr) {
        WeaponMgr->GameClear(nextBoss);
        WeaponMgr->CloseWeaponMenu();
    }
    if (TouchController* touch = TouchController::Of(*this))
        if (touch->crossCursolMgr) touch->crossCursolMgr->ControllerImageInitColor();

    // With a limit of 120 and a count of 45 this gives 75; without a timer the whole limit counts
    // as left. Only the result path uses it, as the handover passes the timer itself.
    const int ticksLeft = static_cast<int>(timeLimit - (TimeLimitTimer ? TimeLimitTimer->Count() : 0));
    if (nextBoss) {
        // saveFlag keeps this frame from running again, and StopFlag makes both gameClearProcess
        // and OnClick_NextButton return early. Both are set before the scene change is asked for.
        saveFlag = true;
        StopFlag = true;
        // The score goes over as it stands, without the ZadovaMgr->AddScore() part that the result
        // path adds, and AppData::GameClear is not called on this way out.
        app->ChangeBossScene(ZadovaMgr ? ZadovaMgr->RescueSequenceNoList() : std::vector<int>{},
                             ZadovaMgr ? ZadovaMgr->DeadCount() : 0, rescueMaxCount(),
                             AutoAttackButton && AutoAttackButton->isOn(),
                             TimeLimitTimer ? *TimeLimitTimer : Timer(TIME_COUNT),
                             EnemyMgr ? EnemyMgr->KillCount : 0, score,
                             WeaponMgr ? WeaponMgr->AutoWeaponPattern() : 0);
        return;
    }

    if (auto* t = gameClearText.Get())
        t->text = (stageData && stageData->StageName ? *stageData->StageName : "") + "Clear!";
    if (auto* gauge = expGuage.Get()) gauge->GetExpInit();
    // Must be read before app->GameClear, because the level is compared with it afterwards to tell
    // whether a level-up has to be prepared.
    const int beforeLv = app->LvData().Lv;
    if (auto* panel = infoPanel.Get()) panel->SetBeforeLv(beforeLv);
    const int kills = EnemyMgr ? EnemyMgr->KillCount : 0;
    // Logged before AddScore is added, so the score here can differ from the one stored below.
    eng::LogDebug(game_format::FillArgs("倒した数 = {0} : 倒したスコア = {1}",
                                        {std::to_string(kills), std::to_string(score)}));
    if (ZadovaMgr) score += ZadovaMgr->AddScore();
    // A count past the limit would give a negative value: limit 120 and count 121 make -1, which
    // becomes 0. The same value is stored and is the end of the count-up on the time line.
    clearTimeCount = std::max(0, ticksLeft);
    // In area 4, stage 1 the maximum hit points handed to GameClear are a fixed 10, whatever the
    // player's own value is. Elsewhere they come from PlayerData, or are 0 without one.
    const bool area4Stage1 = stageData && stageData->AreaId == 4 && stageData->StageId == 1;
    const float maxHp = area4Stage1 ? 10.0f : PlayerData ? static_cast<float>(PlayerData->MaxHp()) : 0.0f;
    app->GameClear(AutoAttackButton && AutoAttackButton->isOn(), score,
                   ZadovaMgr ? ZadovaMgr->RescueSequenceNoList() : std::vector<int>{}, rescueMaxCount(),
                   clearTimeCount, PlayerData ? PlayerData->TotalDamage : 0.0f, kills, infoPanel.Get(),
                   maxHp);
    // GameClear may have changed the level, so this test has to follow it. LvUpInit is left out
    // when the level is the same as before.
    if (beforeLv != app->LvData().Lv)
        if (auto* panel = infoPanel.Get()) panel->LvUpInit();
    if (auto* t = gameClearText.Get()) t->gameObject().SetActive(true);
    // From here on the first frame is not repeated, so AddScore goes into the score once and the
    // result is stored once.
    saveFlag = true;
    if (auto* panel = clearPanel.Get()) panel->SetActive(true);
    if (GoalMovePoint && PlayerData) PlayerData->GoalMove();
    if (SoundManager* sound = SoundManager::Instance())
        sound->StopBGM(std::string(ConstValue::Name(NowPlayBgmIndex)), false);
    // The boss of area 7 gets no clear sound here, and clearMusic makes the same exception for the
    // music.
    const bool lastBoss = IsBossStage() && stageData && stageData->AreaId == 7;
    if (!lastBoss) app->PlaySe(IsBossStage() ? ConstValue::SeIndex::BossClear : ConstValue::SeIndex::Clear);
    if (!PauseRestartAction.empty()) PauseRestartAction.Invoke();
}

void GameController::showLine(eng::GameObject* line, eng::Text* text, const std::string& value) {
    if (line) line->SetActive(true);
    if (text) text->text = value;
}

// A state machine driven by clearProcessTimer: a step acts when the timer has ticked, then sets
// the next state or timer. With the timer reset, ticked() stays false and the step is parked until
// a callback or a button handler sets a new one. A step that resets the timer therefore needs
// something outside this method to lead on.
void GameController::clearStep() {
    auto ticked = [this] { return clearProcessTimer && clearProcessTimer->CheckElapd(); };
    const int kills = EnemyMgr ? EnemyMgr->KillCount : 0;
    const int rescued = ZadovaMgr ? ZadovaMgr->RescueCount() : 0;
    switch (clearProcessState) {
        case Step::clearAnime: {
            eng::Animator* anime = gameClearAnime.Get();
            // Holds the sequence until the animator is in its "Default" state. Without an animator
            // the sequence goes on at once.
            if (anime && !anime->GetCurrentAnimatorStateInfo().IsName("Default")) return;
            clearProcessTimer = timerFrom(1000, COUNT_PERIOD);
            clearProcessState = Step::displayTime;
            return;
        }
        case Step::displayTime: {
            if (!ticked()) return;
            // The timer's count is itself the number shown. With clearTimeCount 3, counts 1 and 2
            // are shown as they are, and a count of 3 or more writes the final 3 and moves on, so
            // an overshoot never reaches the screen.
            const auto n = static_cast<int>(clearProcessTimer->Count());
            if (n >= clearTimeCount) {
                showLine(resultTime.Get(), resultTimeValueText.Get(),
                         valueText(std::to_string(clearTimeCount)));
                clearProcessTimer = timerFrom(500, COUNT_PERIOD);
                clearProcessState = Step::displayKillCount;
            } else {
                showLine(resultTime.Get(), resultTimeValueText.Get(), valueText(std::to_string(n)));
            }
            return;
        }
        case Step::displayKillCount: {
            if (!ticked()) return;
            const auto n = static_cast<int>(clearProcessTimer->Count());
            // With no kills this is false on the first tick, so 0 is written and the step ends at
            // once.
            if (n < kills) {
                showLine(resultKillCount.Get(), resultKillCountValueText.Get(), valueText(std::to_string(n)));
                return;
            }
            showLine(resultKillCount.Get(), resultKillCountValueText.Get(), valueText(std::to_string(kills)));
            // The rescue line is shown only when the stage has someone to rescue. Otherwise
            // initEvaluation picks the next state itself, and only the timer is left to set here.
            if (rescueMaxCount() >= 1) {
                clearProcessTimer = timerFrom(500, COUNT_PERIOD);
                clearProcessState = Step::displayRescueCount;
            } else {
                initEvaluation();
                clearProcessTimer = timerFrom(200, STAR_PERIOD);
            }
            return;
        }
        case Step::displayRescueCount: {
            if (!ticked()) return;
            const auto n = static_cast<int>(clearProcessTimer->Count());
            // With 2 rescued of 5 the line passes through ": 1 / 5" and ends on ": 2 / 5", the
            // last one written through rescueLine().
            if (n < rescued) {
                showLine(resultRescueCount.Get(), resultRescueCountValueText.Get(),
                         game_format::FillArgs(": {0} / {1}",
                                               {std::to_string(n), std::to_string(rescueMaxCount())}));
                return;
            }
            showLine(resultRescueCount.Get(), resultRescueCountValueText.Get(), rescueLine());
            initEvaluation();
            clearProcessTimer = timerFrom(200, STAR_PERIOD);
            return;
        }
        // The three star steps run in the order Therd, Second, First and animate images 0, 1 and
        // 2. initEvaluation enters the chain further down for fewer stars, and the steps share one
        // timer, which keeps the stars STAR_PERIOD apart.
        case Step::evaluationTherd:
            if (!ticked()) return;
            animateStar(0, false);
            clearProcessState = Step::evaluationSecond;
            return;
        case Step::evaluationSecond:
            if (!ticked()) return;
            animateStar(1, false);
            clearProcessState = Step::evaluationFirst;
            return;
        case Step::evaluationFirst:
            if (!ticked()) return;
            animateStar(2, true);
            clearProcessTimer.reset();
            clearProcessState = Step::waitEvaluation;
            return;
        // Nothing is polled here. The way on is endEvaluation, called when the last star's tween
        // completes, or a tap in OnClick_NextButton.
        case Step::waitEvaluation:
            return;
        case Step::expGuage: {
            if (!ticked()) return;
            ExpGuage* gauge = expGuage.Get();
            eng::Transform* holder = gauge ? gauge->transform().parent() : nullptr;
            // This step can take two ticks: the first shows the gauge's holder and waits 500 ms,
            // the second finds it active and starts the filling.
            if (holder && !holder->gameObject().activeSelf()) {
                holder->gameObject().SetActive(true);
                clearProcessTimer.emplace(500.0f);
                return;
            }
            AppData* app = AppData::Instance();
            // With no gauge, or with LvUpExp at 0, there is nothing to fill, so addExpComplete
            // will not be called. This branch does the panel's StartInit in its place and goes on
            // to the bonus window.
            if (!gauge || !app || app->LvData().LvUpExp == 0) {
                clearProcessTimer.emplace(500.0f);
                clearProcessState = Step::displayBonus;
                if (auto* panel = infoPanel.Get()) panel->StartInit();
                return;
            }
            clearProcessTimer.reset();
            // Set before AddExp so that the completion finds its handler. The timer is already
            // reset, so the step stays parked until addExpComplete sets a new one.
            gauge->AddExpComplete = [this](int id, float v) { addExpComplete(id, v); };
            gauge->AddExp();
            return;
        }
        case Step::displayBonus:
            if (!ticked()) return;
            // Parks the step while the window is open; OnClick_CloseGetBonusWindowButton starts
            // the timer again.
            clearProcessTimer.reset();
            if (auto* panel = infoPanel.Get()) panel->ShowGetBonusWindow();
            return;
        case Step::displayLvUp:
            if (!ticked()) return;
            // Parked in the same way until OnClick_CloseLvUpWindowButton, which goes on to the
            // bonus window.
            clearProcessTimer.reset();
            if (auto* panel = infoPanel.Get()) panel->ShowLvUpWindow();
            return;
        case Step::closeBonus:
            if (!ticked()) return;
            clearProcessTimer.reset();
            clearProcessState = Step::finished;
            if (auto* panel = infoPanel.Get()) panel->gameObject().SetActive(false);
            if (auto* please = pleaseThouch.Get()) please->SetActive(true);
            return;
        case Step::finished:
            return;
    }
}

void GameController::clearMusic() {
    // The comparison goes by the order in which clearProcess declares its steps: a new step
    // declared ahead of displayTime would hold the music back.
    if (clearProcessState < Step::displayTime || !stageData) return;
    if (IsBossStage() && stageData->AreaId == 7) return;
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    const ConstValue::BgmIndex music =
        IsBossStage() ? ConstValue::BgmIndex::BossClear : ConstValue::BgmIndex::Clear;
    const ConstValue::SeIndex effect =
        IsBossStage() ? ConstValue::SeIndex::BossClear : ConstValue::SeIndex::Clear;
    // This runs every frame, so it waits for the clear sound to end and then leaves the music
    // alone while it plays. Without the second test the music would be started anew on each frame.
    if (sound->IsPlaySe(std::string(ConstValue::Name(effect))) ||
        sound->IsPlayBgm(std::string(ConstValue::Name(music))))
        return;
    NowPlayBgmIndex = music;
    bgmPlay(false);
}

void GameController::initEvaluation() {
    AppData* app = AppData::Instance();
    if (auto* e = evaluation.Get()) e->SetActive(true);
    // Keeps the rating within the three images: 0 becomes 1 and 5 becomes 3. With 2 stars the loop
    // below takes i = 2 and i = 1 and leaves image 0 alone.
    const int stars = app ? std::clamp(app->ClearEvaluation, 1, 3) : 1;
    auto sprite = app ? app->GetEvalueationSprite(stars) : nullptr;
    // The stars show from the right: image 2 always, then 1, then 0.
    for (int i = 2; i >= 3 - stars; --i) {
        const auto index = static_cast<size_t>(i);
        if (index >= evaluationEffectList.size()) continue;
        if (eng::GameObject* holder = holderOf(evaluationEffectList[index])) holder->SetActive(true);
        if (eng::Image* image = evaluationEffectList[index].Get()) image->sprite = sprite;
    }
    // One set of arguments serves all the stars: grow to full scale in one second with an elastic
    // end. animateStar works on a copy, so the completion callback it adds stays with the last
    // star.
    evaluationHash = eng::TweenArgs{};
    evaluationHash.scale = eng::Vec3{1, 1, 1};
    evaluationHash.time = 1;
    evaluationHash.easetype = eng::EaseType::EaseOutElastic;
    // Chooses where the star chain starts, so 2 stars begin at evaluationSecond. Callers set the
    // timer afterwards but must not overwrite this state.
    clearProcessState = stars == 3   ? Step::evaluationTherd
                        : stars == 2 ? Step::evaluationSecond
                                     : Step::evaluationFirst;
}

void GameController::animateStar(int index, bool last) {
    eng::TweenArgs args = evaluationHash;
    if (last) {
        // The callback holds a handle rather than this, since the tween may complete after the
        // controller is gone; Get() is then tested before use.
        eng::Handle<GameController> self(this);
        args.onCompleteAction = [self] {
            if (GameController* gc = self.Get()) gc->endEvaluation();
        };
    }
    const auto i = static_cast<size_t>(index);
    eng::GameObject* holder = i < evaluationEffectList.size() ? holderOf(evaluationEffectList[i]) : nullptr;
    if (holder)
        eng::Tween::ScaleTo(holder, args);
    else if (last)
        endEvaluation();
}

// Brings each star to its final scale at once, including those whose tween has not begun. Which
// holders are visible does not change.
void GameController::stopStars() {
    for (const auto& image : evaluationEffectList)
        if (eng::GameObject* holder = holderOf(image)) {
            eng::Tween::Stop(holder, eng::TweenType::Scale);
            holder->transform().SetLocalScale({1, 1, 1});
        }
}

void GameController::endEvaluation() {
    // A tap may already have moved the sequence on. Without this test a late tween callback would
    // pull it back to the gauge from a later step.
    if (clearProcessState != Step::waitEvaluation) return;
    clearProcessState = Step::expGuage;
    clearProcessTimer.emplace(200.0f);
}

void GameController::addExpComplete(int, float) {
    if (clearProcessState != Step::expGuage) return;
    InfoPanel* panel = infoPanel.Get();
    if (panel) panel->StartInit();
    clearProcessTimer.emplace(500.0f);
    // StartInit has run on the panel before LvUpFlag is asked. Without a panel the sequence takes
    // the bonus way.
    clearProcessState = panel && panel->LvUpFlag() ? Step::displayLvUp : Step::displayBonus;
}

void GameController::OnClick_CloseLvUpWindowButton() {
    if (auto* panel = infoPanel.Get()) panel->CloseLvUpWindow();
    // The bonus window follows once the level-up window has closed.
    clearProcessTimer.emplace(500.0f);
    clearProcessState = Step::displayBonus;
}

void GameController::OnClick_CloseGetBonusWindowButton() {
    if (auto* panel = infoPanel.Get()) panel->CloseGetBonusWindow();
    clearProcessTimer.emplace(500.0f);
    clearProcessState = Step::closeBonus;
}

void GameController::OnClick_NextButton() {
    // Taps count only in a cleared game whose first frame is done and which was not handed over to
    // the boss stage.
    if (NowGameStatus() != ConstValue::GameStatus::GameClear || !saveFlag || StopFlag) return;
    const int kills = EnemyMgr ? EnemyMgr->KillCount : 0;
    switch (clearProcessState) {
        // A skipped count-up writes its final value and moves to the next step with a plain
        // COUNT_PERIOD timer, without the 500 ms pause of the untouched sequence.
        case Step::displayTime:
            showLine(resultTime.Get(), resultTimeValueText.Get(), valueText(std::to_string(clearTimeCount)));
            clearProcessState = Step::displayKillCount;
            clearProcessTimer.emplace(COUNT_PERIOD);
            return;
        case Step::displayKillCount:
            showLine(resultKillCount.Get(), resultKillCountValueText.Get(), valueText(std::to_string(kills)));
            if (rescueMaxCount() >= 1) {
                clearProcessState = Step::displayRescueCount;
                clearProcessTimer.emplace(COUNT_PERIOD);
            } else {
                initEvaluation();
                clearProcessTimer.emplace(STAR_PERIOD);
            }
            return;
        case Step::displayRescueCount:
            showLine(resultRescueCount.Get(), resultRescueCountValueText.Get(), rescueLine());
            initEvaluation();
            clearProcessTimer.emplace(STAR_PERIOD);
            return;
        // One tap skips all the stars still to come, not just the running one, and goes on to the
        // gauge.
        case Step::evaluationTherd:
        case Step::evaluationSecond:
        case Step::evaluationFirst:
        case Step::waitEvaluation:
            stopStars();
            clearProcessState = Step::expGuage;
            clearProcessTimer.emplace(200.0f);
            return;
        case Step::finished: {
            // After the boss of area 3 the review screen comes first, if it is built and Open()
            // succeeds. In all other cases the tap goes on to the story check.
            const bool area3Boss = stageData && stageData->AreaId == 3 && IsBossStage();
            if (area3Boss && SceneRoute::IsBuilt(ConstValue::SceneId::Review) && ReviewController::Open())
                return;
            SelectableController::IsPress = true;
            if (AppData* app = AppData::Instance()) app->AfterStoryCheck();
            return;
        }
        // Taps during the opening animation, the gauge and the windows do nothing here; the
        // windows have close buttons of their own.
        default:
            return;
    }
}
