#pragma once
// The ad library's callbacks: an action is a callable with an identity (copies of one action are the same
// action, so it can be removed again), and an action list runs its actions in the order they were added.
// Running a list runs the actions it held when the run began: actions added or removed meanwhile (also by
// an action of the list) take effect from the next run. Main thread only.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

template <class... Args>
class AdAction {
public:
    AdAction() = default;
    template <class F>
    requires std::is_invocable_v<F&, Args...> &&(!std::is_same_v<std::decay_t<F>, AdAction>)AdAction(F f)
        : fn_(std::make_shared<std::function<void(Args...)>>(std::move(f))) {}

    void operator()(Args... args) const {
        if (fn_ && *fn_) (*fn_)(args...);
    }
    explicit operator bool() const { return fn_ && *fn_; }
    bool operator==(const AdAction& o) const { return fn_ == o.fn_; }

private:
    std::shared_ptr<std::function<void(Args...)>> fn_;
};

template <class... Args>
class AdActionList {
public:
    using Action = AdAction<Args...>;

    /// Appends the action (an empty action is ignored).
    void Add(const Action& a) {
        if (a) actions_.push_back(a);
    }
    /// Removes the occurrence added last; false when the action is not in the list.
    bool Remove(const Action& a) {
        auto it = std::find(actions_.rbegin(), actions_.rend(), a);
        if (it == actions_.rend()) return false;
        actions_.erase(std::next(it).base());
        return true;
    }
    void Invoke(Args... args) const {
        auto snapshot = actions_;
        for (auto& a : snapshot) a(args...);
    }
    size_t Count(const Action& a) const { return std::count(actions_.begin(), actions_.end(), a); }
    size_t size() const { return actions_.size(); }
    bool empty() const { return actions_.empty(); }

private:
    std::vector<Action> actions_;
};
