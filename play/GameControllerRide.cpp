// The truck ride's boarding (the driver's call, the walk to the truck, the ride up the stage), the view of
// the two floors that follows the player's floor, and the swamp water image of the player.
#include <cmath>

#include "core/AppData.h"
#include "core/MyMath.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "play/GameController.h"
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "screens/Guage.h"

namespace {
// The product is 45, so the ride ends 45 section heights above SCENE_OFFSET_Y, regardless of how
// many sections the stage lists.
constexpr float kRideSections = 30 * 1.5f;
constexpr float kRideGaugeTime = 1;
}  // namespace

float GameController::RideTargetY() const { return SceneSizeY() * kRideSections + SCENE_OFFSET_Y; }

void GameController::RaidCar(eng::GameObject& obj, std::shared_ptr<eng::Sprite> faceWindow) {
    StartCoroutine(waitRaidCar(eng::Handle<eng::GameObject>(&obj), std::move(faceWindow)));
}

eng::Routine GameController::waitRaidCar(eng::Handle<eng::GameObject> obj,
                                         std::shared_ptr<eng::Sprite> faceWindow) {
    // Set before the pause so that a restart() called from elsewhere during the walk cannot thaw
    // the stage, since it skips the thawing while StopFlag is true. Both ways out below clear the
    // flag first and restart second; in the other order the stage would stay frozen.
    StopFlag = true;
    if (WeaponMgr) WeaponMgr->RaidCar();
    pause(true);
    // The gauge starts from 0 here and receives the full CAR_ENDURANCE only after boarding, when
    // its object is also switched on.
    if (Guage* gauge = BossHpGuage.Get()) {
        gauge->ChangedAnimation = true;
        gauge->AnimationTime = kRideGaugeTime;
        gauge->Init(0.0f, static_cast<float>(Player::CAR_ENDURANCE));
    }
    DisplayTextWindow(TextSentencesData(std::vector<std::string>{RIDE_CALL},
                                        {SpriteColor(std::move(faceWindow), eng::Color::white())}),
                      false);
    co_await eng::Wait::Seconds(0.5f);
    // Both handles are resolved again on each pass because either object can vanish between
    // frames. The first pass only measures: a player already within RIDE_BOARD_DISTANCE boards
    // without being given a velocity, otherwise the walk begins one frame later.
    for (bool first = true;; first = false) {
        eng::GameObject* truck = obj.Get();
        eng::RectTransform* rect = PlayerRect.Get();
        if (!truck || !rect) {
            // The truck went away before the boarding: play goes on on foot.
            StopFlag = false;
            restart();
            co_return;
        }
        // The truck's world position is brought into the space of the player's parent, because it
        // is compared with the player's localPosition and later written to it.
        eng::Transform* space = rect->parent();
        eng::Vec3 target = space ? space->InverseTransformPoint(truck->transform().position())
                                 : truck->transform().position();
        eng::Vec3 d = target - rect->localPosition();
        d.z = 0;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // Leaving the loop here also keeps the smallest distances away from the division below.
        // The player snaps onto the truck but keeps its own z.
        if (distance <= RIDE_BOARD_DISTANCE) {
            rect->SetLocalPosition({target.x, target.y, rect->localPosition().z});
            break;
        }
        // Dividing by the distance makes the speed independent of how far the truck is: d = (30,
        // 40) is 50 long, so a RealSpeed of 100 gives the velocity (60, 80).
        if (!first && PlayerData) {
            if (PlayerParts* parts = PlayerData->Parts())
                if (auto* body = parts->PlayerRigidbody.Get())
                    body->SetVelocity(eng::Vec2{d.x, d.y} * (PlayerData->RealSpeed() / distance));
            PlayerData->ChangeImage(MyMath::GetRotateZ(rect->localPosition(), target));
        }
        co_await eng::Wait::NextFrame();
    }
    StopFlag = false;
    restart();
    if (Guage* gauge = BossHpGuage.Get()) {
        gauge->gameObject().SetActive(true);
        gauge->AnimationTime = kRideGaugeTime;
        gauge->SetValue(static_cast<float>(Player::CAR_ENDURANCE));
    }
    // The velocity set by the walk must not carry on into the climb, which the tween below drives
    // through the position.
    if (PlayerData) {
        PlayerData->StopBody();
        PlayerData->RaidCar();
    }
    if (eng::RectTransform* rect = PlayerRect.Get()) {
        // The climb in the rectangle's own units (the same move as the world amount scaled by the canvas).
        eng::TweenArgs args;
        // MoveBy takes a displacement, not a destination, so the height after the snap is
        // subtracted: a target of 45000 and a player at 1200 give a climb of 43800.
        args.amount = eng::Vec3{0, RideTargetY() - rect->localPosition().y, 0};
        args.islocal = true;
        args.time = RIDE_SECONDS;
        args.easetype = eng::EaseType::Linear;
        eng::Tween::MoveBy(&rect->gameObject(), args);
    }
    if (eng::GameObject* truck = obj.Get()) eng::GameObject::Destroy(truck);
    if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::RaidCar, true);
}

