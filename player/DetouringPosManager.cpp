/*
 * Turns the waypoint rows of a section into marker objects and answers route questions over them.
 * SetDetouringPos fills DetouringPosList once per section. GetDetouringPos then copies the usable
 * markers of one floor into scratch, wraps two box casts as sight tests and leaves the search to
 * SearchDetouringRoute. A section that was not built gives no route. Since scratch is a member
 * reused by every question, one manager can answer only one question at a time.
 */
#include "player/DetouringPosManager.h"

#include <cmath>

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "core/StageRows.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "stage/IStage.h"

DetouringPosManager::DetouringPosManager(GetPosFn getPosFn, RowsFn rowsFn)
    : getPos(std::move(getPosFn)), rows(std::move(rowsFn)) {}

// The controller is captured by reference and must outlive the manager. Area and stage are copied
// now, so a later change in AppData does not alter which rows are read; without AppData both are
// 0.
std::unique_ptr<DetouringPosManager> DetouringPosManager::ForPlay(IStage& gc) {
    AppData* app = AppData::Instance();
    const int area = app ? app->AreaId : 0, stage = app ? app->StageId : 0;
    return std::make_unique<DetouringPosManager>(
        [&gc](float x, float y, int section) { return gc.GetPos(x, y, section); },
        [area, stage](int section, int pattern) {
            std::vector<DetouringPosEntity> out;
            if (AppData* a = AppData::Instance())
                for (auto& [seq, row] :
                     a->Db().GetDetouringPosByAreaIdAndStageId(area, stage, section, pattern))
                    out.push_back(row);
            return out;
        });
}

void DetouringPosManager::SetDetouringPos(eng::Transform& container, int sceneId, int patternId) {
    if (DetouringPosList.count(sceneId)) {
        eng::LogError("DetouringPosManager: section ", sceneId, " was built already");
        return;
    }
    // The entry is made before the rows are read, so a section without rows also counts as built.
    auto& section = DetouringPosList[sceneId];
    for (const DetouringPosEntity& row : rows(sceneId, patternId)) {
        eng::GameObject* marker =
            eng::GameObject::Create(Format("DetouringPos{0}-{1}", sceneId, row.SequenceNo), &container, true);
        marker->transform().SetLocalEulerAngles(eng::Vec3::zero());
        marker->transform().SetLocalPosition(getPos(row.PosX, row.PosY, sceneId));
        section.Set(row.SequenceNo, Waypoint{&marker->transform(), row.FloorId, row.AdjoinTargetList});
    }
}

// A waypoint whose marker handle is empty does not count, the same rule GetDetouringPos applies.
bool DetouringPosManager::IsDetouringPos(int sceneId, int floorId) const {
    auto it = DetouringPosList.find(sceneId);
    if (it == DetouringPosList.end()) return false;
    for (const auto& [seq, w] : it->second)
        if (w.floorId == floorId && w.marker) return true;
    return false;
}

std::optional<eng::Vec3> DetouringPosManager::GetDetouringPos(int sceneId, int floorId, eng::Vec3 targetPos,
                                                              eng::Vec3 startPos,
                                                              const eng::Transform* rigidBodyTransform,
                                                              int layerMask1, int layerMask2, int targetLayer,
                                                              float errorTolerance, eng::Vec2 size) {
    auto it = DetouringPosList.find(sceneId);
    if (it == DetouringPosList.end()) return std::nullopt;
    OrderedMap<int, DetouringNode>& nodes = scratch;
    nodes.clear();
    for (const auto& [seq, w] : it->second) {
        const eng::Transform* marker = w.marker.Get();
        // Neighbours dropped here may still be named in an adjoin list; the search skips numbers
        // it does not find among the nodes.
        if (!marker || w.floorId != floorId) continue;
        nodes.Set(seq,
                  DetouringNode{eng::Vec2(marker->position()), eng::Vec2(marker->localPosition()), w.adjoin});
    }
    if (nodes.empty()) return std::nullopt;

    const eng::Vec2 start(startPos);
    DetouringSight sight;
    // Sweeps a box of the given size instead of a thin line, so a gap narrower than that box
    // counts as blocked.
    sight.targetSees = [&](eng::Vec2 from, eng::Vec2 to) {
        const eng::Vec2 d = to - from;
        return !eng::Physics2D::BoxCast(from, size, 0, d, d.magnitude(), layerMask1);
    };
    // Sweeps from the waypoint towards the asker, lengthened by errorTolerance. Hits are taken in
    // the order returned: others on targetLayer are passed over, the asker's own transform gives
    // true, and a hit on a different layer before it gives false. A sweep that never meets the
    // asker is false too.
    sight.reachesAsker = [&](eng::Vec2 from) {
        const eng::Vec2 d = start - from;
        for (const auto& hit :
             eng::Physics2D::BoxCastAll(from, size, 0, d, d.magnitude() + errorTolerance, layerMask2)) {
            if (hit.collider->gameObject().layer() != targetLayer) return false;  // a wall comes first
            if (hit.transform == rigidBodyTransform) return true;
        }
        return false;
    };
    std::optional<int> found =
        SearchDetouringRoute(nodes, eng::Vec2(targetPos), start, errorTolerance, sight);
    if (!found) return std::nullopt;
    // The number found is a key of scratch, which was filled from this section with non-empty
    // markers only, so the lookup and the marker both hold.
    return it->second.At(*found).marker->position();
}
