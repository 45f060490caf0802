#pragma once
// A multi-line gauge whose bars take the colour of the first boundary (a percent) not below its share.
#include <vector>

#include "core/ColorBoundary.h"
#include "core/ColorBoundaryCodec.h"
#include "screens/MultiLineGuage.h"

class ChangeColorMultiLineGuage : public MultiLineGuage {
public:
    std::vector<ColorBoundary> colorBoundaryList;

    void SetColorBoundaryList(std::vector<ColorBoundary> list) { colorBoundaryList = std::move(list); }
    void Init(std::optional<float> defaultValue = std::nullopt,
              std::optional<float> maxValue = std::nullopt) override;

    static void Fields(eng::Schema<ChangeColorMultiLineGuage>& s) {
        AddFields(s);
        s("colorBoundaryList", &ChangeColorMultiLineGuage::colorBoundaryList);
    }

protected:
    void updateFillAmountActionGuageValue(float value) override;

private:
    void chooseColor(float fill);
};
