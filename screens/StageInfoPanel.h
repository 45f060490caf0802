#pragma once
// The stage panel of the stage selection: the picture of the selected stage and, once it has been cleared,
// its best stars, time, kills and score; its go button starts the stage.
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class StageInfoPanel : public eng::Component {
public:
    eng::Handle<eng::Image> stageImage;
    eng::Handle<eng::GameObject> clearInfoParent;
    std::vector<eng::Handle<eng::Image>> evaluationArray;
    eng::Handle<eng::Text> highTimeText;
    eng::Handle<eng::Text> highKillCountText;
    eng::Handle<eng::Text> highScoreText;

    /// Shows AppData's area and stage (rebuilt at every call).
    void Show();
    void OnClick_CloseButton();
    /// The story check, then the story or the game.
    void OnClick_GotoStageButton();

    static void Fields(eng::Schema<StageInfoPanel>& s);
};
