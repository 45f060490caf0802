#pragma once
// The parade of enemy figures under the ending's credits. Init builds the line from m_scroll_enemy (one
// figure a frame, leftwards from startCreatePos) and a last figure waiting off-screen; StartEndRoll marches
// it every frame, figures that pass their anchor re-entering at the tail; CompleteAtherAnime, after waitEnd
// seconds, stops the figures left far behind, sends the last figure in and ends the wrapping, so the line
// runs out and every figure comes to stand at its anchor.
//
// The ending screen calls Init, StartEndRoll and CompleteAtherAnime; nothing else is needed to drive it.
#include <functional>
#include <mutex>
#include <vector>

#include "core/TextRows.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

class ScrollEnemy;
namespace eng {
class Template;
}

class ScrollEnemyController : public eng::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Templates/S14/ScrollEnemyTemplate";
    /// The image of the figure that closes the line.
    static constexpr int END_ENEMY_IMAGE_ID = 59;
    /// The closing figure waits this far left of the start.
    static constexpr float END_ENEMY_OFFSET = 200;
    /// At the run-out, figures standing this far left of the start or more stop where they are.
    static constexpr float LEFT_BEHIND = 100;

    bool IsInit = false;
    eng::Handle<eng::Transform> startCreatePos;
    float createPos = 0;
    /// Canvas units a frame.
    float speed = 4;
    /// Seconds between CompleteAtherAnime and the run-out.
    float waitEnd = 1;

    static void Fields(eng::Schema<ScrollEnemyController>& s) {
        s("startCreatePos", &ScrollEnemyController::startCreatePos);
        s("speed", &ScrollEnemyController::speed);
        s("waitEnd", &ScrollEnemyController::waitEnd);
    }

    /// Builds the line; completeInit is called once it stands (also when the template cannot be had: the
    /// line is then empty and the reason logged).
    void Init(std::function<void()> completeInit);
    /// Builds the line from the given rows instead of the master data's.
    void Init(std::function<void()> completeInit, std::vector<ScrollEnemyEntity> rows);
    /// Starts the march (once; a second call keeps the first). The march has no end of its own: the callback
    /// is kept and never called.
    void StartEndRoll(std::function<void()> completeEndRollAnime);
    /// Starts the run-out. Also starts the march when StartEndRoll was never called, so the line always runs
    /// out. A second call only stops again the figures left behind.
    void CompleteAtherAnime();

    /// The figures on the move, in creation order.
    const std::vector<eng::Handle<ScrollEnemy>>& EnemyList() const { return enemyList; }
    /// The closing figure while it waits (null once it has been sent in).
    ScrollEnemy* EndEnemy() const { return endEnemy.Get(); }
    bool IsMarching() const { return marching; }
    /// The run-out has begun and no figure moved in the last step: the parade is over.
    bool IsFinished() const { return runningOut && !movedLastStep; }

    /// One step of the march: every figure of the list that still exists moves once. Whether any moved.
    bool MarchStep();

private:
    eng::Routine build(std::function<void()> completeInit, std::vector<ScrollEnemyEntity> rows);
    eng::Routine march();
    eng::Routine runOut();
    ScrollEnemy* makeFigure(const eng::Template& tpl, float worldX, const ScrollEnemyEntity& row);

    std::mutex listLock;
    std::vector<eng::Handle<ScrollEnemy>> enemyList;
    eng::Handle<ScrollEnemy> endEnemy;
    std::function<void()> completeEndRollAnime;
    bool marching = false;
    bool runningOut = false;
    bool movedLastStep = true;
};
