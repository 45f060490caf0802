#pragma once
// A door across the way: a tap near it opens it for good. Opening toggles the darkness of the rooms it
// names, wakes the enemies held behind it, plays its sound and removes the door. The locked door opens
// only by spending a key item and tells the player when there is none.
#include <optional>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "gimmicks/Gimmick.h"
#include "gimmicks/LengthSound.h"

class IStage;
class DarkMaskManager;

class Door : public Gimmick {
public:
    inline static const std::string DOOR_IMAGE_PATH = "Sprites/S5/Gimmick/Door/";

    eng::Handle<IStage> gameController;
    std::vector<int> targetDarkMaskList;
    std::vector<eng::Handle<eng::GameObject>> targetEnemyList;
    DarkMaskManager* darkMaskMgr = nullptr;
    eng::Handle<eng::Image> ThisImage;
    LengthSound sound;

    void Init(DarkMaskManager* darkMaskManager, std::vector<int> darkMasks,
              std::vector<eng::GameObject*> enemies, std::optional<int> imageId, int floor,
              std::vector<int> sounds, IStage& controller);
    void SwitchValue() override;

    static void Fields(eng::Schema<Door>& s) { AddDoorFields(s); }
    template <class T>
    static void AddDoorFields(eng::Schema<T>& s) {
        AddFields(s);
        s("ThisImage", &Door::ThisImage);
    }

protected:
    /// Opens the door: darkness, enemies, drawing order, sound, removal.
    void open();
};

class LockDoor : public Door {
public:
    inline static const std::string LOCKED_TEXT = "鍵がかかっている...";
    inline static const std::string OPENED_TEXT = "鍵を開けた。";

    bool executeFlag = false;
    void SwitchValue() override;
    static void Fields(eng::Schema<LockDoor>& s) { AddDoorFields(s); }
};
