#pragma once
// Where a change of screen may lead while some screens of the game are not built yet. A scene whose file
// holds nothing but a stand-in object (a root named "...Placeholder") has no way out for the player, so the
// screens that follow a result go to the menu in its place (see AppData's story checks).
#include "core/ConstValue.h"

namespace SceneRoute {

/// The scene is in the build list and its file is a screen of its own, not a stand-in.
bool IsBuilt(ConstValue::SceneId scene);

}  // namespace SceneRoute
