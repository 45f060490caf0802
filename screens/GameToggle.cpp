/*
 * Checks the game status before handing a tap to the engine's toggle; an empty controller handle
 * or one without IGameStatusSource blocks the tap too.
 */
#include "screens/GameToggle.h"
#include "engine/render/Image.h"
#include "screens/ToggleMigration.h"

ENG_REGISTER_COMPONENT(GameToggle);

void GameToggle::OnPointerClick(eng::PointerEventData& eventData) {
    auto* status = dynamic_cast<IGameStatusSource*>(SceneController.Get());
    if (!status || status->NowGameStatus() != ConstValue::GameStatus::Playing) return;
    eng::Toggle::OnPointerClick(eventData);
}

void GameToggle::Migration(const eng::Toggle& source, bool enabled) {
    CopyToggleSettings(*this, source, enabled);
}
