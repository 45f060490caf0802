#pragma once
// Tells the player on screen when the store stops keeping their progress (its file cannot be read, or a save
// failed): a line over every canvas for a few seconds, naming why and where, once for each new reason. The
// game goes on.
#include "engine/app/EngineSystem.h"
#include "engine/scene/Handle.h"

namespace eng {

class Engine;
class GameObject;

class SavingNotice : public EngineSystem {
public:
    /// Seconds the notice stays on screen.
    static constexpr double kShowSeconds = 6;

    explicit SavingNotice(Engine&) {}
    void EndOfFrame() override;
    /// The last line shown this run ("" while none was).
    const std::string& shown() const { return shown_; }

private:
    std::string shown_;
    std::string problem_;
    double until_ = 0;
    Handle<GameObject> notice_;
};

}  // namespace eng
