// The detour waypoints of each section, placed once as the section is built.
#include "play/GameController.h"

void GameController::setDetouringPos(int sceneId) {
    const SceneEntity* scene = sceneDataList.Find(sceneId);
    eng::Transform* world = StageRectWorldList.empty() ? nullptr : StageRectWorldList[0].Get();
    if (!DetouringPosMgr || !scene || !world || DetouringPosMgr->IsBuilt(sceneId)) return;
    DetouringPosMgr->SetDetouringPos(*world, sceneId, scene->PatternId);
}
