/*
 * Does the same recolouring for a gauge that is updated with amounts, which are first turned into
 * a share of GuageMaxValue.
 */
#include "screens/ChangeColorMultiLineGuage.h"

#include <cmath>

#include "screens/ChangeColorGuage.h"

ENG_REGISTER_COMPONENT(ChangeColorMultiLineGuage);

void ChangeColorMultiLineGuage::chooseColor(float fill) {
    if (auto* entry = ChangeColorGuage::ColorFor(colorBoundaryList, fill)) SetGuageValueColor(entry->Color);
}

void ChangeColorMultiLineGuage::updateFillAmountActionGuageValue(float value) {
    MultiLineGuage::updateFillAmountActionGuageValue(value);
    // An amount of 150 with a maximum of 200 gives 0.75, matched as 75 percent. A maximum near
    // zero counts as share 0, which avoids the division.
    chooseColor(std::fabs(GuageMaxValue) < 1e-6f ? 0 : value / GuageMaxValue);
}

void ChangeColorMultiLineGuage::Init(std::optional<float> defaultValue, std::optional<float> maxValue) {
    MultiLineGuage::Init(defaultValue, maxValue);
    chooseColor(std::fabs(GuageMaxValue) < 1e-6f ? 0 : GuageDefaultValue / GuageMaxValue);
}
