#pragma once
// A pick-up item on the stage: the player walking over it takes it (the play controller's pick-up handler
// applies its effect). A dropped item falls with its colliders off, so it cannot be taken in the air;
// landing in a pit it sinks and is lost, otherwise it becomes takeable. The crushable variant is
// flattened by an enemy walking over it and can no longer be taken.
#include <functional>
#include <vector>

#include "core/ConstValue.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "stage/IPopItem.h"

class PopItem : public eng::Component, public IPopItem {
public:
    ConstValue::PopItem PopItemId = ConstValue::PopItem::Bag;
    TriggerAction triggerAction;
    bool displayTextFlag = false;
    eng::Handle<eng::Animator> Effect;
    bool rareFlag = false;
    bool isExecute = false;
    eng::Handle<eng::Image> swampImage;
    eng::Handle<eng::GameObject> dropAnime;
    std::function<void()> removeMoveAction;
    std::vector<eng::Handle<eng::Collider2D>> colliderArray;

    void Init(TriggerAction action, bool displayText, int popItemId, bool effectFlag, IStage& gameController,
              bool rare, bool dropFlag) override;
    void DropComplete(bool isCreateSwamp, bool isCheckParent, eng::Transform* parent, float hight,
                      int frameCount) override;
    /// The effect without a message; the object stays (the boss stage's clear collects the rest this way).
    void EndGameGet();
    /// Sinking into a pit (then removed).
    bool IsSinking() const { return sinking; }

    void OnTriggerEnter2D(eng::Collider2D& other) override { trigger(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { trigger(other); }
    void Update() override;

    static void Fields(eng::Schema<PopItem>& s) { AddItemFields(s); }
    template <class T>
    static void AddItemFields(eng::Schema<T>& s) {
        s("Effect", &PopItem::Effect);
        s("swampImage", &PopItem::swampImage);
        s("dropAnime", &PopItem::dropAnime);
    }

protected:
    virtual void trigger(eng::Collider2D& other);
    /// Whether the item and the other collider stand in the same floor container.
    bool sameFloor(const eng::Collider2D& other) const;
    void take();

private:
    eng::Transform* triggerValue();
    bool insideHell() const;
    bool sinking = false;
    float sinkElapsed = 0, sinkTime = 0;
    eng::Vec3 sinkFrom{}, sinkBy{}, sinkScale{};
};

class DepressedPopItem : public PopItem {
public:
    static void Fields(eng::Schema<DepressedPopItem>& s) { AddItemFields(s); }

protected:
    void trigger(eng::Collider2D& other) override;
};
