#pragma once
// Swamps and pools: wading into a depth zone (SwampArea) gives the player, the enemies, the followers and
// the companions a water image of the zone's depth (the character code slows them by it); a poison swamp
// poisons the player. A Swamp lowers the depth one step when a zone is left (deep -> shallow -> none); a
// Pool drops to none at once. A swamp may carry a knock-back line that throws the player out.
#include "core/ConstValue.h"
#include "engine//core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "gimmicks/Gimmick.h"

class IStage;
#include "gimmicks/KnockBackLine.h"

class Swamp : public eng::Component {
public:
    /// The line a swamp carries: down, 13500, for 2000 ms, as a push, on floor 1.
    static constexpr float LINE_FORCE = 13500;
    static constexpr float LINE_TIME = 2000;

    eng::Handle<IStage> gameController;
    eng::Color swampColor{0.45f, 0.55f, 0.3f, 0.85f};
    bool poisonFlag = false;
    eng::Handle<KnockBackLine> knockBack;

    void Init(IStage& stage);
    /// One overlap step of a zone with a collider.
    void TriggerAction(eng::Collider2D& other, const eng::RectTransform& zone,
                       ConstValue::SwampPattern pattern);
    virtual ConstValue::SwampPattern getNextPattern(bool exitFlag, ConstValue::SwampPattern pattern) const;
    eng::Color SwampColor() const { return swampColor; }

    static void Fields(eng::Schema<Swamp>& s) { AddSwampFields(s); }

protected:
    template <class T>
    static void AddSwampFields(eng::Schema<T>& s) {
        s("swampColor", &Swamp::swampColor);
        s("poisonFlag", &Swamp::poisonFlag);
        s("knockBack", &Swamp::knockBack);
    }
    virtual void playerSwampAction(ConstValue::SwampPattern next, bool exitFlag);
};

class Pool : public Swamp {
public:
    ConstValue::SwampPattern getNextPattern(bool exitFlag, ConstValue::SwampPattern pattern) const override;
    static void Fields(eng::Schema<Pool>& s) { AddSwampFields(s); }
};

/// One depth zone of a swamp (its polygon collider is the zone).
class SwampArea : public eng::Component {
public:
    eng::Handle<eng::RectTransform> ThisRect;
    eng::Handle<Swamp> ParentScript;
    ConstValue::SwampPattern SwampPattern = ConstValue::SwampPattern::Shallow;

    void Start() override;
    void OnTriggerStay2D(eng::Collider2D& other) override;
    static void Fields(eng::Schema<SwampArea>& s) {
        s("ThisRect", &SwampArea::ThisRect);
        s("ParentScript", &SwampArea::ParentScript);
        s("SwampPattern", &SwampArea::SwampPattern);
    }
};
