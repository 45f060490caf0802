#pragma once
// One area's panel on the stage selection: the buttons of its opened stages with their best stars and
// names, the rare-drop chance of the current cycle per stage, and the circling rank line. Built on its
// first opening in a visit of the screen and kept as built afterwards.
#include <vector>

#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

class AreaPanel : public eng::Component {
public:
    int areaId = 0;
    /// Entry i is the button of stage i + 1; below it an object tagged "Evaluation" (children 0..2 are the
    /// stars) and a text tagged "Text" (the stage's name).
    std::vector<eng::Handle<eng::Transform>> stageArray;
    eng::Handle<eng::Text> circlingRankText;
    bool executeFlag = false;
    /// Entry i is stage i + 1's rare-drop chance; each sits in a badge (its parent object).
    std::vector<eng::Handle<eng::Text>> rareDropTextArray;

    /// Shows the panel and makes its area the selected one; builds it the first time.
    void Open();
    void OnClick_CloseButton();

    static void Fields(eng::Schema<AreaPanel>& s);

private:
    void build();
};
