#pragma once
// The speech balloon of a stage human: the balloon is the parent object of its text.
#include "engine/render/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace speech_balloon {
inline void SetShown(eng::Text* text, bool show) {
    eng::Transform* balloon = text ? text->transform().parent() : nullptr;
    if (balloon) balloon->gameObject().SetActive(show);
}
inline bool IsShown(const eng::Text* text) {
    eng::Transform* balloon = text ? text->transform().parent() : nullptr;
    return balloon && balloon->gameObject().activeSelf();
}
}  // namespace speech_balloon
