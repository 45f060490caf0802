#pragma once
// The decorative parts of a play (scenery and walls): the m_parts rows kept by section until their section
// comes near, their templates (m_resources_path type 3), and the creation of each part: placed in its
// floor's container by canvas pattern, sized to its anchors (its edge and polygon colliders with it),
// mirrored by reversed anchors, its shadow moved to the floor's shadow container.
#include <map>
#include <vector>

#include "core/LoadController.h"
#include "core/StageRows.h"
#include "engine/scene/Handle.h"

class IStage;
namespace eng {
class GameObject;
}

class PartsManager : public LoadController {
public:
    explicit PartsManager(IStage& gameController);

    /// Section id -> rows not yet created, in row order (lowest SceneAnchorMinY first).
    std::map<int, std::vector<PartsEntity>> PartsDict;

    /// Stores the rows of that section and pattern of the stage being played (when there are any).
    void LoadPatsData(int sceneId, int patternId);
    /// Stores rows directly (in row order).
    void SetPatsData(int sceneId, std::vector<PartsEntity> rows);
    /// Loads the templates of every stored row.
    eng::Routine LoadTemplate();
    /// The start: after a frame and a clean-up, every stored row of the section, then the section is dropped.
    eng::Routine SetParts(int sceneId);
    /// Every scroll step: the rows of section NowScene + 1 whose height the player has reached.
    void SetParts();
    /// Creates one part; nullptr when the circling rank excludes it or its template is missing.
    eng::GameObject* CreateParts(const PartsEntity& row);

    /// Whether the row is created at the circling rank.
    static bool IsCreateRank(const PartsEntity& row, int circlingRank);
    /// The scale that mirrors a part with reversed anchors: (1, -1, 0), (-1, 1, 0) or (1, 1, 1).
    static eng::Vec3 MirrorScale(float dx, float dy);

protected:
    ConstValue::ResourcesPath typeKey() const override { return ConstValue::ResourcesPath::Parts; }

private:
    eng::Handle<IStage> gameController;
};
