#pragma once
// The stage objects that show texts and mark lines, none of them tappable: the sign with a short text,
// the area that shows a text when the player enters it, the text told at the start of play, the goal
// line that clears the stage, and the line past which the time limit and stamina stop.
#include <functional>
#include <optional>

#include "core/GimmickEntity.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class IStage;

class Signboard : public eng::Component {
public:
    eng::Handle<eng::Text> text;
    void Init(int serifId);
    static void Fields(eng::Schema<Signboard>& s) { s("text", &Signboard::text); }
};

class SerifArea : public eng::Component {
public:
    using TrigerActionFn = std::function<bool(const GimmickEntity::TargetList&, bool)>;
    GimmickEntity::TargetList TargetPatternAndIdList;
    bool executeFlag = false;
    TrigerActionFn TrigerAction;

    void OnTriggerEnter2D(eng::Collider2D& other) override;
    static void Fields(eng::Schema<SerifArea>&) {}
};

class StartSerif : public eng::Component {
public:
    eng::Handle<IStage> gameController;
    int serifId = 0;
    int imageId = 0;
    void Init(IStage& controller, int serif, int image);
    static void Fields(eng::Schema<StartSerif>&) {}

private:
    void show();
};

class Goal : public eng::Component {
public:
    eng::Handle<IStage> gameController;
    void Init(IStage& controller, std::optional<int> imageId);
    void OnTriggerEnter2D(eng::Collider2D& other) override { reach(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { reach(other); }
    static void Fields(eng::Schema<Goal>&) {}

private:
    void reach(eng::Collider2D& other);
};

class StopTimeLine : public eng::Component {
public:
    eng::Handle<IStage> gameController;
    /// 1 up, 2 down, 3 right, 4 left: the way the player passes the line.
    int direction = 0;
    void Init(IStage& controller, int dir);
    void OnTriggerStay2D(eng::Collider2D& other) override;
    /// Whether a player at that local position has passed a line at linePos going that way.
    static bool IsPassed(int direction, eng::Vec3 linePos, eng::Vec3 playerPos);
    static void Fields(eng::Schema<StopTimeLine>&) {}
};
