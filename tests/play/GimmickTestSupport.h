#pragma once
// A bare stage with the game-wide state of area 2 stage 2 and the shipped gimmick templates, and rows of
// m_gimmick built in code.
#include <memory>
#include <string>

#include "core/AppData.h"
#include "core/DbListParsers.h"
#include "gimmicks/DarkMaskManager.h"
#include "gimmicks/GimmickManager.h"
#include "tests/play/PlayTestSupport.h"

namespace play_test {

struct GimmickStage : BareStage {
    AppData* app = nullptr;
    explicit GimmickStage(int sections = 5, int floors = 1) : BareStage(sections, floors) {
        app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
        app->AreaId = 2;
        app->StageId = 2;
        gc->GimmickMgr = std::make_unique<GimmickManager>();
        gc->DarkMaskMgr = std::make_unique<DarkMaskManager>(std::vector<eng::Image*>{}, 0);
    }
    /// The objects created in the floor's background parts container, in order.
    eng::Transform* created(int index, int floor = 1) const {
        eng::Transform* c = gc->BgPartsContainerList[floor - 1].Get();
        return c && index < c->childCount() ? c->GetChild(index) : nullptr;
    }
    int createdCount(int floor = 1) const { return gc->BgPartsContainerList[floor - 1]->childCount(); }
    /// The text shown in the play's text window now, "" when none.
    std::string shownText() const {
        if (!gc->textController || !gc->textController->IsDisplay()) return "";
        return gc->textController->DisplayText().value_or("");
    }
    /// Closes every queued text (each block's close action runs).
    void closeTexts() {
        for (int i = 0; i < 20 && gc->textController && gc->textController->IsDisplay(); ++i)
            gc->textController->OnClick_NextButton();
    }
};

/// A row of a kind at anchors, with parameters written as in the master data ("4/201,5/3").
inline GimmickEntity gimmickRow(int kind, eng::Vec2 min, eng::Vec2 max, const std::string& list = "",
                                int scene = 1, int floor = 1) {
    GimmickEntity g;
    g.AreaId = 2;
    g.StageId = 2;
    g.SceneId = scene;
    g.FloorId = floor;
    g.PatternId = 1;
    g.SequenceNo = 1;
    g.GimmickId = kind;
    g.TemplateIndex = kind;
    g.SceneAnchorMinX = min.x;
    g.SceneAnchorMinY = min.y;
    g.SceneAnchorMaxX = max.x;
    g.SceneAnchorMaxY = max.y;
    g.TargetPatternAndIdList = db_lists::ParseTargetList(list);
    return g;
}

}  // namespace play_test
