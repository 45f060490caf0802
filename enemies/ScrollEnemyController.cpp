/*
 * Builds a line of figures over several frames, marches it a step a frame and finally lets it run
 * out. The build leaves behind enemyList, the waiting endEnemy and createPos, which ends up as the
 * base for re-entry. While endEnemy exists MarchStep lets figures wrap; runOut moves it into the
 * list, which stops the wrapping. The list is changed and walked under listLock.
 */
#include "enemies/ScrollEnemyController.h"

#include "core/AppData.h"
#include "enemies/ScrollEnemy.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"

ENG_REGISTER_COMPONENT(ScrollEnemyController);

void ScrollEnemyController::Init(std::function<void()> completeInit) {
    std::vector<ScrollEnemyEntity> rows;
    if (AppData* app = AppData::Instance()) rows = app->Db().GetScrollEnemy();
    Init(std::move(completeInit), std::move(rows));
}

void ScrollEnemyController::Init(std::function<void()> completeInit, std::vector<ScrollEnemyEntity> rows) {
    StartCoroutine(build(std::move(completeInit), std::move(rows)));
}

void ScrollEnemyController::StartEndRoll(std::function<void()> completeEndRollAnime_) {
    completeEndRollAnime = std::move(completeEndRollAnime_);
    // A second march coroutine would step the figures twice a frame.
    if (marching) return;
    marching = true;
    StartCoroutine(march());
}

void ScrollEnemyController::CompleteAtherAnime() {
    if (!marching) StartEndRoll(nullptr);
    StartCoroutine(runOut());
}

ScrollEnemy* ScrollEnemyController::makeFigure(const eng::Template& tpl, float worldX,
                                               const ScrollEnemyEntity& row) {
    eng::GameObject* obj = tpl.Instantiate(&transform());
    auto* figure = obj ? obj->GetComponent<ScrollEnemy>() : nullptr;
    if (!figure) {
        if (obj) eng::GameObject::Destroy(obj);
        eng::LogError("ending parade: the template '", TEMPLATE_PATH, "' has no ScrollEnemy on its root");
        return nullptr;
    }
    const eng::Vec3 here = transform().position();
    obj->transform().SetPosition({worldX, here.y, here.z});
    figure->Init(row);
    return figure;
}

eng::Routine ScrollEnemyController::build(std::function<void()> completeInit,
                                          std::vector<ScrollEnemyEntity> rows) {
    eng::Handle<ScrollEnemyController> self(this);
    const eng::Transform* start = startCreatePos.Get();
    const float startX = start ? start->position().x : transform().position().x;
    if (!start) eng::LogError("ending parade: no start position set on '", gameObject().name, "'");
    createPos = startX;
    {
        std::lock_guard<std::mutex> guard(listLock);
        enemyList.clear();
    }
    co_await eng::Wait::NextFrame();

    const std::shared_ptr<eng::ResourceRequest<eng::Template>> request =
        eng::Resources::LoadAsync<eng::Template>(TEMPLATE_PATH);
    while (!request->isDone) co_await eng::Wait::NextFrame();
    std::shared_ptr<eng::Template> tpl = request->asset;
    if (!tpl) eng::LogError("ending parade: the figure template '", TEMPLATE_PATH, "' cannot be loaded");

    const float worldScaleX = transform().lossyScale().x;
    float templateScaleX = 1;
    if (tpl) {
        for (const ScrollEnemyEntity& row : rows) {
            // FrontSpace is the gap ahead of a figure, scaled to world units: from 0 at scale 0.5,
            // gaps of 200 and 300 place figures at -100 and -250. A figure that cannot be made
            // still leaves its gap.
            createPos -= row.FrontSpace * worldScaleX;
            if (ScrollEnemy* figure = makeFigure(*tpl, createPos, row)) {
                templateScaleX = figure->transform().localScale().x;
                // The guard ends with this block, before the co_await; held across it, the lock
                // would still be taken when MarchStep asks for it.
                std::lock_guard<std::mutex> guard(listLock);
                enemyList.emplace_back(figure);
                figure->transform().SetAsFirstSibling();
            }
            co_await eng::Wait::NextFrame();
        }
        // The closing figure stays out of enemyList, so the march does not move it until runOut.
        ScrollEnemyEntity last;
        last.ImageId = END_ENEMY_IMAGE_ID;
        if (ScrollEnemy* figure = makeFigure(*tpl, startX - END_ENEMY_OFFSET, last)) {
            templateScaleX = figure->transform().localScale().x;
            endEnemy = eng::Handle<ScrollEnemy>(figure);
        }
        co_await eng::Wait::NextFrame();
    }
    const float firstSpace = rows.empty() ? 0 : rows.front().FrontSpace;
    // Turns the last figure's x into the re-entry base: with the start at -100, the last figure at
    // -900, this node at 0 and a first gap of 200 at scale 1, it becomes -600.
    createPos += (transform().position().x - startX) + firstSpace * templateScaleX;
    // Set before the callback, so the callback already sees the line as ready.
    IsInit = true;
    if (completeInit) completeInit();
}

bool ScrollEnemyController::MarchStep() {
    std::lock_guard<std::mutex> guard(listLock);
    const bool lineLoops = endEnemy.Get() != nullptr;
    bool moved = false;
    for (const auto& handle : enemyList)
        if (ScrollEnemy* figure = handle.Get()) moved |= figure->Move(speed, createPos, lineLoops);
    movedLastStep = moved;
    return moved;
}

eng::Routine ScrollEnemyController::march() {
    for (;;) {
        MarchStep();
        co_await eng::Wait::NextFrame();
    }
}

eng::Routine ScrollEnemyController::runOut() {
    co_await eng::Wait::Seconds(waitEnd);
    const eng::Transform* start = startCreatePos.Get();
    // With the start at -100 the limit is -200: a figure at -200 leaves the list and halts, one at
    // -199 marches on. Erased figures are not destroyed.
    const float limit = (start ? start->position().x : transform().position().x) - LEFT_BEHIND;
    std::lock_guard<std::mutex> guard(listLock);
    std::erase_if(enemyList, [limit](const eng::Handle<ScrollEnemy>& handle) {
        const ScrollEnemy* figure = handle.Get();
        return !figure || figure->transform().position().x <= limit;
    });
    // The closing figure is handed over once; a later call has none to add.
    if (ScrollEnemy* last = endEnemy.Get()) enemyList.emplace_back(last);
    endEnemy = {};
    runningOut = true;
    // Keeps IsFinished false until a step taken after this point finds nothing moving.
    movedLastStep = true;
}
