#pragma once
// A service the frame loop drives (physics, input, animation, tweens, audio, drawing). Each
// service registers a factory once, next to its class; the engine makes one of each at start, in
// order, and calls its hooks at the fixed places of the frame (see engine/README.md).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Once per fixed step, after every FixedUpdate (physics steps and delivers its callbacks here).
    virtual void FixedStep(float /*dt*/) {}
    /// Before Update (input is read here).
    virtual void BeforeUpdate() {}
    /// After the routines have run (animators and tweens advance here).
    virtual void AfterRoutines() {}
    /// After LateUpdate: draw the frame.
    virtual void Draw() {}
    /// After destroys and scene loads of the frame.
    virtual void EndOfFrame() {}
    /// Before the scenes are torn down at quit.
    virtual void Shutdown() {}
};

struct EngineSystemFactory {
    std::string name;
    int order;  // lower runs first within each hook
    std::function<std::unique_ptr<EngineSystem>(Engine&)> create;
};

class EngineSystems {
public:
    static bool Register(std::string name, int order,
                         std::function<std::unique_ptr<EngineSystem>(Engine&)> create);
    static std::vector<EngineSystemFactory> All();
};

}  // namespace eng
