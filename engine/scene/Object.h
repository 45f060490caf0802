#pragma once
// Base of everything that lives in a scene (game objects and components). Each object carries a
// shared life token so weak handles can tell whether it still exists.
#include <cstdint>
#include <memory>

namespace eng {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : token_(std::make_shared<LifeToken>()), instanceId_(++nextId_) {}
    virtual ~Object() { token_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique per object for the life of the process.
    int64_t GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
    int64_t instanceId_;
    static inline int64_t nextId_ = 0;
};

}  // namespace eng
