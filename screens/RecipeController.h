#pragma once
// One book of the recipe dialog (weapons or consumables): a page per recipe of its kind, turned over in 3D
// by a horizontal scroll or the left and right buttons (a hold repeats). The display is
// RecipeBookRules::Display of the scroll position.
#include <optional>

#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "screens/ChangeCountButtonController.h"

class SynthesisController;

class RecipeController : public eng::Component {
public:
    eng::Handle<SynthesisController> synthesisController;
    eng::Handle<eng::ScrollRect> recipeScroll;
    eng::Handle<eng::Transform> recipeParent;
    eng::Handle<eng::Image> recipeBackGround;
    eng::Handle<Util::ChangeCountButtonController> changeCountButtonController;
    eng::Handle<eng::Button> leftButton, rightButton;
    /// This book holds the recipes whose result is a consumable.
    bool isPortion = false;

    void Initialize();
    /// Builds the pages, ten rows a frame.
    eng::Routine Create();
    void OnClick_RecipeScrollButton(Util::ChangeCountButtonController::ChangeCountState state);
    void OnClick_RecipeScrollButton(int count);

    int PageCount() const;
    std::optional<int> ScrollStartIndex() const { return scrollStartIndex; }
    bool Built() const { return built; }

    static void Fields(eng::Schema<RecipeController>& s);

private:
    void onValueChanged_ScrollRecipe(eng::Vec2 position);
    void scrollRecipe(float x);
    void scrollComplete();
    double position() const;

    std::optional<int> scrollStartIndex;
    bool built = false;
};
