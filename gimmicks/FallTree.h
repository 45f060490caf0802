#pragma once
// A leaning tree with enemies on its trunk: it wobbles every 2.5 s until the time limit has counted
// executeTimeCount ticks, then falls (2.5 s); at 45 degrees its enemies jump off as real enemies, and its
// trunk's collider stretches over the whole lying tree, blocking the way. It never rises again.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "stage/GamePause.h"

class FallTree : public GamePause {
public:
    static constexpr float WOBBLE_TIME = 2.5f;
    static constexpr float FALL_TIME = 2.5f;

    eng::Handle<eng::EdgeCollider2D> Collider;
    eng::Handle<eng::AudioSource> Se;
    std::vector<eng::Handle<eng::RectTransform>> EnemyImageRectList;
    eng::Handle<eng::RectTransform> shadow;
    int executeTimeCount = 0;
    float rotation = -10;
    std::vector<eng::Vec2> defaultPoints;
    float defaultPointsMaxY = 0;
    float PointsMaxY = 0;
    bool pauseFlag = false;
    bool pauseSeFlag = false;
    bool createEnemyFlag = false;
    std::vector<int> enemyKeyList;
    bool direction = false;

    void Init(IStage& controller, int executeTime, bool mirrored, std::vector<int> enemyKeys, int floor);
    void Update() override;
    /// The tree lies (its fall has begun).
    bool IsFalling() const { return falling; }
    /// The lean now (degrees, 0 upright to 90 lying).
    float Lean() const;

    static void Fields(eng::Schema<FallTree>& s) {
        s("Collider", &FallTree::Collider);
        s("Se", &FallTree::Se);
        s("EnemyImageRectList", &FallTree::EnemyImageRectList);
        s("shadow", &FallTree::shadow);
    }

protected:
    void OnGamePause(bool pause) override;

private:
    void fallCheck();
    void changeColliderSize();
    void restart();
    bool waiting = true;
    bool falling = false;
    int floorId = 1;
    int shownFigures = 0;
};
