/*
 * Answers a tap on the door with one of three text windows, and the door disappears only when the
 * opening text ends. Init stores the stage and loads picture and sound; SwitchValue then tests the
 * escort's distance before it looks for active enemies. The executeFlag is held while a window is
 * up, and the callback given to that window releases it or destroys the door.
 */
#include "gimmicks/SafetyZoneDoor.h"

#include "gimmicks/Door.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(SafetyZoneDoor);

void SafetyZoneDoor::Init(IStage& controller, int floor, std::optional<int> imageId, std::optional<int> se) {
    gameController = &controller;
    floorId = floor;
    if (imageId)
        if (eng::Image* image = thisImage.Get())
            image->SetSpriteByPath(Door::DOOR_IMAGE_PATH + std::to_string(*imageId));
    if (se) sound.LoadGimmickSe(*se);
}

void SafetyZoneDoor::SwitchValue() {
    IStage* gc = gameController.Get();
    if (executeFlag || !gc) return;
    executeFlag = true;
    eng::Handle<SafetyZoneDoor> self(this);
    // The callback runs later, when the door may be gone, so it goes through a handle instead of
    // this.
    auto rearm = [self] {
        if (SafetyZoneDoor* door = self.Get()) door->executeFlag = false;
    };
    eng::Transform* follower = gc->Followers() ? gc->Followers()->FirstEscortedZadova() : nullptr;
    eng::RectTransform* player = gc->PlayerRect.Get();
    // With a section height of 1000 units the follower may be up to 400 away; no follower or no
    // player counts as not near.
    bool near = follower && player &&
                eng::Vec3::Distance(follower->localPosition(), player->localPosition()) <=
                    NEAR_SECTIONS * gc->SceneSizeY();
    if (!near) {
        gc->DisplayTextWindow({REFUSED_TEXT}, rearm, false);
        return;
    }
    std::vector<SpriteColor> faces = gc->Followers()->FirstEscortedZadovaFaces();
    if (gc->Enemies() && gc->Enemies()->IsActiveEnemys()) {
        gc->DisplayTextWindow(TextSentencesData({ZOMBIES_ABOUT_TEXT}, faces, rearm), false);
        return;
    }
    gc->DisplayTextWindow(TextSentencesData({OPEN_TEXT}, faces,
                                            [self] {
                                                SafetyZoneDoor* door = self.Get();
                                                if (!door) return;
                                                door->sound.Play();
                                                // This path never clears executeFlag, since the door
                                                // ceases to exist here.
                                                eng::GameObject::Destroy(&door->gameObject());
                                            }),
                          false);
}

void SafetyZoneDoor::OnDestroy() {
    if (IStage* gc = gameController.Get()) gc->RemoveCanvasList(floorId, &transform());
}
