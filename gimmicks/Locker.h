#pragma once
// A locker: a tap opens or closes it. The first opening releases what the row names, in the row's order:
// enemies, items (straight to the pick-up handler), followers (rescued at once) and texts. A locker that
// holds someone rattles until then. The variant that turns into a wall stays open and becomes solid.
#include <functional>
#include <optional>
#include <vector>

#include "core/GimmickEntity.h"
#include "core/Timer.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Image.h"
#include "engine/scene/Handle.h"
#include "gimmicks/LengthSound.h"
#include "gimmicks/PauseGimmick.h"

class Locker : public PauseGimmick {
public:
    using CreateEnemyAction = std::function<int(int key, eng::Vec3 position)>;
    using CreateZadovaAction = std::function<void(const GimmickEntity& row)>;

    GimmickEntity targetList;
    eng::Handle<eng::Image> ThisImage;
    std::vector<std::shared_ptr<eng::Sprite>> spriteList;
    bool openFlag = false;
    bool executeFlag = false;
    CreateEnemyAction createEnemyAction;
    CreateZadovaAction createZadovaAction;
    /// The rattle animation ("Default", "Sound") and the rattle's sound.
    eng::Handle<eng::Animator> soundAnime;
    eng::Handle<eng::AudioSource> sound;
    LengthSound soundSe;
    std::optional<Timer> soundTimer;
    eng::Handle<eng::Collider2D> wallCollider;

    Locker() { pausableTimers.Add(soundTimer); }
    void Init(const GimmickEntity& row, CreateEnemyAction createEnemy, CreateZadovaAction createZadova,
              IStage& controller, int floor);
    void SwitchValue() override;
    void Update() override;

    static void Fields(eng::Schema<Locker>& s) { AddLockerFields(s); }
    template <class T>
    static void AddLockerFields(eng::Schema<T>& s) {
        AddFields(s);
        s("ThisImage", &Locker::ThisImage);
        s("soundAnime", &Locker::soundAnime);
        s("sound", &Locker::sound);
        s("wallCollider", &Locker::wallCollider);
    }

private:
    void release();
    void showImage();
};

class DontCloseLocker : public Locker {
public:
    void SwitchValue() override;
    static void Fields(eng::Schema<DontCloseLocker>& s) { AddLockerFields(s); }
};
