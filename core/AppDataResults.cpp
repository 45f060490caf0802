// The end of a stage as the game-wide state records it: a clear turns the play into lasting results (the
// rules are in StageResult), and every end stores the stamina and commits or drops the stage's held gains.
#include <cmath>

#include "core/AppData.h"
#include "core/IClearBonusPanel.h"
#include "core/StageResult.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "services/Leaderboards.h"
#include "services/SocialUtil.h"

namespace {
/// The bonus-text line of one grant and the grant itself applied to the store.
std::string grantLine(AppData& app, const StageResult::Grant& g) {
    std::string line;
    // Type 2 is a bullet grant and anything else is handled as a weapon. The store is changed
    // before the master row is looked up, so a grant whose id has no row still counts and only its
    // text lacks the name.
    if (g.type == 2) {
        app.SaveData().AddPossessionBullet(g.id, g.value);
        const BulletEntity* bullet = app.Db().BulletList().Find(g.id);
        line = (bullet && bullet->Name ? *bullet->Name : std::string()) + "を" + std::to_string(g.value) +
               (bullet && bullet->Unit ? *bullet->Unit : std::string()) + "入手した";
    } else {
        app.SaveData().ChangePossessionWeapon(g.id, 1, g.value);
        const WeaponEntity* weapon = app.Db().WeaponList().Find(g.id);
        line = (weapon && weapon->Name ? *weapon->Name : std::string()) + "を" + std::to_string(g.value) +
               "個入手した";
    }
    return g.lineBreak ? line + "\n" : line;
}
}  // namespace

// The three record checks must run before addUserExp, because their results feed the experience.
// GameEnd comes after the grants, records and followers, so its commit and flush come after those
// writes. The bonus text is gathered along the way and shown last.
void AppData::GameClear(bool autoButtonFlag, float score, const std::vector<int>& rescueSequenceNoList,
                        int rescueMax, int timeCount, float totalDamage, int killCount,
                        IClearBonusPanel* infoPanel, float maxHp) {
    const StageEntity* found = StageResult::ClearRow(Db(), AreaId, StageId);
    if (!found) {
        // Without a row nothing can be scored, but the stage still ends as a clear: GameEnd gets
        // false, so the held gains are committed, not dropped.
        eng::LogError("stage result: no m_stage row for area ", AreaId, " stage ", StageId,
                      "; the clear is stored without a result");
        GameEnd(autoButtonFlag, false);
        return;
    }
    const StageEntity stage = *found;

    // The next stage opens (the boss stage opens the next area).
    const auto open = SaveData().OpenStage();
    const auto opened = StageResult::Unlock(open, AreaId, StageId, IsNormalStage());
    // When the clear opens nothing new, both values are equal and the store is not written.
    if (opened != open) SaveData().SetOpenStage(opened);

    StageResult::Play play;
    play.timeCount = timeCount;
    play.score = score;
    play.rescued = static_cast<int>(rescueSequenceNoList.size());
    play.rescueMax = rescueMax;
    play.totalDamage = totalDamage;
    play.killCount = killCount;
    play.maxHp = maxHp;
    const float total = StageResult::Score(stage, play);
    const int stars = StageResult::Stars(StageResult::Criteria(stage, play));
    ClearEvaluation = stars;
    SaveData().ChangeHighEvaluations(stage.AreaId, stage.StageId, stars);

    std::string text;
    for (const StageResult::Grant& g : StageResult::Bonuses(stage, stars)) {
        text += grantLine(*this, g);
        // The panel only displays the grant; grantLine has already stored it, so a clear without a
        // panel gives the same bonuses.
        if (infoPanel) infoPanel->SetResultImage(g.type, g.id, g.imageCount, g.slot);
    }

    // Records and leaderboards take whole points, so 1234.9 counts as 1234, while the experience
    // below is worked out from the unrounded total.
    const auto scoreValue = static_cast<int64_t>(std::floor(total));
    const bool highScore = changeHighScore(stage, scoreValue);
    SendScore(stage, scoreValue);
    const bool bestTime = changeHighTime(stage, timeCount);
    if (bestTime) text += "\nベストタイム更新！";
    const bool bestKills = changeKillCount(stage, killCount);
    if (bestKills) text += "\n倒した敵の数更新！";
    if (highScore) text += "\n<color=#00ff00ff>ハイスコア更新！</color>";
    const float rank = IsNormalStage() ? 1.0f : static_cast<float>(SaveData().CirclingRank());
    addUserExp(StageResult::Experience(total, bestTime, bestKills, highScore, rank));

    // The followers brought through are remembered, with the recipes they open.
    if (stage.AreaId >= 1 && stage.AreaId <= ::SaveData::RESCUE_AREA_COUNT) {
        // The table is edited as a working copy and handed back in one call after the loop.
        auto rescued = SaveData().RescueZadova();
        auto* followers = Db().ZadovaDict().Find(stage.AreaId);
        for (int sequenceNo : rescueSequenceNoList) {
            // Sequence numbers and areas count from 1 and the table from 0: area 2, follower 5
            // sets [1][4]. Numbers outside the range are skipped, since they would index past the
            // row.
            if (sequenceNo < 1 || sequenceNo > ::SaveData::RESCUE_ZADOVA_COUNT) continue;
            rescued[static_cast<size_t>(stage.AreaId - 1)][static_cast<size_t>(sequenceNo - 1)] = 1;
            if (const ZadovaEntity* z = followers ? followers->Find(sequenceNo) : nullptr)
                for (int recipe : z->OpenRecipe)
                    if (recipe >= 1) SaveData().CheckAndAddRecipe(recipe, 1);
        }
        SaveData().SetRescueZadova(rescued);
    }

    GameEnd(autoButtonFlag, false);
    // This is written after GameEnd has already flushed the store, so it needs the second Save
    // that follows.
    SaveData().EntrancesStage(AreaId, StageId);
    eng::Prefs::Instance().Save();
    if (infoPanel) infoPanel->SetBonusText(text);
}

