#pragma once
// One page of the recipe book: its two ingredients with the counts needed and owned, the result with its
// attack values and a flavour text, shown only once the recipe is discovered (mark above 0).
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class SynthesisController;
struct SynthesisEntity;

class RecipeCard : public eng::Component {
public:
    eng::Handle<eng::Text> headerText, recipeNo, recipeName;
    /// Ingredient 1, ingredient 2, result.
    std::vector<eng::Handle<eng::Image>> imageArray;
    std::vector<eng::Handle<eng::Text>> nameArray;
    /// Ingredients only.
    std::vector<eng::Handle<eng::Text>> countArray, haveCountArray;
    std::vector<eng::Handle<eng::Image>> isSufficientArray;
    eng::Handle<eng::Text> attackPoint, attackInterval, flavorText;
    /// The page's own background (the consumables book has its own).
    eng::Handle<eng::Image> pageImage;
    int recipeId = 0;

    void Initialize(int id, int index);
    /// Fills the page from the recipe when it is discovered.
    void Show(SynthesisController& controller);
    /// Refreshes the owned counts (after every synthesis).
    void ChangeHaveCount();

    static void Fields(eng::Schema<RecipeCard>& s);

private:
    void fillEntry(SynthesisController& controller, size_t e, int type, int id, int count);
    int ownedCount(size_t e, int id, int needed, int reduction);
    int mark() const;
    const SynthesisEntity* row() const;
};
