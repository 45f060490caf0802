#pragma once
// Multicast callback list. Listeners are removed by the id Add returned or by their owner.
// Invoking runs the listeners present at the start of the call; it is safe to add or remove
// listeners (or destroy their owners) from inside a listener.
#include <functional>
#include <memory>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    int Add(Fn fn, const void* owner = nullptr) {
        listeners_.push_back(std::make_shared<Entry>(Entry{++nextId_, owner, std::move(fn), true}));
        return nextId_;
    }
    void Remove(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->alive = false;
                listeners_.erase(it);
                return;
            }
    }
    void RemoveOwner(const void* owner) {
        std::erase_if(listeners_, [&](auto& e) {
            if (e->owner != owner) return false;
            e->alive = false;
            return true;
        });
    }
    void Clear() {
        for (auto& e : listeners_) e->alive = false;
        listeners_.clear();
    }
    size_t count() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }
    bool Contains(int id) const {
        for (auto& e : listeners_)
            if (e->id == id) return true;
        return false;
    }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& e : snapshot)
            if (e->alive) e->fn(args...);
    }

private:
    struct Entry {
        int id;
        const void* owner;
        Fn fn;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> listeners_;
    int nextId_ = 0;
};

}  // namespace eng
