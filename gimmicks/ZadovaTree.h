#pragma once
// A tree a human hides in: it peeks out now and then (hide, appear, perfectHide, one 50-step move every
// 2500 ms); the first shake makes it slide down the trunk and a follower is made at the foot of the tree.
// The follower counts in the stage's total from the start. Not pause-aware: its clocks stop only when the
// app goes to the background.
#include <functional>
#include <optional>

#include "core/GimmickEntity.h"
#include "core/Timer.h"
#include "engine/render/Image.h"
#include "gimmicks/Tree.h"

class ZadovaTree : public Tree {
public:
    enum class hideStatus { hide = 0, appear = 1, perfectHide = 2 };
    static constexpr float WAIT_TIME = 2500;
    static constexpr float MOVE_STEP = 6;
    static constexpr float FALL_STEP = 3;
    static constexpr int MOVE_STEPS = 50;
    static constexpr int FALL_STEPS = 100;
    /// The follower template (m_resources_path type 2).
    static constexpr int ZADOVA_TEMPLATE_INDEX = 2;
    /// The speech of the human who fell out of a tree (m_serif).
    static constexpr int SERIF_ID = 506;

    eng::Handle<eng::RectTransform> zadovaImageParent;
    eng::Handle<eng::GameObject> mask;
    eng::Handle<eng::Image> bodyImage;
    eng::Handle<eng::Image> hairImage;
    eng::Handle<eng::Image> clothesImage;
    eng::Handle<eng::Collider2D> touchCollider;
    std::function<void(const GimmickEntity&)> createZadova;
    bool executeFlag = false;
    hideStatus status = hideStatus::hide;
    std::optional<Timer> moveTimer;
    std::optional<Timer> waitTimer;
    std::optional<Timer> fallTimer;
    float startAnchor = 0;
    int areaSequenceNo = 0;

    /// False, reported, when no follower row of the area has that number (the tree is then a plain tree).
    bool Init(IStage& controller, int floor, std::function<void(const GimmickEntity&)> create,
              int areaSequence);
    void Update() override;
    void OnApplicationPause(bool paused) override;
    /// The follower's row made at the end of the fall (public for its placement rule).
    GimmickEntity FollowerRow() const;
    /// The distance of the peeking move now.
    float PeekDistance() const;

    static void Fields(eng::Schema<ZadovaTree>& s) {
        AddTreeFields(s);
        s("zadovaImageParent", &ZadovaTree::zadovaImageParent);
        s("mask", &ZadovaTree::mask);
        s("bodyImage", &ZadovaTree::bodyImage);
        s("hairImage", &ZadovaTree::hairImage);
        s("clothesImage", &ZadovaTree::clothesImage);
        s("touchCollider", &ZadovaTree::touchCollider);
    }

protected:
    void shake() override;

private:
    void peek();
    void fall();
    void restart();
    int moveCount = 0;
    int fallCount = 0;
    int imageId = 0;
    eng::Color hair{};
    bool counted = false;
};
