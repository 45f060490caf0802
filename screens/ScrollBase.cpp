/*
 * Runs each move as one tween whose completion decides what follows. Scroll advances index_ before
 * it starts the tween, so during a move index_ names the destination. scrollComplete compares that
 * index with the last stop, reports through OnEndScroll and calls Scroll again when the view loops
 * or goes on by itself.
 */
#include "screens/ScrollBase.h"

#include "core/ArgumentError.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace {
const bool kPatternNames = eng::EnumNames<ScrollPatternType>::Set({{"Certain", ScrollPatternType::Certain},
                                                                   {"SizeX", ScrollPatternType::SizeX},
                                                                   {"SizeY", ScrollPatternType::SizeY}});
}  // namespace

template <class T>
eng::GameObject* ScrollBase<T>::targetObject() const {
    T* target = ScrollTarget.Get();
    return target ? &target->gameObject() : nullptr;
}

template <class T>
void ScrollBase<T>::SetEaseTypeName(std::string name) {
    if (!eng::ParseEaseType(name, EaseType)) eng::LogWarning("ScrollBase: unknown ease type '", name, "'");
}

template <class T>
void ScrollBase<T>::Start() {
    if (DefaultStartAnimation) Scroll(true);
}

template <class T>
void ScrollBase<T>::SetTargetPos(int index, std::optional<float> x, std::optional<float> y,
                                 std::optional<float> z) {
    if (index < 0 || index >= static_cast<int>(TargetPostionList.size()))
        throw ArgumentError(gameObject().name + ": there is no stop " + std::to_string(index) + " of " +
                                std::to_string(TargetPostionList.size()),
                            "index");
    // Missing coordinates come from this component's transform, not from the target's.
    const eng::Vec3 p = transform().position();
    TargetPostionList[static_cast<size_t>(index)] =
        eng::Vec3(x.value_or(p.x), y.value_or(p.y), z.value_or(p.z));
}

template <class T>
void ScrollBase<T>::Scroll(bool isMove) {
    eng::GameObject* target = targetObject();
    if (!target) {
        eng::LogWarning("ScrollBase: ", gameObject().name, " has no target to scroll");
        return;
    }
    const int count = static_cast<int>(TargetPostionList.size());
    if (count == 0) {
        eng::LogWarning("ScrollBase: ", gameObject().name, " has no stops");
        return;
    }
    // Ends a move still under way, so that two tweens do not pull the same target.
    eng::Tween::Stop(target);
    // With three stops, index 1 stays and the move goes to 2; index 2 wraps to 0 and the move goes
    // to 1.
    if (index_ >= count - 1 || index_ < 0) index_ = 0;
    if (isMove) target->transform().SetPosition(TargetPostionList[static_cast<size_t>(index_)]);
    ++index_;

    float duration = 0;
    switch (TimeType) {
        case PatternType::Certain:
            duration = Speed;
            break;
        case PatternType::SizeX:
        case PatternType::SizeY: {
            eng::RectTransform* rect = target->rectTransform();
            if (!rect) {
                eng::LogWarning("ScrollBase: the target of ", gameObject().name,
                                " has no rectangle to size by");
                return;
            }
            eng::Rect r = rect->rect();
            // A rectangle 300 wide with Speed 5 gives 1500 ms, passed to the tween below as 1.5
            // seconds.
            duration = (TimeType == PatternType::SizeX ? r.width : r.height) * Speed;
            break;
        }
        default:
            return;
    }
    // The callback holds a handle instead of the raw pointer, since the component may be gone when
    // the tween completes.
    eng::Handle<ScrollBase> self(this);
    eng::TweenArgs args;
    args.position = TargetPostionList[static_cast<size_t>(index_)];
    args.time = duration / 1000.0f;
    args.delay = Delay / 1000.0f;
    args.easetype = EaseType;
    args.onCompleteAction = [self] {
        if (ScrollBase* s = self.Get()) s->scrollComplete();
    };
    eng::Tween::MoveTo(target, args);
}

template <class T>
void ScrollBase<T>::scrollComplete() {
    eng::Tween::Stop(targetObject());
    // Read before the callback, which may change index_ through Scroll or SetIndex; the choice
    // below depends on the stop just reached.
    const int reached = index_;
    if (OnEndScroll) {
        std::function<void()> report = OnEndScroll;  // the callback may replace OnEndScroll
        report();
    }
    const int last = static_cast<int>(TargetPostionList.size()) - 1;
    if (reached >= last) {
        if (IsLoop) {
            index_ = 0;
            // Puts the target back at stop 0 without a tween, then moves it to stop 1.
            Scroll(true);
        }
    } else if (IsAutoNext) {
        Scroll(true);
    }
}

template <class T>
void ScrollBase<T>::StopAnimation() {
    eng::Tween::Stop(targetObject());
    // Both flags are cleared so that the end of a later Scroll starts nothing more; they stay off
    // until someone sets them again.
    IsAutoNext = false;
    IsLoop = false;
}

template <class T>
void ScrollBase<T>::Pause() {
    if (eng::GameObject* target = targetObject(); target && eng::Tween::Count(target) > 0)
        eng::Tween::Pause(target);
}

template <class T>
void ScrollBase<T>::Restart() {
    if (eng::GameObject* target = targetObject(); target && eng::Tween::Count(target) > 0)
        eng::Tween::Resume(target);
}

// The member definitions live in this source file, so another target type needs its own
// instantiation here.
template class ScrollBase<eng::Transform>;
template class ScrollBase<eng::Text>;
