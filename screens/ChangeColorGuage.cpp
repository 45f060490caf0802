/*
 * Recolours the gauge bar after the base gauge has handled an initialisation or a fill update.
 */
#include "screens/ChangeColorGuage.h"

ENG_REGISTER_COMPONENT(ChangeColorGuage);

// List order decides, so boundaries must ascend: with 30, 60, 100 a fill of 0.45 takes the 60
// entry, but with 100 first it would take 100.
const ColorBoundary* ChangeColorGuage::ColorFor(const std::vector<ColorBoundary>& list, float fill) {
    // Percent values compared with a little slack, so that a fill of 0.3 counts as 30 and not 30.000002.
    double percent = static_cast<double>(fill) * 100.0;
    for (auto& entry : list)
        if (percent <= entry.Boundary + 1e-4) return &entry;
    return nullptr;
}

void ChangeColorGuage::chooseColor(float fill) {
    if (auto* entry = ColorFor(colorBoundaryList, fill)) SetGuageValueColor(entry->Color);
}

void ChangeColorGuage::updateFillAmountActionGuageValue(float fill) {
    Guage::updateFillAmountActionGuageValue(fill);
    chooseColor(fill);
}

void ChangeColorGuage::Init(std::optional<float> defaultValue, std::optional<float> maxValue) {
    Guage::Init(defaultValue, maxValue);
    chooseColor(fillOf(GuageDefaultValue));
}
