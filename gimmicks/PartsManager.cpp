/*
 * Keeps part rows per section and turns them into placed, sized scene objects. Rows are stored
 * sorted by height, their templates are loaded, and then one of the two SetParts creates them: the
 * routine takes a whole section at once, the plain one takes rows as the player climbs. Both
 * remove rows from PartsDict as they go, so a row is tried once. CreateParts does the building and
 * may turn a row down by rank, floor or missing template.
 */
#include "gimmicks/PartsManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "stage/IStage.h"

PartsManager::PartsManager(IStage& gc) : gameController(&gc) {}

void PartsManager::LoadPatsData(int sceneId, int patternId) {
    AppData* app = AppData::Instance();
    if (!app) return;
    SetPatsData(sceneId, app->GetPartsList(sceneId, patternId));
}

void PartsManager::SetPatsData(int sceneId, std::vector<PartsEntity> rows) {
    // An empty list leaves rows already stored for the section in place; a filled one replaces
    // them.
    if (rows.empty()) return;
    // The plain SetParts stops at the first row above the player, so it relies on this ascending
    // order. Rows of equal height go by SequenceNo.
    std::stable_sort(rows.begin(), rows.end(), [](const PartsEntity& a, const PartsEntity& b) {
        return a.SceneAnchorMinY != b.SceneAnchorMinY ? a.SceneAnchorMinY < b.SceneAnchorMinY
                                                      : a.SequenceNo < b.SequenceNo;
    });
    PartsDict[sceneId] = std::move(rows);
}

// Works from the rows still waiting in PartsDict, so it belongs after they are stored and before
// SetParts removes them.
eng::Routine PartsManager::LoadTemplate() { co_await LoadUseTemplate(PartsDict); }

eng::Routine PartsManager::SetParts(int sceneId) {
    co_await eng::Wait::NextFrame();
    if (AppData* app = AppData::Instance()) app->GCColect();
    auto it = PartsDict.find(sceneId);
    if (it == PartsDict.end()) co_return;
    // The rows are taken out of the map before the first part is made, so the scrolling SetParts
    // cannot create them again.
    auto rows = std::move(it->second);
    PartsDict.erase(it);
    for (auto& row : rows) CreateParts(row);
}

void PartsManager::SetParts() {
    IStage* gc = gameController.Get();
    if (!gc) return;
    int section = gc->NowScene + 1;
    auto it = PartsDict.find(section);
    if (it == PartsDict.end()) return;
    float f = gc->GetPlayerYByScenePos();
    auto& rows = it->second;
    // With the player at 0.4 and rows at 0.1, 0.3 and 0.7, the first two are created and the third
    // waits for a later call.
    while (!rows.empty() && rows.front().SceneAnchorMinY <= f) {
        // Copied, because the erase below would leave a reference to the front row pointing at
        // another row or at none.
        PartsEntity row = rows.front();
        rows.erase(rows.begin());
        CreateParts(row);
    }
    if (rows.empty()) PartsDict.erase(section);
}

bool PartsManager::IsCreateRank(const PartsEntity& row, int circlingRank) {
    if (circlingRank < row.CreateStartRank) return false;
    // An end rank of 0 or less means no upper limit: start 2 and end 0 accept rank 5, start 2 and
    // end 3 refuse rank 4.
    if (row.CreateEndRank > 0 && row.CreateEndRank < circlingRank) return false;
    return true;
}

// Mirrors only when exactly one axis is reversed: dx 0.2 and dy -0.3 give (1, -1, 0). Both
// reversed or neither give (1, 1, 1).
eng::Vec3 PartsManager::MirrorScale(float dx, float dy) {
    if (dy < 0 && dx >= 0) return {1, -1, 0};
    if (dy >= 0 && dx < 0) return {-1, 1, 0};
    return {1, 1, 1};
}

namespace {
void setSize(eng::Transform* t, float w, float h) {
    // The cast gives null for a null or plain transform, so callers may pass a child that does not
    // exist.
    if (auto* rt = dynamic_cast<eng::RectTransform*>(t)) {
        rt->SetSizeWithCurrentAnchors(0, w);
        rt->SetSizeWithCurrentAnchors(1, h);
    }
}

}  // namespace

