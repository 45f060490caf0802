/*
 * Handles an item from its drop to its end: taken by touch, collected at the end of the game, sunk
 * in a swamp, or crushed by an enemy in the DepressedPopItem kind. Init may switch the colliders
 * off for the drop, and DropComplete either switches them on or starts the sinking that Update
 * plays. isExecute marks an item as used up, and both trigger methods check it first.
 */
#include "gimmicks/PopItem.h"

#include <algorithm>
#include <cmath>

#include "core/AppData.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(PopItem);
ENG_REGISTER_COMPONENT(DepressedPopItem);

namespace {
// Starts with the object itself and climbs to the nearest one tagged "Floor"; null when there is
// none.
eng::GameObject* floorOf(eng::GameObject* o) {
    for (; o; o = o->parent())
        if (o->CompareTag("Floor")) return o;
    return nullptr;
}
}  // namespace

void PopItem::Init(TriggerAction action, bool displayText, int popItemId, bool effectFlag,
                   IStage& gameController, bool rare, bool dropFlag) {
    triggerAction = std::move(action);
    displayTextFlag = displayText;
    PopItemId = static_cast<ConstValue::PopItem>(popItemId);
    rareFlag = rare;
    if (effectFlag)
        if (eng::Animator* effect = Effect.Get()) {
            // Once moved to this container the effect is no longer a child of the item, so
            // triggerValue destroys it separately.
            if (eng::Transform* container = gameController.HpGuageContainer.Get())
                effect->transform().SetParent(container, true);
            gameController.HpBarSortList.emplace_back(&effect->transform());
            effect->Play("PopItemEffect");
        }
    // A falling item cannot be touched; the colliders are remembered so that DropComplete can
    // enable them.
    if (dropFlag) {
        for (auto* c : gameObject().GetComponentsInChildren<eng::Collider2D>(true)) {
            colliderArray.emplace_back(c);
            c->SetEnabled(false);
        }
    }
    // The swamp look comes with the swamps.
}

bool PopItem::sameFloor(const eng::Collider2D& other) const {
    // Two objects that both lie outside any floor compare null with null and count as the same
    // floor.
    return floorOf(&gameObject()) == floorOf(&other.gameObject());
}

void PopItem::trigger(eng::Collider2D& other) {
    if (isExecute || !sameFloor(other)) return;
    take();
}

void PopItem::take() {
    eng::Transform* effect = triggerValue();
    if (triggerAction) triggerAction(displayTextFlag, PopItemId, effect);
    if (removeMoveAction) removeMoveAction();
    eng::GameObject::Destroy(&gameObject());
}

eng::Transform* PopItem::triggerValue() {
    AppData* app = AppData::Instance();
    if (rareFlag && app) app->SaveData().ChangeRareItem(app->AreaId, app->StageId);
    isExecute = true;
    eng::Transform* out = nullptr;
    // The effect's transform is handed on only while its "PopItemEffect" state is current;
    // otherwise the action gets null.
    if (eng::Animator* effect = Effect.Get();
        effect && effect->GetCurrentAnimatorStateInfo().IsName("PopItemEffect")) {
        out = &effect->transform();
        eng::GameObject::Destroy(&effect->gameObject());
    }
    if (eng::GameObject* anime = dropAnime.Get()) eng::GameObject::Destroy(anime);
    return out;
}

// Unlike take, this always passes false for the text flag, and neither calls removeMoveAction nor
// destroys the item.
void PopItem::EndGameGet() {
    eng::Transform* effect = triggerValue();
    if (triggerAction) triggerAction(false, PopItemId, effect);
}

// Applies only in areas above 6 on stages 3 and 4. The item counts as inside when the rays up and
// down, 200 units each, meet the same swamp object; two different ones above and below do not
// count.
bool PopItem::insideHell() const {
    AppData* app = AppData::Instance();
    if (!app || app->AreaId <= 6 || (app->StageId != 3 && app->StageId != 4)) return false;
    eng::Vec3 p = transform().position();
    eng::QueryFilter pits(ConstValue::LayerBit(ConstValue::GameLayer::Swamp));
    eng::RaycastHit2D up = eng::Physics2D::Raycast({p.x, p.y}, {0, 1}, 200, pits);
    eng::RaycastHit2D down = eng::Physics2D::Raycast({p.x, p.y}, {0, -1}, 200, pits);
    return up.collider && down.collider && &up.collider->gameObject() == &down.collider->gameObject();
}

void PopItem::DropComplete(bool, bool, eng::Transform* parent, float hight, int frameCount) {
    // Carried by a moving floor comes with the moving floors.
    if (insideHell()) {
        sinking = true;
        sinkElapsed = 0;
        int fps = std::max(1, eng::Application::targetFrameRate());
        // Sinking takes three times the given frames: 20 frames at 60 per second give 60 / 60 = 1
        // second. The lower bounds of 1 keep a zero or negative rate or count out of the division.
        sinkTime = static_cast<float>(std::max(1, frameCount) * 3) / static_cast<float>(fps);
        sinkFrom = transform().localPosition();
        sinkBy = {0, transform().lossyScale().y * hight * -1.5f, 0};
        sinkScale = transform().localScale();
        // Leaves before the colliders are enabled, so an item that had them switched off stays
        // untouchable while it sinks.
        return;
    }
    for (auto& h : colliderArray)
        if (eng::Collider2D* c = h.Get()) c->SetEnabled(true);
    if (eng::GameObject* anime = dropAnime.Get()) {
        anime->SetActive(true);
        if (parent) anime->transform().SetParent(parent, true);
        anime->transform().SetEulerAngles({0, 0, 0});
    }
}

void PopItem::Update() {
    if (!sinking) return;
    sinkElapsed += eng::Time::deltaTime();
    float t = std::min(1.0f, sinkTime > 0 ? sinkElapsed / sinkTime : 1.0f);
    transform().SetLocalPosition(sinkFrom + sinkBy * t);
    // The position moves evenly but the scale follows a smooth curve: t = 0.25 leaves about 0.84
    // of the size, t = 0.5 leaves half, t = 1 nothing.
    float s = 1 - (t * t * (3 - 2 * t));
    transform().SetLocalScale(sinkScale * s);
    if (t >= 1) {
        sinking = false;
        eng::GameObject::Destroy(&gameObject());
    }
}

// A player takes the item as usual, while an enemy crushes it; other layers have no effect.
void DepressedPopItem::trigger(eng::Collider2D& other) {
    if (isExecute || !sameFloor(other)) return;
    using L = ConstValue::GameLayer;
    int layer = other.gameObject().layer();
    if (layer == static_cast<int>(L::Player1F) || layer == static_cast<int>(L::Player2F)) {
        take();
        return;
    }
    if (layer != static_cast<int>(L::Enemy1F) && layer != static_cast<int>(L::Enemy2F)) return;
    // The crushed item is not destroyed: it stays as scenery with its second child shown in place
    // of the first, and this flag makes later contacts do nothing.
    isExecute = true;
    SetEnabled(false);
    if (auto* own = GetComponent<eng::Collider2D>()) own->SetEnabled(false);
    if (eng::Transform* normal = transform().GetChild(0)) normal->gameObject().SetActive(false);
    if (eng::Transform* crushed = transform().GetChild(1)) crushed->gameObject().SetActive(true);
}
