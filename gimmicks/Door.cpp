/*
 * Opens doors on a tap, with or without the cost of a key. Both kinds end in open, which toggles
 * the rooms' masks, wakes the enemies, plays the sound and destroys the door; LockDoor first
 * checks the stage's KeyCount.
 */
#include "gimmicks/Door.h"

#include "engine/resources/Resources.h"
#include "gimmicks/DarkMaskManager.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Door);
ENG_REGISTER_COMPONENT(LockDoor);

void Door::Init(DarkMaskManager* darkMaskManager, std::vector<int> darkMasks,
                std::vector<eng::GameObject*> enemies, std::optional<int> imageId, int floor,
                std::vector<int> sounds, IStage& controller) {
    darkMaskMgr = darkMaskManager;
    targetDarkMaskList = std::move(darkMasks);
    for (eng::GameObject* enemy : enemies)
        if (enemy) targetEnemyList.emplace_back(enemy);
    floorId = floor;
    gameController = &controller;
    if (imageId)
        if (eng::Image* image = ThisImage.Get()) {
            std::string path = DOOR_IMAGE_PATH + std::to_string(*imageId);
            // When no picture exists for the number, the image keeps its sprite and enabled state.
            if (eng::Resources::Exists(path)) {
                image->SetSpriteByPath(path);
                image->SetEnabled(true);
            }
        }
    if (!sounds.empty()) sound.LoadGimmickSe(sounds.front());
}

void Door::SwitchValue() { open(); }

void Door::open() {
    if (darkMaskMgr)
        for (int key : targetDarkMaskList) darkMaskMgr->Change(key);
    // The enemies are held by handle, so one that is already gone is skipped.
    for (auto& enemy : targetEnemyList)
        if (eng::GameObject* e = enemy.Get()) e->SetActive(true);
    // The door leaves the stage's canvas list while its transform still exists, ahead of the
    // Destroy below.
    if (IStage* gc = gameController.Get()) gc->RemoveCanvasList(floorId, &transform());
    sound.Play();
    eng::GameObject::Destroy(&gameObject());
}

void LockDoor::SwitchValue() {
    if (executeFlag) return;
    // Set before the message opens, so taps during it are ignored. The locked branch clears it
    // when the message closes; after a successful opening it stays set.
    executeFlag = true;
    IStage* gc = gameController.Get();
    if (!gc) return;
    if (gc->KeyCount <= 0) {
        eng::Handle<LockDoor> self(this);
        gc->DisplayTextWindow(
            {LOCKED_TEXT},
            [self] {
                if (LockDoor* door = self.Get()) door->executeFlag = false;
            },
            false);
        return;
    }
    --gc->KeyCount;
    gc->DisplayTextWindow({OPENED_TEXT}, nullptr, false);
    open();
}
