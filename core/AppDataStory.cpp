// Which screen follows a stage choice and a result, and the hand-over of a last numbered stage to its boss.
//
// A story that is due is recorded as shown (OpenStroy, StoryId) in every case; while the story screen is
// not built (SceneRoute), the change that would open it goes on to what follows the story instead: the
// game scene before a stage, the stage selection or the ending after one. A screen that is not built yet
// is replaced by the menu.
#include <algorithm>

#include "core/AppData.h"
#include "core/MySceneController.h"
#include "core/SceneRoute.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "services/AdManager.h"

using SceneId = ConstValue::SceneId;
using BgmIndex = ConstValue::BgmIndex;

namespace {

/// The story to show now, or nullptr (none, or seen and not asked for every time).
StoryEntity* dueStory(AppData& app, ConstValue::StoryType type) {
    StoryEntity* story =
        app.Db().GetStoryByAreaIdAndStageIdAndStoryType(app.AreaId, app.StageId, static_cast<int>(type));
    if (!story) return nullptr;
    const auto& seen = app.SaveData().OpenStroy();
    const bool shown = std::find(seen.begin(), seen.end(), story->StoryId) != seen.end();
    return !shown || app.SaveData().MustStory() ? story : nullptr;
}

/// Records the story as shown; true when the story screen opens it.
bool openStory(AppData& app, const StoryEntity& story, bool stopBgm) {
    app.StoryId = story.StoryId;
    app.SaveData().CheckOpenStory(story.StoryId);
    eng::Prefs::Instance().Save();  // a story once told stays in the story list
    if (!SceneRoute::IsBuilt(SceneId::Story)) {
        eng::LogInfo("story ", story.StoryId, " recorded as shown; the story screen is not built yet");
        return false;
    }
    MySceneController::ChangeScene(SceneId::Story, stopBgm);
    return true;
}

/// A screen outside play with its music; the menu (with the common music) while that screen is not built.
void changeToScreen(SceneId scene, BgmIndex bgm) {
    if (SceneRoute::IsBuilt(scene))
        MySceneController::ChangeScene(scene, true, bgm);
    else
        MySceneController::ChangeScene(SceneId::Menu, true, BgmIndex::Common);
}

}  // namespace

void AppData::BeforeStoryCheck() {
    if (StoryEntity* story = dueStory(*this, ConstValue::StoryType::Before))
        if (openStory(*this, *story, false)) return;
    AdManager::HideBanner(AdManager::BannerPosition::Bottom);
    std::optional<BgmIndex> music;
    if (StageId > 0) music = BgmIndex::PlayerSelect;
    MySceneController::ChangeScene(SceneId::Game, true, music, false, "S5", true);
}

void AppData::AfterStoryCheck() {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopSe();
    AdManager::HideBanner(AdManager::BannerPosition::Top);
    const bool lastBoss = AreaId == 7 && StageId == 0;
    StoryEntity* story = Db().GetStoryByAreaIdAndStageIdAndStoryType(
        AreaId, StageId, static_cast<int>(ConstValue::StoryType::After));
    ClearEvaluation = 0;
    const auto& seen = SaveData().OpenStroy();
    const bool shown = story && std::find(seen.begin(), seen.end(), story->StoryId) != seen.end();
    if (lastBoss && shown) {
        // The ending follows the last boss once its story has been told.
        changeToScreen(SceneId::EndRoll, BgmIndex::Ending);
    } else if (StoryEntity* due = dueStory(*this, ConstValue::StoryType::After)) {
        if (!openStory(*this, *due, true))
            changeToScreen(lastBoss ? SceneId::EndRoll : SceneId::Stage,
                           lastBoss ? BgmIndex::Ending : BgmIndex::Common);
    } else {
        changeToScreen(SceneId::Stage, BgmIndex::Common);
    }
    AreaId = 0;
    StageId = 0;
}

void AppData::ChangeBossScene(const std::vector<int>& rescueSequenceNoList, int deadCount, int rescueMaxCount,
                              bool autoButtonFlag, Timer timeLimitTimer, int killCount, float score,
                              int autoWeaponPattern) {
    StageId = 0;
    RescueSequenceNoList = rescueSequenceNoList;
    DeadCount = deadCount;
    RescueMaxCount = rescueMaxCount;
    this->autoButtonFlag = autoButtonFlag;
    KillCount = killCount;
    Score = score;
    AutoWeaponPattern = autoWeaponPattern;
    timeLimitTimer.Pause();
    TimeLimitTimer = timeLimitTimer;
    AdManager::HideBanner(AdManager::BannerPosition::Top);
    BeforeStoryCheck();
}

bool AppData::IsNextBossFlag() {
    auto* area = Db().StageList().Find(AreaId);
    return area && StageId == static_cast<int>(area->size()) - 1 && AreaId < 8;
}

void AppData::RetryBoss() {
    if (auto* area = Db().StageList().Find(AreaId))
        for (auto& [id, row] : *area) StageId = std::max(StageId, id);
}
