#pragma once
// The growing boss of area 1: it starts at half size, grows back to its full size in 1 s standing still when
// its hit points fall below half, and below a quarter rocks between its left and right pictures.
#include "enemies/Boss.h"

class Boss1 : public Boss {
public:
    static void Fields(eng::Schema<Boss1>& s) { AddFields(s); }

    /// The size while growing, c ms into the 1 s growth (from half to full size, held at full after).
    static float GrowthScale(float fullScale, float c) {
        return fullScale * (0.5f + 0.0005f * std::min(c, 1000.0f));
    }

protected:
    void shakeBody(float magnification = 1) override;
    void beforeAwakeInit() override;
    void changeImage() override;
    int changeImageRight() override;
    void action_995_StartHpHerf() override;
    void changeHerfImage() override;
    void action_Priority_ChangeImageMotion() override;
};
