/*
 * Formats the follower counts each frame and hides the text while the total is zero, as it also is
 * without a controller or registry.
 */
#include "player/ZadovaCountText.h"

#include "core/GameFormat.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(ZadovaCountText);

void ZadovaCountText::Update() {
    IStage* gc = gameController.Get();
    eng::Text* text = countText.Get();
    if (!text) return;
    const IZadovaManager* followers = gc ? gc->Followers() : nullptr;
    const int max = followers ? followers->GetRescueMaxCount() : 0;
    text->SetEnabled(max > 0);
    // Past this point followers is not null, since a null one gives a max of 0.
    if (max <= 0) return;
    std::string value = Format(format, followers->RescueCount(), max);
    if (text->text != value) text->text = value;
}
