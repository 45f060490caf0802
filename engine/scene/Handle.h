#pragma once
// Weak, checked reference to a scene object or component (or an interface one of them implements).
// Get() returns nullptr once the object has been destroyed; re-check it after every co_await.
#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

namespace eng {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : token_(o.token()), ptr_(o.Get()) {}

    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset(T* p = nullptr) {
        ptr_ = p;
        token_.reset();
        if (!p) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            token_ = static_cast<const Object*>(p)->lifeToken();
        } else {
            auto* obj = dynamic_cast<const Object*>(p);
            if (obj)
                token_ = obj->lifeToken();
            else
                ptr_ = nullptr;
        }
    }
    const std::shared_ptr<LifeToken>& token() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace eng
