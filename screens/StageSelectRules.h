#pragma once
// The rules the stage selection shows: which stages are open, how a best evaluation is drawn as stars, the
// rare-drop badge text, the bonus-stage offer and the time limit the best time is counted against.
#include <array>
#include <string>

namespace StageSelectRules {

/// A stage of an area is open unless the area is the furthest opened one (or beyond) and the stage lies past
/// the furthest opened stage. openArea, openStage: SaveData.OpenStage.
bool IsStageOpen(int openArea, int openStage, int areaId, int stageId);

/// How a best evaluation is shown on a stage button: the number of stars shown (the first ones) and the
/// evaluation image they use; any value but 1, 2 or 3 shows none.
struct Stars {
    int shown = 0;
    int image = 0;
};
Stars StarsFor(int best);

/// The rare-drop badge for a percentage: floor(p x 10) / 10 in its shortest form with "%" ("9.5%",
/// "10%"), or "" when that is not above 0 (no badge).
std::string RareDropText(float percent);

/// The bonus stage is offered when always asked for, or on a draw r (0..99) below 20 once the first three
/// followers of area 6 have been rescued.
bool OfferBonusStage(int r, bool mustShow, const std::array<int, 32>& area6Rescued);

/// The time limit (s) a stage's best clear is counted against: 300, 400 for stage 4, 600 for area 7
/// stage 4.
int ClearTimeLimit(int areaId, int stageId);

/// The stage picture's number: (area - 1) x 4 + stage.
int StageImageIndex(int areaId, int stageId);

}  // namespace StageSelectRules
