#pragma once
// A key item lying on the stage: a tap near it adds one key item (the play controller's KeyCount) and may
// show a text. The key then disappears, or, when its template keeps it, stays in view without collider.
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "gimmicks/Gimmick.h"

class IStage;
struct GimmickEntity;

class GetKey : public Gimmick {
public:
    eng::Handle<IStage> gameController;
    bool executeFlag = false;
    int serifId = 0;
    eng::Handle<eng::GameObject> shadow;
    bool isDestroy = true;

    void Init(IStage& controller, int floor, const GimmickEntity& row);
    void SwitchValue() override;
    void OnDestroy() override;

    static void Fields(eng::Schema<GetKey>& s) {
        AddFields(s);
        s("shadow", &GetKey::shadow);
        s("isDestroy", &GetKey::isDestroy);
    }
};
