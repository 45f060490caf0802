// AppData: the check made when a stage is chosen.
#include "core/AppData.h"
#include "core/MySceneController.h"
#include "services/AdManager.h"

void AppData::BeforeStoryCheck() {
    // The story screen is not part of the game yet, so no story is due: the stage starts at once. When it
    // comes, a due "before" story (not opened yet, or MustStory on) is shown first.
    AdManager::HideBanner(AdManager::BannerPosition::Bottom);
    std::optional<ConstValue::BgmIndex> music;
    if (StageId > 0) music = ConstValue::BgmIndex::PlayerSelect;
    MySceneController::ChangeScene(ConstValue::SceneId::Game, true, music, false, "S5", true);
}
