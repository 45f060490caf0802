#pragma once
// A fill gauge whose bar takes the colour of the first boundary (a percent) not below its fill.
#include <vector>

#include "core/ColorBoundary.h"
#include "core/ColorBoundaryCodec.h"
#include "screens/Guage.h"

class ChangeColorGuage : public Guage {
public:
    /// In order; the first entry whose Boundary is at or above fill x 100 colours the bar.
    std::vector<ColorBoundary> colorBoundaryList;

    void SetColorBoundaryList(std::vector<ColorBoundary> list) { colorBoundaryList = std::move(list); }
    void Init(std::optional<float> defaultValue = std::nullopt,
              std::optional<float> maxValue = std::nullopt) override;

    /// The entry colouring a fill fraction; nullptr when none qualifies (the colour then stays).
    static const ColorBoundary* ColorFor(const std::vector<ColorBoundary>& list, float fill);

    static void Fields(eng::Schema<ChangeColorGuage>& s) {
        AddFields(s);
        s("colorBoundaryList", &ChangeColorGuage::colorBoundaryList);
    }

protected:
    void updateFillAmountActionGuageValue(float fill) override;

private:
    void chooseColor(float fill);
};
