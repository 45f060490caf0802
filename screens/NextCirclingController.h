#pragma once
// The next-cycle screen (scene NextCircling), reached from the title while a new cycle is on offer. No
// withdraws the offer and goes back to the title; Yes opens the star panel, where a counter chooses how
// many of the stars owned (the best stars of every stage plus the stock carried from earlier cycles) to
// spend on a higher rare-drop chance in the new cycle; Start raises the circling rank, closes the areas
// again, stores everything, plays the rank-up animation with the new rank in digit images, shows the
// circling-rank tutorial once and returns to the title.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "screens/ChangeCountButtonController.h"

class NextCirclingController : public eng::Component {
public:
    inline static const std::string RANK_CHARA_PATH = "Sprites/S13/";

    /// The current rank; its scene text is the format ({0} = rank).
    eng::Handle<eng::Text> circlingCountText;
    eng::Handle<eng::GameObject> useStarPanel;
    eng::Handle<Util::ChangeCountButtonController> changeCountButtonController;
    /// {0}: stars owned.
    std::string haveStarFormat;
    eng::Handle<eng::Text> haveStarText;
    /// {0}: stars left for the new stock.
    std::string stockStarFormat;
    eng::Handle<eng::Text> stockStarText;
    /// {0}: the rare-drop chance in percent, one decimal, rounded down.
    std::string displayRareDropFormat;
    std::vector<eng::Handle<eng::Text>> displayRareDropTextArray;
    eng::Handle<eng::GameObject> confirmStartPanel;
    /// Its object is hidden until the start.
    eng::Handle<eng::Animator> rankUpAnime;
    eng::Handle<eng::Transform> newRankParent;
    /// Not read.
    eng::Handle<eng::Transform> oldRankParent;
    /// The template of one digit image, by resource path.
    std::string rankCharaTemplate;
    eng::Handle<eng::Button> tutorialPanelButton;

    /// Stars owned (SaveData::GetEvaluationSum at the start).
    int haveStarCount = 0;
    /// Digit sprites by character, each loaded once.
    std::map<char, std::shared_ptr<eng::Sprite>> charDict;

    void OnClick_NoButton();
    void OnClick_YesButton();
    void OnClick_CloseUseStarButton();
    void OnClick_ConfirmStartButton(bool flag);
    void OnClick_StartButton();
    /// The end of the rank-up sequence: back to the title.
    void AnimationEnd();

    /// The sprite of one digit, "Sprites/S13/" + chara, cached.
    std::shared_ptr<eng::Sprite> GetSprite(char chara);
    /// The chance shown for count stars: one decimal, rounded down ("7.2" for 75).
    static std::string RareDropText(int count);

    static void Fields(eng::Schema<NextCirclingController>& s);

    void Start() override;

private:
    void changeCountAction(int count);
    void createChar(eng::Transform* parent);
    eng::Routine waitRankUp(int newRank);
    eng::Routine enableTutorialClose();
    /// Set by the first Start tap: the new cycle is begun once only.
    bool started = false;
};
