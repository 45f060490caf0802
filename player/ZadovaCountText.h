#pragma once
// The HUD line of the followers: rescued so far out of those the stage holds ("救出 1/2"), hidden on a stage
// without followers. Reads the play controller's follower registry every frame.
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class IStage;

class ZadovaCountText : public eng::Component {
public:
    eng::Handle<IStage> gameController;
    eng::Handle<eng::Text> countText;
    std::string format = "救出 {0}/{1}";

    void Update() override;

    static void Fields(eng::Schema<ZadovaCountText>& s) {
        s("gameController", &ZadovaCountText::gameController);
        s("countText", &ZadovaCountText::countText);
        s("format", &ZadovaCountText::format);
    }
};
