#pragma once
// The synthesis screen (scene Synthesis): the player fills a main and a sub material slot from the list of
// owned weapons, chooses how many of each, sees the forecast of a known recipe, confirms and watches the
// result. It also holds the recipe book, the follower hint carousel and a one-time tutorial panel. What a
// synthesis does is SynthesisRules; this class runs the scene around it.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "screens/CommonController.h"
#include "screens/HintController.h"
#include "screens/SynthesisCards.h"
#include "screens/SynthesisRules.h"

class RecipeCard;
class RecipeController;

class SynthesisController : public CommonController {
public:
    enum class ChangeCountState { None = 0, Derement = 1, Increment = 2 };
    /// Material cards made per frame after the first ten.
    static constexpr int displayCount = 9;

    eng::Handle<eng::GameObject> dialogPanel;
    std::string weaponCardTemplate = "Templates/Synthesis/WeaponCard";
    eng::Handle<eng::GameObject> confirmDialog, resultDialog, rollBackDialog;
    eng::Handle<eng::RectTransform> weaponCardParentRect;
    eng::Handle<SynthesisCard> mainMaterial, subMaterial;
    eng::Handle<ForecastCard> forecast;
    eng::Handle<eng::Button> synthesisButton;
    eng::Handle<eng::Image> confirmImage;
    eng::Handle<eng::Text> confirmNameText, confirmLvText, confirmCountText;
    eng::Handle<ConfirmSyntesis> confirmMain, confirmSub;
    eng::Handle<eng::Image> resultImage;
    eng::Handle<eng::Text> resultText;
    /// The roll-back dialog's message: its scene text for a roll back, the rules' text otherwise.
    eng::Handle<eng::Text> rollBackText;
    eng::Handle<eng::GameObject> synthesisAnimePanel;
    eng::Handle<eng::Image> animeMain, animeSub, animeResult;
    eng::Handle<eng::Button> tutorialPanelButton;
    eng::Handle<HintController> hintController;
    eng::Handle<eng::RectTransform> MainCanvas;
    eng::Handle<eng::GameObject> selectMaterialDialog, selectCountPanel;
    eng::Handle<eng::Text> countText;
    eng::Handle<eng::ScrollRect> weaponScrollRect;
    std::string unknownSprite = "Sprites/S8/S8_unknown";
    eng::Handle<eng::Button> decrementButton, incrementButton;
    eng::Handle<eng::Transform> countWeaponParent;
    eng::Handle<RecipeController> weaponRecipe, portionRecipe;
    eng::Handle<eng::GameObject> recipePanel;
    std::string RecipeCardTemplate = "Templates/Synthesis/RecipeCard";
    std::string RecipeCardParentTemplate = "Templates/Synthesis/RecipeCardParent";
    eng::Handle<eng::Toggle> SwitchWeaponToggle, SwitchPortionToggle;

    // Handlers bound in the scene.
    void OnClick_MenuButton();
    void OnClick_CloseDialogButton();
    void OnClick_SelectMaterialButton(int index);
    void OnClick_SetMatrerialButton();
    void OnClick_CloseSelectCountButton();
    void OnClick_SynthesisButton();
    void OnClick_ExecuteSynthesisButton();
    void OnClick_SkipAnimeButton();
    void OnClick_TutorialPanelButton();
    void OnClick_RecipeButton();
    void PointerDown_ChangeCountButton(int state);
    void PointerUp_ChangeCountButton(int state);
    void ChangeSwitchWeaponToggle(bool value);
    void ChangeSwitchPortionToggle(bool value);

    /// From a material card's button: opens the count panel for it.
    void SelectCount(WeaponCardS8& card);
    /// The material picture, loaded once per (type, id); stocks and other types have none (logged).
    std::shared_ptr<eng::Sprite> GetSprite(int type, int id);
    /// Every recipe page of both books by recipe id.
    std::map<int, eng::Handle<RecipeCard>>& RecipeCardDict() { return recipeCardDict; }
    /// Null before the screen has started (no game-wide state).
    SynthesisRules* Rules() { return rules.get(); }

    /// The material cards by weapon id, then level.
    const std::map<int, std::map<int, eng::Handle<WeaponCardS8>>>& MaterialCards() const {
        return materialCardDict;
    }
    bool CardsReady() const { return cardsReady; }
    int SelectedCount() const { return selectCount; }
    int MaxIncrementCount() const { return maxIncrementCount; }

    static void Fields(eng::Schema<SynthesisController>& s);

    void Start() override;

private:
    void changeCount(int step, bool downwards);
    void setResult(const SynthesisRules::Result& result, const SynthesisCard& main, const SynthesisCard& sub);
    void setRollBack(const std::string& message);
    void cleanUp();
    void setRecipe();
    void refreshRecipePages(std::optional<int> recipeId);
    eng::Routine createWeaponCard();
    eng::Routine waitDisplayTutorial();
    eng::Routine changeCountRoutine();
    eng::Routine delayCreateRecipe();
    SynthesisCard* otherSlot();

    std::unique_ptr<SynthesisRules> rules;
    std::map<int, std::map<int, std::shared_ptr<eng::Sprite>>> spriteDict;
    std::map<int, std::map<int, eng::Handle<WeaponCardS8>>> materialCardDict;
    std::map<int, eng::Handle<RecipeCard>> recipeCardDict;
    eng::Handle<SynthesisCard> selectMaterial;
    eng::Handle<WeaponCardS8> selectMaterialCard;
    int selectCount = 1;
    int maxIncrementCount = 1;
    int changeCountCount = 0;
    ChangeCountState executeState = ChangeCountState::None;
    eng::RoutineHandle cardRoutine;
    /// The repeat of the current hold; a new hold stops one still waiting out its last step.
    eng::RoutineHandle countRoutine;
    std::string rollBackMessage;
    bool cardsReady = false;
};
