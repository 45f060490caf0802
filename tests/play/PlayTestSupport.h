#pragma once
// A play controller on a bare stage (canvas, floor containers, a player rectangle) in an empty scene, for
// the controller's own rules; and the real game scene for the stage built from master data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "play/GameController.h"

namespace play_test {

inline eng::RectTransform* makeRect(const std::string& name, eng::Transform* parent, eng::Vec2 size,
                                    eng::Vec2 pivot = {0, 0}, eng::Vec2 anchor = {0.5f, 0.5f}) {
    eng::GameObject* g = eng::GameObject::Create(name, parent, true);
    auto* rt = g->rectTransform();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    return rt;
}

/// A stage of `sections` sections on `floors` floors, laid out like the game scene: a 750 x 1334 canvas, per
/// floor a world and a background rectangle (origin at the stage's bottom-left) with its containers, the
/// player's rectangle in the floor-1 world.
struct BareStage {
    eng::HeadlessHarness harness;
    eng::RectTransform* canvas = nullptr;
    GameController* gc = nullptr;
    std::vector<eng::RectTransform*> worlds, backgrounds;
    eng::RectTransform* player = nullptr;
    eng::RectTransform* overlay = nullptr;

    /// A test's Player (a member of a derived stage, or a local after the stage) is gone by now: the
    /// controller must not read it when the harness quits.
    ~BareStage() {
        if (gc) gc->PlayerData = nullptr;
    }
    BareStage(const BareStage&) = delete;
    BareStage& operator=(const BareStage&) = delete;

    explicit BareStage(int sections = 5, int floors = 1,
                       ConstValue::ScrollType scroll = ConstValue::ScrollType::Scroll)
        : harness(ZOMBIE_TEST_ASSETS) {
        canvas = makeRect("GameCanvas", nullptr, {750, 1334}, {0.5f, 0.5f});
        canvas->gameObject().AddComponent<eng::Canvas>();
        eng::GameObject* ctl = eng::GameObject::Create("GameController");
        gc = ctl->AddComponent<GameController>();
        gc->CanvasRect = canvas;
        for (int f = 1; f <= 2; ++f) {
            auto* floor = makeRect("Floor" + std::to_string(f), canvas, {0, 0}, {0.5f, 0.5f});
            floor->anchorMin = {0, 0};
            floor->anchorMax = {1, 1};
            floor->gameObject().tag = "Floor";
            auto* inner = makeRect("Stage", floor, {750, 1334}, {0.5f, 0.5f});
            auto* bg = makeRect("StageRectBackGround" + std::to_string(f), inner, {750, 1034});
            bg->anchoredPosition = {-375, -667};
            auto* world = makeRect("StageRectWorld" + std::to_string(f), inner, {750, 1034});
            world->anchoredPosition = {-375, -667};
            worlds.push_back(world);
            backgrounds.push_back(bg);
            gc->StageRectWorldList.emplace_back(world);
            gc->stageRectBackGroundList.emplace_back(bg);
            for (auto* list : {&gc->BgPartsContainerList, &gc->BgItemContainerList, &gc->ShadowContainerList,
                               &gc->BgBeforeItemContainerList, &gc->BgBeforeShadowContainerList}) {
                auto* c = makeRect("Container", bg, {0, 0});
                c->anchorMin = {0, 0};
                c->anchorMax = {1, 1};
                list->emplace_back(c);
            }
        }
        overlay = makeRect("StageRectWorldOverLay", canvas, {750, 1034});
        overlay->anchoredPosition = {-375, -667};
        gc->stageRectWorldOverLay = overlay;
        gc->OverLayObjContainer = &makeRect("OverLayObjContainer", overlay, {750, 1034})->transform();
        player = makeRect("Player", worlds[0], {110, 150}, {0.5f, 0}, {0, 0});
        gc->PlayerRect = player;

        StageEntity stage;
        stage.AreaId = 1;
        stage.StageId = 1;
        stage.ScrollType = scroll;
        stage.UseFloor = floors;
        stage.CharaScale = 1;
        gc->stageData = stage;
        for (int s = 1; s <= sections; ++s) {
            SceneEntity row;
            row.AreaId = 1;
            row.StageId = 1;
            row.SceneId = s;
            row.PatternId = 1;
            row.EnemyPopInterval = 4000 + s;
            gc->sceneDataList.Add(s, row);
        }
    }

    float S() const { return gc->SceneSizeY(); }
    /// Puts the player at a local y of the floor-1 world.
    void playerAt(float y, float x = 375) { player->SetLocalPosition({x, y, 0}); }
    /// A stage object at a local position on floor 1, registered for drawing order.
    eng::RectTransform* object(const std::string& name, float x, float y, bool withCanvas = true) {
        auto* rt = makeRect(name, worlds[0], {50, 50}, {0.5f, 0}, {0, 0});
        rt->SetLocalPosition({x, y, 0});
        if (withCanvas)
            gc->AddCanvasList(1, rt, rt->gameObject().AddComponent<eng::Canvas>());
        else
            gc->AddStageSortList(1, rt);
        return rt;
    }
};

}  // namespace play_test
