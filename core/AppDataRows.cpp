// AppData: the master-data rows of the stage being played, as the stage builder asks for them.
#include <algorithm>
#include <cmath>

#include "core/AppData.h"
#include "engine/core/Random.h"

DbData::Map<SceneEntity> AppData::GetSceneList(int patternCount) {
    // A count of zero or less is raised to 1, so both branches have at least one pattern to work
    // with.
    const int patterns = std::max(1, patternCount);
    if (IsNormalStage()) {
        const int pattern = SaveData().GetHoldMapPattern(AreaId, StageId, patterns);
        return Db().GetSceneListByAreaIdAndStageIdAndPatternId(AreaId, StageId, pattern);
    }
    // The event area: any of its patterns, and the longer the player stayed away the more it holds.
    DbData::Map<SceneEntity> scenes =
        Db().GetSceneListByAreaIdAndStageIdAndPatternId(AreaId, StageId, eng::Random::Range(1, patterns + 1));
    const float fill = SaveData().MomotaroMagnification();
    for (auto& [sceneId, scene] : scenes) {
        // Section 0 keeps the values of its row.
        if (sceneId == 0) continue;
        scene.EnemyPopInterval = 1;
        scene.MaxEnemy = sceneId == 1 ? 7 : 15;
        // Rounded down: a fill of 0.33 gives 6 in section 1 and 13 in the later ones, and a fill
        // of 0 gives none.
        scene.MaxPop = static_cast<int>(std::floor(fill * (sceneId == 1 ? 20.0f : 40.0f)));
    }
    return scenes;
}

// This and the lookups below add AreaId and StageId as they stand at the moment of the call, so
// the builder must ask before either of them changes.
std::vector<PartsEntity> AppData::GetPartsList(int sceneId, int patternId) {
    return Db().GetPartsListByAreaIdAndStageIdAndSceneIdAndPatternId(AreaId, StageId, sceneId, patternId);
}

std::vector<PopEnemyEntity> AppData::GetPopEnemyListFirst(int sceneId, int patternId) {
    return Db().GetPopEnemyListByAreaIdAndStageIdAndSceneIdAndPatternIdAndFirstPop(AreaId, StageId, sceneId,
                                                                                   patternId);
}

// Unlike the first-pop list this takes no pattern, so a section's delayed enemies are the same
// whichever map pattern was chosen.
std::vector<PopEnemyEntity> AppData::GetPopEnemyListDelay(int sceneId) {
    return Db().GetPopEnemyListByAreaIdAndStageIdAndSceneIdAndDelayPop(AreaId, StageId, sceneId);
}

// The key is area, stage, section and sequence number; the pattern is not part of it.
PopEnemyEntity AppData::GetPopEnemyByKey(int sceneId, int sequenceNo) {
    return Db().GetPopEnemyByKey(AreaId, StageId, sceneId, sequenceNo);
}

std::vector<PopItemEntity> AppData::GetPopItemList(int sceneId, int patternId) {
    return Db().GetPopItemListByAreaIdAndStageIdAndSceneIdAndPatternId(AreaId, StageId, sceneId, patternId);
}

std::vector<GimmickEntity> AppData::GetGimmickList(int sceneId, int patternId) {
    return Db().GetGimmickListByAreaIdAndStageIdAndSceneIdAndPatternId(AreaId, StageId, sceneId, patternId);
}

// The reader's method is named after area and stage only, but section and pattern are passed to it
// as well.
DbData::Map<DetouringPosEntity> AppData::GetDetouringPosList(int sceneId, int patternId) {
    return Db().GetDetouringPosByAreaIdAndStageId(AreaId, StageId, sceneId, patternId);
}