void AppData::GameEnd(bool autoButtonFlag, bool gameOverFlag) {
    this->autoButtonFlag = autoButtonFlag;
    eng::Input::SetMultiTouchEnabled(false);
    // The fraction is dropped, so 12.9 is stored as 12. This has to come before CheckHealStamina,
    // which adds to the stored points and then overwrites the live value with them; in the other
    // order the stamina spent in the stage would come back.
    SaveData().SetStaminaPoint(static_cast<int>(std::trunc(Stamina)));
    if (gameOverFlag)
        SaveData().RollBack();
    else
        SaveData().Commit();
    CheckHealNoPlayHp();
    CheckHealStamina();
    SaveData().AutoSaveFlag = true;
    eng::Prefs::Instance().Save();
    // Scheduled last because the waiting time is worked out from the stamina and hit points as the
    // two catch-up calls left them.
    SetNotification(ConstValue::NotificationId::AllMax);
}

void AppData::SendScore(const StageEntity& stage, int64_t score) {
    const auto& table = SaveData().HighScores();
    const auto own = SaveData().TableShape().Cell(stage.AreaId, stage.StageId);
    int64_t areaSum = 0, totalSum = 0;
    for (size_t row = 0; row < table.size(); ++row)
        for (size_t cell = 0; cell < table[row].size(); ++cell) {
            // The stage's own cell counts with the score passed in, whatever the table holds
            // there. With 100, 200 and 300 stored and 250 passed for the second cell, the sum is
            // 650. If the stage has no cell, the stored values are summed unchanged.
            const bool isOwn =
                own && static_cast<size_t>(own->first) == row && static_cast<size_t>(own->second) == cell;
            const int64_t value = isOwn ? score : table[row][cell];
            totalSum += value;
            if (static_cast<int>(row) == stage.AreaId - 1) areaSum += value;
        }
    if (stage.AreaId < 1 || stage.AreaId > 7) return;
    SocialUtil::SendScore(Leaderboards::AreaId(stage.AreaId), areaSum);
    SocialUtil::SendScore(Leaderboards::TotalId(), totalSum);
}

void AppData::addUserExp(int64_t score) {
    // A LvUpExp of 0 marks the last level.
    if (LvData().LvUpExp == 0) return;
    SaveData().SetUserExp(SaveData().UserExp() + score);
    // The row is looked up by total experience, not by stepping one level, so a large gain can
    // pass several levels at once.
    auto row = Db().GetLvDataByExp(SaveData().UserExp());
    if (!row || row->Lv <= LvData().Lv) return;
    // The new row must be in place before the refills, because StaminaFullHeal takes its maximum
    // from LvData and would otherwise fill only to the old level's value.
    lvData = row;
    for (auto& [id, player] : havePlayerDict) player->NoGameChangeHp();
    SaveData().AllHpFullHeal();
    StaminaFullHeal();
}

// The returned flag tells GameClear whether to add the record line and count the record towards
// experience; the two methods below work the same way.
bool AppData::changeHighScore(const StageEntity& stageData, int64_t value) {
    return SaveData().ChangeHighScore(stageData.AreaId, stageData.StageId, value);
}

bool AppData::changeHighTime(const StageEntity& stageData, int value) {
    return SaveData().ChangeHighClearTime(stageData.AreaId, stageData.StageId, value);
}

bool AppData::changeKillCount(const StageEntity& stageData, int value) {
    return SaveData().ChangeHighKillCount(stageData.AreaId, stageData.StageId, value);
}