void GameController::moveFloorAction(int playerFloor) {
    auto setAlpha = [this](int floor, float alpha) {
        auto it = ImageinFloor.find(floor);
        if (it == ImageinFloor.end()) return;
        for (auto& h : it->second)
            if (eng::Image* image = h.Get()) image->color.a = alpha;
    };
    auto show = [](auto& list, size_t i, bool shown) {
        if (i < list.size())
            if (auto* t = list[i].Get()) t->gameObject().SetActive(shown);
    };
    for (size_t i = 0; i < stageRectBackGroundList.size(); ++i) {
        // Lists count from 0 and floors from 1. With two floors and the player on floor 1, index 0
        // is shown in full, while floor 2 keeps its background, has its images at alpha 0.5 and
        // hides its items and world. With the player on floor 2, index 0 matches neither branch
        // and keeps its state.
        const int own = playerFloor - 1;
        if (static_cast<int>(i) == own) {
            setAlpha(playerFloor, 1);
            show(BgItemContainerList, i, true);
            show(StageRectWorldList, i, true);
        } else if (static_cast<int>(i) > own) {
            setAlpha(playerFloor + 1, 0.5f);
            show(stageRectBackGroundList, i, true);
            show(BgItemContainerList, i, false);
            show(StageRectWorldList, i, false);
        }
    }
    if (playerFloor != 2) return;
    const std::string top(ConstValue::Name(ConstValue::SortingLayerFloor::ObjTop));
    if (auto it = canvasList.find(2); it != canvasList.end())
        for (auto& entry : it->second)
            if (eng::Canvas* canvas = entry.canvas.Get(); canvas && canvas->sortingLayerName != top)
                canvas->sortingLayerName = top;
}

// This can be started before the player is set up, hence the wait on setPlayerFlag before
// PlayerData is read.
eng::Routine GameController::PlayerSwampAction(ConstValue::SwampPattern nextSwampPattern, bool exitFlag,
                                               eng::Color swampColor, bool poisonFlag) {
    while (!setPlayerFlag) co_await eng::Wait::NextFrame();
    Player* player = PlayerData;
    if (!player || player->NoOperationFlag()) co_return;
    PlayerParts* parts = player->Parts();
    // SwampPattern goes in by reference, so the call updates the depth that the next change is
    // compared against.
    ChangeWaterImage(parts ? parts->PlayerWaterImage.Get() : nullptr, playerShadowImage.Get(),
                     player->SwampPattern, nextSwampPattern, exitFlag, swampColor, poisonFlag);
}

void GameController::ChangeWaterImage(eng::Image* waterImage, eng::Image* shadowImage,
                                      ConstValue::SwampPattern& beforeSwampPattern,
                                      ConstValue::SwampPattern nextSwampPattern, bool exitFlag,
                                      eng::Color swampColor, bool poisonFlag) {
    using P = ConstValue::SwampPattern;
    // The enum's order serves as depth. Entering counts only if it leads deeper and leaving only
    // if it leads shallower, so repeating the present pattern returns early and does not report
    // poison again.
    const bool deeper = !exitFlag && beforeSwampPattern < nextSwampPattern;
    const bool shallower = exitFlag && nextSwampPattern < beforeSwampPattern;
    if (!deeper && !shallower) return;
    if (waterImage) {
        // P::None leaves the scale alone because the image is disabled for it further down.
        if (nextSwampPattern == P::Deep)
            waterImage->transform().SetLocalScale({1, 1.1f, 1});
        else if (nextSwampPattern == P::Shallow)
            waterImage->transform().SetLocalScale({1, 1, 1});
    }
    beforeSwampPattern = nextSwampPattern;
    if (waterImage) {
        // The player's water image is also switched off as an object at the end of a play.
        if (nextSwampPattern != P::None) waterImage->gameObject().SetActive(true);
        waterImage->SetEnabled(nextSwampPattern != P::None);
        if (waterImage->color != swampColor) waterImage->color = swampColor;
    }
    if (shadowImage) {
        // The shadow comes back only when the player is out of the water and ShadowFlag() allows
        // it.
        const bool shown = nextSwampPattern == P::None && ShadowFlag();
        if (shown) shadowImage->gameObject().SetActive(true);
        shadowImage->SetEnabled(shown);
    }
    // With VaccineFlag set, the slip damage is told P::None even though the water image still
    // shows the real depth.
    if (poisonFlag && PlayerData && PlayerData->SlipDamageMgr)
        PlayerData->SlipDamageMgr->PoinsonSwamp(PlayerData->VaccineFlag ? P::None : nextSwampPattern);
}
