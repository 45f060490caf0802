#pragma once
// A toggle of the play screen that works only while the game is being played (status Playing); otherwise a
// tap is ignored. No sound, no input lock.
#include <vector>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"  // before Toggle.h: its field list needs the group complete
#include "screens/IGameStatusSource.h"
#include "screens/SubTargetGraphic.h"

class GameToggle : public eng::Toggle {
public:
    /// The play controller (a component implementing IGameStatusSource).
    eng::Handle<eng::Component> SceneController;
    /// Not read.
    std::vector<SubTargetGraphic> SubTargetGraphics;

    void OnPointerClick(eng::PointerEventData& eventData) override;
    void Migration(const eng::Toggle& source, bool enabled);

    static void Fields(eng::Schema<GameToggle>& s) {
        eng::Toggle::AddFields(s);
        s("SceneController", &GameToggle::SceneController);
        SubTargetGraphic::Field(s, "SubTargetGraphics", &GameToggle::SubTargetGraphics);
    }
};
