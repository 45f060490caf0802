/*
 * Keeps a stage character's hit points, floor, water and shadow in step with the objects that show
 * them. init comes first: it stores the controller that the floor, water and shadow code reads,
 * and sets nowHp before the bar is started from it. From then on Damage turns a blow into a signed
 * amount for ChangeHp, which clamps it, updates the bar and calls dead. SetNowFloor and
 * ChangeSwampImage act only on a real change, while OnFrame copies the parent's place and scale to
 * the shadow, which may hang under a floor container and so not move with the parent by itself.
 */
#include "player/Character.h"

#include <cmath>

#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "screens/Guage.h"
#include "stage/IStage.h"

namespace {
void setFloorLayer(eng::GameObject& obj, int floor) {
    obj.SetLayer(ConstValue::GetFloorLayer(obj.layer(), floor));
}

// The right-hand column of the ten-key pad: down-right, right and up-right.
bool isRightHand(int key) { return key == 3 || key == 6 || key == 9; }
}  // namespace

eng::RectTransform* Character::bodyAreaRect() const {
    auto* c = bodyCollider.Get();
    return c ? c->gameObject().rectTransform() : nullptr;
}

eng::Transform* Character::parent() const {
    auto* body = parentRigid.Get();
    return body ? &body->transform() : nullptr;
}

// A stored 4 on an image with x scale -1 gives 6. A key that is already right-hand is returned
// unchanged, so it is not turned back to the left.
int Character::FacingTenKey() const {
    const eng::Image* image = thisImage.Get();
    const bool mirrored = image && image->transform().localScale().x < 0;
    if (mirrored && !isRightHand(directionTenKey)) return MyLibrary::FlipHorizontalTenKey(directionTenKey);
    return directionTenKey;
}

// Gives nullptr when no ancestor has the tag or the tagged object holds no Character, so callers
// must test the result.
Character* Character::Of(eng::Collider2D& collider) {
    eng::GameObject* script = MyLibrary::SelectParentByTag(collider.gameObject(), "Script");
    return script ? script->GetComponent<Character>() : nullptr;
}

void Character::init(IStage& controller, int sequance, float scale, float hp, int floorId) {
    gameController.Reset(&controller);
    sequanceNo_ = sequance;
    nowHp = hp;

    eng::Transform* p = parent();
    if (p) {
        p->SetLocalScale({scale, scale, 1});
        if (eng::GameObject* canvasObj = MyLibrary::SelectChildByTag(p->gameObject(), "Canvas"))
            if (auto* canvasRect = canvasObj->rectTransform()) {
                // The size comes from the parent's rectangle. With pivot y at 0 the canvas extends
                // upward from its origin, and the zero position puts that origin on the parent's.
                if (auto* parentRect = p->gameObject().rectTransform())
                    canvasRect->sizeDelta = parentRect->rect().size();
                canvasRect->pivot = {canvasRect->pivot.x, 0};
                canvasRect->SetLocalPosition(eng::Vec3::zero());
                canvasRect->SetLocalScale({1, 1, 1});
            }
    }

    // A kind's override runs here with controller, nowHp and scale already set, but before the
    // floor is assigned.
    initHpGuage();

    AppData* app = AppData::Instance();
    // Sound counts as off when there is no AppData, the flag is off or the volume is 0.
    const bool seOn = app && app->SaveData().PlaySeFlag() && app->SaveData().SeVolume() > 0;
    const eng::RectTransform* canvas = controller.CanvasRect.Get();
    const float canvasScale = canvas ? canvas->localScale().x : 1.0f;
    for (auto& handle : seList) {
        eng::AudioSource* se = handle.Get();
        if (!se) continue;
        if (seOn) {
            se->volume = app->SaveData().SeVolume();
            // Hearing range is the scene height brought to canvas scale plus a fifth: height 1000
            // at scale 0.01 gives 12.
            se->maxDistance = controller.SceneSizeY() * canvasScale * 1.2f;
        } else {
            se->SetEnabled(false);
        }
    }

    // On a new character nowFloor is still 0, so even floor 1 counts as a change and the layers,
    // canvas list and shadow holder get set up.
    SetNowFloor(floorId);
    // SetNowFloor does not assign this sorting layer name itself; a character that starts above
    // floor 1 gets it here.
    if (floorId > 1 && p)
        if (eng::Transform* first = p->GetChild(0))
            if (auto* c = first->gameObject().GetComponent<eng::Canvas>())
                c->sortingLayerName = std::string(ConstValue::Name(ConstValue::SortingLayerFloor::ObjTop));
    directionTenKey = 2;

    if (eng::Image* shadow = shadowImage.Get()) {
        shadow->SetEnabled(controller.ShadowFlag());
        if (controller.ShadowFlag() && p) {
            // Set by world position, because SetNowFloor may just have moved the shadow under a
            // floor container.
            shadow->transform().SetPosition(p->position());
            shadow->transform().SetLocalScale(p->localScale());
        }
    }
}

void Character::initHpGuage() {
    Guage* bar = hpGuage.Get();
    if (!bar) return;
    bar->Init(nowHp, maxHp());
    IStage* gc = gameController.Get();
    if (!gc) return;
    // When the bar has a parent object, that whole object is moved, so whatever surrounds the bar
    // goes with it.
    eng::Transform* barObj = bar->transform().parent() ? bar->transform().parent() : &bar->transform();
    if (eng::Transform* container = gc->HpGuageContainer.Get()) barObj->SetParent(container, true);
    // Added even when there is no container to move to. A second call would enter the same object
    // twice.
    gc->HpBarSortList.emplace_back(barObj);
}

