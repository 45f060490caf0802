#pragma once
// The title: sets 30 frames per second and the 1/30 s physics step, checks the save data's version, asks
// for agreement to the terms of use until the player has agreed once (stored), plays the title music and a
// three-step title animation ("Title1", "Title2", "Title3"). A tap advances the animation; the tap after
// "Title2" leads to the menu through the loading scene, or to the next-cycle screen with the music stopped
// when a new cycle is on offer.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"  // before Toggle.h: its field list needs the group complete

class TitleController : public eng::Component {
public:
    eng::Handle<eng::Animator> titleAnime;
    eng::Handle<eng::GameObject> termsPanel;
    eng::Handle<eng::Toggle> termsToggle;
    eng::Handle<eng::Button> agreeButton;
    /// The terms page; empty: the "termsUrl" of Settings/Links.
    std::string termsUrl;

    /// A tap on the title.
    void OnClick_MenuButton();
    void OnValueChanged_TermsToggle();
    void OnClick_AgreeButton();
    void OnClick_OpenTerms();

    static void Fields(eng::Schema<TitleController>& s);

    void Start() override;

private:
    void startTitle();
};
