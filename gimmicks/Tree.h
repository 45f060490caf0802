#pragma once
// A tree that shakes: a tap, or a swung hammer touching it, punches every shake target about z by a random
// angle of minShake to 20 degrees (one sign for all) over a second; a shake while the first target still
// moves is ignored. Kinds (fruit tree, follower tree) add what falls out of it.
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "gimmicks/Gimmick.h"

class IStage;

class Tree : public Gimmick {
public:
    static constexpr float MAX_SHAKE = 20;
    static constexpr float SHAKE_TIME = 1;

    eng::Handle<IStage> gameController;
    float minShake = 7;
    std::vector<eng::Handle<eng::Transform>> ShakeTargetList;

    virtual void Init(IStage& controller, int floor);
    void SwitchValue() override;
    void OnTriggerStay2D(eng::Collider2D& other) override;
    /// A shake runs on the first target.
    bool IsShaking() const;
    /// Shakes made so far.
    int ShakeCount() const { return shakeCount; }

    template <class T>
    static void AddTreeFields(eng::Schema<T>& s) {
        AddFields(s);
        s("minShake", &Tree::minShake);
        s("ShakeTargetList", &Tree::ShakeTargetList);
    }
    static void Fields(eng::Schema<Tree>& s) { AddTreeFields(s); }

protected:
    virtual void shake();

private:
    int shakeCount = 0;
};
