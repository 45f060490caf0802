#pragma once
// The dialog of the options screen that lowers the circling rank for the next cycles (down to 1; the
// highest rank reached stays recorded), with a confirmation panel.
#include <functional>
#include <string>

#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "screens/ChangeCountButtonController.h"

class DownCirclingRankController : public eng::Component {
public:
    std::function<void()> changeCirclingRankAction;
    eng::Handle<eng::Button> confirmButton;
    eng::Handle<eng::GameObject> confirmChangeCirclingRankPanel;
    /// {0}: the chosen rank.
    std::string confirmFormat;
    eng::Handle<eng::Text> confirmText;
    eng::Handle<Util::ChangeCountButtonController> changeCountButtonController;

    /// Opens the dialog at the current rank; action runs after a rank has been stored.
    void Open(std::function<void()> action);
    void ConfrimButton();
    void CanselButton();
    void SubmitButton();
    void CloseButton();

    static void Fields(eng::Schema<DownCirclingRankController>& s);

private:
    void changeCountAction(int count);
};