eng::GameObject* PartsManager::CreateParts(const PartsEntity& row) {
    IStage* gc = gameController.Get();
    AppData* app = AppData::Instance();
    if (!gc) return nullptr;
    int rank = app ? app->SaveData().CirclingRank() : 1;
    if (!IsCreateRank(row, rank)) return nullptr;
    if (!gc->CheckFloorId(row.FloorId, "CreateParts")) return nullptr;
    auto tpl = GetTemplate(row.TemplateIndex);
    if (!tpl) return nullptr;

    using P = ConstValue::CanvasPattern;
    // A value that is no pattern: the part is made among the scene's roots.
    eng::Transform* parent = gc->RowContainer(row.CanvasPattern, row.FloorId).value_or(nullptr);
    eng::GameObject* obj = tpl->Instantiate(parent);
    if (!obj) return nullptr;
    eng::Transform& root = obj->transform();

    float W = gc->CanvasWidth(), H = gc->SceneSizeY();
    float dx = row.SceneAnchorMaxX - row.SceneAnchorMinX;
    float dy = row.SceneAnchorMaxY - row.SceneAnchorMinY;
    // Measured before any resizing below, since the collider factors compare the final size with
    // the template's own.
    eng::Rect rootRect = obj->rectTransform() ? obj->rectTransform()->rect() : eng::Rect{};
    float tw = rootRect.width, th = rootRect.height;
    bool point = dx == 0 && dy == 0;

    switch (row.CanvasPattern) {
        case P::World: {
            eng::Transform* child = root.GetChild(0);
            if (child) {
                child->SetLocalPosition({0, 0, 0});
                if (auto* rt = dynamic_cast<eng::RectTransform*>(child)) {
                    rt->pivot.y = 0;
                    rt->SetLocalPosition({0, 0, 0});
                }
            }
            // A row whose anchors coincide names a spot, not a size, so the child takes the
            // template's size. dx and dy are then derived from it: width 200 on a canvas of 1000
            // gives 0.2, which makes the collider factor further down 0.2 * 1000 / 200 = 1.
            if (point) {
                setSize(child, tw, th);
                dx = W != 0 ? tw / W : 0;
                dy = H != 0 ? th / H : 0;
            } else {
                setSize(child, std::fabs(dx) * W, std::fabs(dy) * H);
                if (child) setSize(child->GetChild(0), std::fabs(dx) * W, std::fabs(dy) * H);
            }
            if (child) gc->AddCanvasList(row.FloorId, &root, child->gameObject().GetComponent<eng::Canvas>());
            break;
        }
        case P::BackGround:
        case P::WorldOverLay:
        case P::BgBeforeItem:
        case P::BgBeforeShadow:
        case P::BgBeforeItemBefore:
            // Anchor spans are fractions of the canvas width and section height: 0.25 of 1000 is
            // 250. Reversed anchors give negative spans, which mean mirroring, so the size uses
            // the absolute value.
            setSize(&root, std::fabs(dx) * W, std::fabs(dy) * H);
            break;
        default:
            break;
    }
    bool floorImages =
        row.FloorId >= 2 && (row.CanvasPattern == P::BackGround || row.CanvasPattern == P::BgBeforeItem ||
                             row.CanvasPattern == P::BgBeforeShadow);
    if (floorImages) {
        // Images of upper floors are listed per floor, and start half transparent when the player
        // is on floor 1 at that moment.
        bool below = gc->PlayerView() && gc->PlayerView()->nowFloor() == 1;
        auto& list = gc->ImageinFloor[row.FloorId];
        for (eng::Image* image : obj->GetComponentsInChildren<eng::Image>(true)) {
            list.emplace_back(image);
            if (below) image->color.a = 0.5f;
        }
    }
    if (row.ImagePath && !row.ImagePath->empty()) {
        eng::GameObject* tagged = MyLibrary::SelectChildByTag(obj, "Image");
        if (auto* image = tagged ? tagged->GetComponent<eng::Image>() : nullptr) {
            image->SetSpriteByPath(ConstValue::PARTS_IMAGE_PATH + *row.ImagePath);
            image->SetEnabled(true);
        }
    }

    // A spanning part is placed at the middle of its x anchors and the lower of its y anchors,
    // whichever way round they are: x 0.2 to 0.6 gives 0.4.
    eng::Vec3 pos = point ? gc->GetPos(row.SceneAnchorMinX, row.SceneAnchorMinY, row.SceneId)
                          : gc->GetPos((row.SceneAnchorMinX + row.SceneAnchorMaxX) / 2,
                                       std::min(row.SceneAnchorMinY, row.SceneAnchorMaxY), row.SceneId);
    root.SetLocalPosition(pos);
    root.SetLocalEulerAngles({0, 0, row.Rotation});
    root.SetLocalScale(MirrorScale(dx, dy));
    obj->name = "Parts" + std::to_string(row.SceneId) + "," + std::to_string(row.SequenceNo);

    // The shapes follow the part's size. A template whose root rectangle has no width (or height) gives
    // no proportion to follow on that axis: its shapes keep that axis as they are.
    float sx = tw != 0 ? std::fabs(dx) * W / tw : 1;
    // With a template height of 100, a span of 0.3 and sections of 1000 the factor is 3, so a
    // collider point at y 50 moves to 150.
    float sy = th != 0 ? std::fabs(dy) * H / th : 1;
    if (tw == 0 || th == 0)
        eng::LogWarning("PartsManager: template ", row.TemplateIndex, " has a root rectangle of size 0 (",
                        obj->name, "); its colliders are not resized on that axis");
    auto scaled = [&](std::vector<eng::Vec2> points) {
        for (auto& p : points) p = {p.x * sx, p.y * sy};
        return points;
    };
    // Resizing a rectangle does not move collider points, so they are scaled here, and each
    // collider's layer is converted for the row's floor.
    for (auto* edge : obj->GetComponentsInChildren<eng::EdgeCollider2D>(true)) {
        edge->SetPoints(scaled(edge->points()));
        edge->gameObject().SetLayer(ConstValue::GetFloorLayer(edge->gameObject().layer(), row.FloorId));
    }
    for (auto* poly : obj->GetComponentsInChildren<eng::PolygonCollider2D>(true)) {
        // Only path 0 is scaled, and the count check covers a polygon without paths.
        if (poly->pathCount() > 0) poly->SetPath(0, scaled(poly->GetPath(0)));
        poly->gameObject().SetLayer(ConstValue::GetFloorLayer(poly->gameObject().layer(), row.FloorId));
    }

    // Runs once position, rotation and scale are set, so the shadow is handled with the part in
    // its final place.
    gc->PlaceRowShadow(*obj, row.ShadowFlag, row.FloorId);
    return obj;
}
