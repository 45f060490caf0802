#pragma once
// A scroll view: slides one target (a transform or a UI text) through a short list of stops with the
// tween library. Typically stop 0 lies off to one side, stop 1 is the rest position and stop 2 lies off to
// the other side; each move waits Delay ms and then takes its duration (see TimeType). After a move the
// view goes on by itself (IsAutoNext), and from the last stop starts again at stop 0 (IsLoop).
//
// The hint carousel and the credits are built on it. T is eng::Transform or eng::Text (instantiated in
// ScrollBase.cpp).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"

/// How a move's duration is computed: Speed ms (Certain), or the target rectangle's width (SizeX) or
/// height (SizeY) times Speed ms.
enum class ScrollPatternType { Certain = 0, SizeX = 1, SizeY = 2 };

template <class T>
class ScrollBase : public eng::Component {
public:
    using PatternType = ScrollPatternType;

    /// Told at the end of every move (after the target has reached stop Index()); it may start a move
    /// of its own with Scroll.
    std::function<void()> OnEndScroll;
    eng::Handle<T> ScrollTarget;
    /// Scroll(true) on the first frame.
    bool DefaultStartAnimation = true;
    /// After a move that did not reach the last stop, start the next one.
    bool IsAutoNext = true;
    /// After reaching the last stop, start again from stop 0.
    bool IsLoop = true;
    /// Milliseconds per move (Certain), or the factor of the target's size (SizeX, SizeY).
    float Speed = 1000;
    /// Milliseconds before each move.
    float Delay = 1000;
    /// The stops in world coordinates; the scene fixes how many there are.
    std::vector<eng::Vec3> TargetPostionList;
    PatternType TimeType = PatternType::Certain;
    eng::EaseType EaseType = eng::EaseType::EaseOutExpo;

    /// The stop the current or last move goes to.
    int Index() const { return index_; }
    void SetIndex(int value) { index_ = value; }

    /// Replaces stop `index`; a coordinate not given is this component's own world position's.
    /// Throws ArgumentError for an index outside the list.
    void SetTargetPos(int index, std::optional<float> x = {}, std::optional<float> y = {},
                      std::optional<float> z = {});
    /// Starts the next move: from the last stop the index wraps to 0; isMove puts the target at the
    /// current stop first.
    void Scroll(bool isMove);
    /// Stops the target's tweens and ends automatic continuation (a later Scroll still moves once).
    void StopAnimation();
    /// Pause or resume the tweens running on the target (nothing when none runs).
    void Pause();
    void Restart();

    void Start() override;

    /// The fields every kind shares, for the kinds' own Fields.
    template <class S>
    static void BaseFields(eng::Schema<S>& s) {
        s("ScrollTarget", &ScrollBase::ScrollTarget);
        s("DefaultStartAnimation", &ScrollBase::DefaultStartAnimation);
        s("IsAutoNext", &ScrollBase::IsAutoNext);
        s("IsLoop", &ScrollBase::IsLoop);
        s("Speed", &ScrollBase::Speed);
        s("Delay", &ScrollBase::Delay);
        s("TargetPostionList", &ScrollBase::TargetPostionList);
        s("TimeType", &ScrollBase::TimeType);
        s.Set("EaseType", static_cast<void (S::*)(std::string)>(&ScrollBase::SetEaseTypeName));
    }
    /// "easeOutExpo", "linear", ...; an unknown name keeps the current ease with a warning.
    void SetEaseTypeName(std::string name);

protected:
    /// The object that moves (the target text's or transform's object); nullptr when unset or gone.
    eng::GameObject* targetObject() const;

private:
    void scrollComplete();
    int index_ = 0;
};

extern template class ScrollBase<eng::Transform>;
extern template class ScrollBase<eng::Text>;
