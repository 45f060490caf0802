#pragma once
// The first scene: shows the maker's logo animation and moves on to the title once the animation has ended
// and the sound manager holds the menu music "Common".
#include "engine/anim/Animator.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class LogoController : public eng::Component {
public:
    eng::Handle<eng::Animator> logo;

    static void Fields(eng::Schema<LogoController>& s) { s("logo", &LogoController::logo); }

    void Start() override;

private:
    eng::Routine waitLogo();
};
