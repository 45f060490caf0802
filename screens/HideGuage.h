#pragma once
// A fill gauge that shows itself (hideObject) when its value changes and hides again displayTime seconds
// after the last change.
#include <optional>

#include "core/Timer.h"
#include "engine/routine/Routine.h"
#include "screens/Guage.h"

class HideGuage : public Guage {
public:
    /// Seconds the gauge stays visible after a change.
    float displayTime = 1;
    eng::Handle<eng::GameObject> hideObject;

    using Guage::SetValue;
    void SetValue(float value, float shadowTime, float shadowDelay) override;
    void Init(std::optional<float> defaultValue = std::nullopt,
              std::optional<float> maxValue = std::nullopt) override;
    void GuagePause() override;
    void GuageRestart() override;
    /// Whether the gauge shows now.
    bool IsVisible() const { return hideTimer.has_value(); }

    static void Fields(eng::Schema<HideGuage>& s) {
        AddFields(s);
        s("displayTime", &HideGuage::displayTime);
        s("hideObject", &HideGuage::hideObject);
    }

private:
    eng::Routine hideRoutine();
    void setShown(bool shown);

    std::optional<Timer> hideTimer;
};
