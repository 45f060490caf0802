#pragma once
// A light switch: a tap (spending a key item when the switch needs one) makes the rooms it names flicker
// between dark and lit in ever shorter steps, and end lit. A used switch never works again.
#include <vector>

#include "engine/scene/Handle.h"
#include "gimmicks/PauseGimmick.h"

class SwitchDarkMask : public PauseGimmick {
public:
    static constexpr float TIME = 0.5f;
    inline static const std::string LIGHT_TEXT = "電気がついた。";

    std::vector<int> targetList;
    bool necessaryKey = false;
    bool executeFlag = false;
    /// The length of the current flicker step in seconds.
    float time = TIME;
    /// The current step runs from dark to lit (the value 0 to 1).
    bool upFlag = true;

    void Init(IStage& controller, int floor, std::vector<int> targets, bool needsKey, int imageId);
    void SwitchValue() override;
    void Update() override;
    /// A step is running.
    bool IsFlickering() const { return flickering; }

    static void Fields(eng::Schema<SwitchDarkMask>& s) { AddFields(s); }

protected:
    void OnGamePause(bool pause) override;

private:
    void apply(float value);
    bool flickering = false;
    float elapsed = 0;
};
