#pragma once
// Stop, pause and resume of a gauge's fill tweens (shared by the single- and multi-line gauges).
#include "engine/scene/GameObject.h"

namespace guage_tweens {
/// Each acts only when the object has value tweens running; a failure is logged, never thrown.
void Stop(eng::GameObject& obj);
void Pause(eng::GameObject& obj);
void Resume(eng::GameObject& obj);
}  // namespace guage_tweens
