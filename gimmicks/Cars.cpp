/*
 * Runs the cars of a road stage: one that is a wall or a damaging obstacle, one that is only
 * painted, and one the player boards. A DamageCar is painted in Init, then waits in a coroutine
 * until the stage has a player and follows that player's RaidCarAction event, which switches its
 * colliders between solid and trigger. Its first accepted contact deals the damage and starts its
 * removal. A RaidCar types out its speech bubble until a tap hands its object over to the stage.
 * In both, executeFlag keeps the action from running twice.
 */
#include "gimmicks/Cars.h"

#include "core/AppData.h"
#include "core/ConstValue.h"
#include "core/SaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(DamageCar);
ENG_REGISTER_COMPONENT(NormalCar);
ENG_REGISTER_COMPONENT(RaidCar);

namespace {
const eng::Color kRed{1, 0, 0, 1};
const eng::Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};
const eng::Color kWhite{1, 1, 1, 1};
}  // namespace

// Only the base layer is tinted, so the body picture keeps its own colours. Image 4, for example,
// loads the parts path ending in "4" for the base and in "4_2" for the body; a null image is
// skipped.
void PaintCar(eng::Image* baseImage, eng::Image* bodyImage, int imageId, eng::Color paint) {
    const std::string path = ConstValue::PARTS_IMAGE_PATH + std::to_string(imageId);
    if (baseImage) {
        baseImage->SetSpriteByPath(path);
        baseImage->color = paint;
    }
    if (bodyImage) bodyImage->SetSpriteByPath(path + "_2");
}

// ---- the parked car in the way
// -----------------------------------------------------------------------------

eng::Color DamageCar::PatternColor(int pattern) {
    switch (pattern) {
        case 3:
            return kRed;
        case 2:
            return kYellow;
        case 1:
            return kWhite;
    }
    eng::LogDebug(UNKNOWN_PATTERN_TEXT, pattern);
    return kWhite;
}

void DamageCar::Init(IStage& stage, int floor, int imageId, int pattern, std::optional<eng::Color> color) {
    gameController = &stage;
    floorId = floor;
    damagePattern = pattern;
    // A given colour replaces the paint only; the damage still follows the pattern.
    PaintCar(baseImage.Get(), bodyImage.Get(), imageId, color ? *color : PatternColor(pattern));
    if (eng::AudioSource* source = se.Get()) {
        AppData* app = AppData::Instance();
        source->volume = app ? app->GetSeVolume() : 0;
        // A muted source is switched off here, and triggerAction reads that as a sign that there
        // is no sound to wait for.
        source->SetEnabled(source->volume > 0);
    }
    StartCoroutine(waitInit());
}

// The stage may not have its player yet when Init runs, so this looks again each frame and gives
// up if the stage is gone.
eng::Routine DamageCar::waitInit() {
    for (;;) {
        IStage* gc = gameController.Get();
        if (!gc) co_return;
        if (gc->PlayerData) break;
        co_await eng::Wait::NextFrame();
    }
    IStage* gc = gameController.Get();
    // The listener holds a handle, so a call after the car is gone finds nothing and does nothing.
    eng::Handle<DamageCar> self(this);
    raidListener = gc->PlayerData->RaidCarAction.Add(
        [self](bool ride) {
            if (DamageCar* c = self.Get()) c->raidCarAction(ride);
        },
        this);
    // A ride that began before the listener was added is not announced to it, so the current state
    // is applied by hand.
    raidCarAction(gc->IsCarObjActive());
}

void DamageCar::raidCarAction(bool raidFlag) {
    gameObject().SetLayer(
        static_cast<int>(floorId == 1 ? ConstValue::GameLayer::Wall1F : ConstValue::GameLayer::Wall2F));
    for (auto* c : gameObject().GetComponents<eng::Collider2D>()) c->SetIsTrigger(raidFlag);
}

