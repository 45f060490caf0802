#include "engine/render/Image.h"
#include "screens/GameToggle.h"

ENG_REGISTER_COMPONENT(GameToggle);

void GameToggle::OnPointerClick(eng::PointerEventData& eventData) {
    auto* status = dynamic_cast<IGameStatusSource*>(SceneController.Get());
    if (!status || status->NowGameStatus() != ConstValue::GameStatus::Playing) return;
    eng::Toggle::OnPointerClick(eventData);
}

void GameToggle::Migration(const eng::Toggle& source, bool enabled) {
    colors = source.colors;
    SetEnabled(enabled);
    targetGraphic = source.image() ? eng::Handle<eng::Graphic>(source.image()) : source.targetGraphic;
    SetInteractable(source.interactable());
    onValueChanged.persistentCalls = source.onValueChanged.persistentCalls;
    spriteState = source.spriteState;
    transition = source.transition;
    graphic = source.graphic;
    SetGroup(source.group());
    SetIsOnWithoutNotify(source.isOn());
}
