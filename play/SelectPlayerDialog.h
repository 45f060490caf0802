#pragma once
// The player choice that opens a normal stage: one entry per owned character; a tap opens the detail panel
// for it, whose confirm button starts the stage with that character.
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class ConfirmSelectPlayerPanel;
class DisplayPlayerData;

class SelectPlayerDialog : public eng::Component {
public:
    eng::Handle<ConfirmSelectPlayerPanel> confirmSelectPlayerPanel;
    /// One entry per character, index id - 1; entries of characters not owned stay as the scene has them.
    std::vector<eng::Handle<DisplayPlayerData>> displayPlayerDataArray;
    /// The item-video button of the dialog.
    eng::Handle<eng::Button> getPortionButton;

    /// Fills the entries of the owned characters and shows the dialog (a routine over two frames).
    eng::Routine Init();
    /// Per frame while shown: the item-video button needs a prepared video.
    void UpdateValue();
    /// The entry of a character takes its hit points now.
    void UpdateHp(int playerId);
    void Destroy();
    bool IsShown() const;

    static void Fields(eng::Schema<SelectPlayerDialog>& s) {
        s("confirmSelectPlayerPanel", &SelectPlayerDialog::confirmSelectPlayerPanel);
        s("displayPlayerDataArray", &SelectPlayerDialog::displayPlayerDataArray);
        s("getPortionButton", &SelectPlayerDialog::getPortionButton);
    }
};