void DamageCar::detach() {
    IStage* gc = gameController.Get();
    // An id of 0 means not subscribed. Resetting it lets OnDestroy call this again after a hit
    // without a second removal.
    if (gc && gc->PlayerData && raidListener != 0) gc->PlayerData->RaidCarAction.Remove(raidListener);
    raidListener = 0;
}

void DamageCar::triggerAction(eng::Collider2D& other) {
    const int layer = other.gameObject().layer();
    // Stay contacts repeat while the bodies overlap, so executeFlag limits the car to one hit. It
    // is set only once a player is found; until then a later contact can still count.
    if (executeFlag || (layer != 8 && layer != 11)) return;
    IStage* gc = gameController.Get();
    Player* player = gc ? gc->PlayerData : nullptr;
    if (!player) return;
    executeFlag = true;
    player->DamageForCar(damagePattern);
    gc->RemoveCanvasList(floorId, &transform());
    detach();
    eng::AudioSource* source = se.Get();
    if (!source || !source->enabled()) {
        eng::GameObject::Destroy(&gameObject());
        return;
    }
    // With a sound to play, the car is only hidden and its object lives on until waitDestroy sees
    // the sound end.
    source->Play();
    if (eng::Image* i = baseImage.Get()) i->gameObject().SetActive(false);
    if (eng::Image* i = bodyImage.Get()) i->gameObject().SetActive(false);
    StartCoroutine(waitDestroy());
}

eng::Routine DamageCar::waitDestroy() {
    co_await eng::Wait::NextFrame();
    while (se && se->isPlaying()) co_await eng::Wait::NextFrame();
    eng::GameObject::Destroy(&gameObject());
}

// ---- the parked car for scenery
// ----------------------------------------------------------------------------

void NormalCar::Init(int imageId, std::optional<eng::Color> color) {
    static const eng::Color paints[] = {kWhite, kYellow, kRed};
    // The upper bound 3 is left out, so the index is 0, 1 or 2 and stays inside the array.
    PaintCar(baseImage.Get(), bodyImage.Get(), imageId, color ? *color : paints[eng::Random::Range(0, 3)]);
}

// ---- the truck
// -------------------------------------------------------------------------------------------------

void RaidCar::Init(IStage& stage, int floor) {
    gameController = &stage;
    floorId = floor;
    AppData* app = AppData::Instance();
    textController.DisplayTextInit({serif}, app ? std::optional(app->SaveData().TextSpeed()) : std::nullopt,
                                   {}, 700.0f, true, true);
}

void RaidCar::Update() {
    eng::Text* text = serifText.Get();
    eng::Transform* bubble = text ? text->transform().parent() : nullptr;
    // The text advances only while its bubble is visible, so the line does not run on unseen.
    if (!text || !bubble || !bubble->gameObject().activeInHierarchy()) return;
    if (auto shown = textController.DisplayText()) text->text = *shown;
}

void RaidCar::SwitchValue() {
    AppData* app = AppData::Instance();
    // Without stamina the tap is dropped before executeFlag is set, so the truck can still be
    // boarded later.
    if (executeFlag || !app || app->Stamina <= 0) return;
    IStage* gc = gameController.Get();
    if (!gc) return;
    executeFlag = true;
    for (auto* c : gameObject().GetComponents<eng::Collider2D>()) c->SetEnabled(false);
    if (eng::Text* text = serifText.Get())
        if (eng::Transform* bubble = text->transform().parent()) bubble->gameObject().SetActive(false);
    gc->RaidCar(gameObject(), faceWindow);
}

void RaidCar::OnGamePause(bool pause) {
    PauseGimmick::OnGamePause(pause);
    // Resuming is left to the stage's restart event, registered below, and not to the call with
    // false.
    if (!pause) return;
    textController.Pause();
    if (IStage* gc = gameController.Get()) {
        eng::Handle<RaidCar> self(this);
        gc->PauseRestartAction.Add([self] {
            if (RaidCar* r = self.Get()) r->restart();
        });
    }
}