void Character::SetNowFloor(int value) {
    if (value == nowFloor) return;
    if (auto* c = bodyCollider.Get()) setFloorLayer(c->gameObject(), value);
    eng::Transform* p = parent();
    if (p) setFloorLayer(p->gameObject(), value);
    IStage* gc = gameController.Get();
    if (gc && p) gc->MoveFloorCanvasList(nowFloor, value, p);
    // Floor n uses entry n - 1, so floor 2 takes index 1. A floor outside the list leaves the
    // shadow under its old holder, though the floor number still changes.
    if (gc && gc->ShadowFlag())
        if (eng::Image* shadow = shadowImage.Get())
            if (value >= 1 && value <= static_cast<int>(gc->ShadowContainerList.size()))
                if (eng::Transform* holder = gc->ShadowContainerList[static_cast<size_t>(value - 1)].Get())
                    shadow->transform().SetParent(holder, true);
    // Assigned last, because MoveFloorCanvasList above needs the old floor to know which list the
    // character leaves.
    nowFloor = value;
}

float Character::DamageFactor(float rotate) const {
    // Measured against the direction the character really faces: a right-facing character stores its
    // left-hand twin (drawn mirrored), whose angle would turn a blow from the front into one from behind.
    const float facing = MyMath::TenkeyToAngle(FacingTenKey());
    // Facing right is 270 degrees. A blow travelling at 270 differs by 0 and counts 2.0, one
    // travelling up at 0 differs by 90 and counts 1.5, and one travelling left at 90 differs by
    // 180 and counts 1.0.
    return 2.0f - MyMath::TwoAngleToInterval(facing, rotate) / 180.0f;
}

void Character::Damage(float impactDamage, float rotate) { ChangeHp(-DamageFactor(rotate) * impactDamage); }

void Character::ChangeHp(float addValue) {
    using eng::mathf::Approximately;
    const float max = maxHp();
    // Nothing to do for a zero change, healing at full or hurting at 0. The last case is what
    // keeps dead from running again on later blows.
    if (Approximately(addValue, 0) || (addValue > 0 && Approximately(nowHp, max)) ||
        (addValue < 0 && Approximately(nowHp, 0)))
        return;
    Guage* bar = hpGuage.Get();
    const float v = nowHp + addValue;
    // At either end the bar is given the absolute value, since addValue would overshoot: 30 points
    // with -45 gives -15, stored and shown as 0.
    if (v >= max) {
        nowHp = max;
        if (bar) bar->SetValue(max);
    } else if (v <= 0) {
        nowHp = 0;
        if (bar) bar->SetValue(0);
    } else {
        nowHp = v;
        if (bar) bar->AddValue(addValue);
    }
    // Comes after the bar update, so dead starts with both nowHp and the bar at 0.
    if (nowHp <= 0) dead();
}

void Character::ChangeSwampImage(ConstValue::SwampPattern next, bool exitFlag, eng::Color swampColor) {
    // The water-image rule the player's swamps follow, without poison: only deeper on entering, only
    // shallower on leaving.
    const bool deeper = !exitFlag && swampPattern < next;
    const bool shallower = exitFlag && next < swampPattern;
    if (!deeper && !shallower) return;
    eng::Image* water = swampImage.Get();
    if (water) {
        // Deep water is drawn a tenth taller. None keeps the last scale, as the image is switched
        // off below anyway.
        if (next == ConstValue::SwampPattern::Deep)
            water->transform().SetLocalScale({1, 1.1f, 1});
        else if (next == ConstValue::SwampPattern::Shallow)
            water->transform().SetLocalScale({1, 1, 1});
    }
    // Stored even without a water image, because the next call compares against it.
    swampPattern = next;
    if (water) {
        water->SetEnabled(next != ConstValue::SwampPattern::None);
        if (water->color != swampColor) water->color = swampColor;
    }
    IStage* gc = gameController.Get();
    // The shadow is hidden in water of either depth and returns on None, provided the stage shows
    // shadows.
    if (eng::Image* shadow = shadowImage.Get())
        shadow->SetEnabled(next == ConstValue::SwampPattern::None && gc && gc->ShadowFlag());
}

void Character::Pause() {
    if (Guage* bar = hpGuage.Get()) bar->GuagePause();
    pausableTimers.Pause();
}

void Character::Restart() {
    if (Guage* bar = hpGuage.Get()) bar->GuageRestart();
    pausableTimers.Resume();
}

void Character::OnFrame() { followShadow(); }

void Character::followShadow() {
    IStage* gc = gameController.Get();
    eng::Image* shadow = shadowImage.Get();
    eng::Transform* p = parent();
    if (!gc || !shadow || !p || !gc->ShadowFlag()) return;
    eng::Transform& t = shadow->transform();
    // Written only on a difference, so a character standing still leaves the shadow's transform
    // untouched.
    if (t.position() != p->position()) t.SetPosition(p->position());
    if (t.localScale() != p->localScale()) t.SetLocalScale(p->localScale());
}
