#pragma once
// The detour waypoints of a play (m_detouring_pos): markers placed per section, each with its neighbours,
// and the route question answered over them with box casts against the stage (DetouringRoute.h).
// Waypoints are kept by section and floor: a character is routed over the waypoints of its own floor only.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/OrderedMap.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "player/DetouringRoute.h"
#include "stage/IDetouringPosManager.h"

struct DetouringPosEntity;
class IStage;

class DetouringPosManager : public IDetouringPosManager {
public:
    /// Master-data coordinates of a section to a stage position (IStage::GetPos).
    using GetPosFn = std::function<eng::Vec3(float x, float y, int section)>;
    /// The rows of one section and layout pattern (the current area and stage), by sequence number.
    using RowsFn = std::function<std::vector<DetouringPosEntity>(int section, int patternId)>;

    DetouringPosManager(GetPosFn getPos, RowsFn rows);
    /// The manager of a play: positions by the controller's GetPos, rows of AppData's area and stage.
    static std::unique_ptr<DetouringPosManager> ForPlay(IStage& gameController);

    void SetDetouringPos(eng::Transform& container, int sceneId, int patternId) override;
    bool IsBuilt(int sceneId) const override { return DetouringPosList.count(sceneId) != 0; }
    bool IsDetouringPos(int sceneId, int floorId) const override;
    std::optional<eng::Vec3> GetDetouringPos(int sceneId, int floorId, eng::Vec3 targetPos,
                                             eng::Vec3 startPos, const eng::Transform* rigidBodyTransform,
                                             int layerMask1, int layerMask2, int targetLayer,
                                             float errorTolerance, eng::Vec2 size) override;

    /// Does nothing (the play controller calls it during set-up).
    void CheckScenePattern() {}

    struct Waypoint {
        eng::Handle<eng::Transform> marker;
        int floorId = 1;
        std::vector<int> adjoin;
    };
    /// section -> sequence number -> waypoint.
    std::map<int, OrderedMap<int, Waypoint>> DetouringPosList;

private:
    GetPosFn getPos;
    RowsFn rows;
    /// The nodes of the question being answered (kept to reuse their storage).
    OrderedMap<int, DetouringNode> scratch;
};
