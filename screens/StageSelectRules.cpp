/*
 * Stateless calculations on plain values, which the stage selection calls with numbers read from
 * the save data.
 */
#include "screens/StageSelectRules.h"

#include <cmath>

namespace StageSelectRules {

bool IsStageOpen(int openArea, int openStage, int areaId, int stageId) {
    // With area 3 and stage 2 as the furthest, stage 3 is closed in area 3 but open in area 2.
    return !(areaId >= openArea && openStage < stageId);
}

Stars StarsFor(int best) {
    if (best < 1 || best > 3) return {};
    return {best, best};
}

std::string RareDropText(float percent) {
    // 9.57 becomes 95 tenths and then "9.5%"; 0.05 becomes 0 and gives no badge.
    const long tenths = static_cast<long>(std::floor(percent * 10.0f));
    if (tenths <= 0) return "";
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text.append(".").append(std::to_string(tenths % 10));
    return text + "%";
}

bool OfferBonusStage(int r, bool mustShow, const std::array<int, 32>& area6Rescued) {
    if (mustShow) return true;
    return r < 20 && area6Rescued[0] != 0 && area6Rescued[1] != 0 && area6Rescued[2] != 0;
}

int ClearTimeLimit(int areaId, int stageId) {
    if (stageId != 4) return 300;
    return areaId == 7 ? 600 : 400;
}

// Area 2, stage 1 gives 5, following on from area 1's four.
int StageImageIndex(int areaId, int stageId) { return (areaId - 1) * 4 + stageId; }

}  // namespace StageSelectRules
