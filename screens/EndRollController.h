#pragma once
// The ending (scene EndRoll): the player's screenshots as a slideshow, the credits and the parade of enemy
// figures side by side; when the slideshow and the credits are done, the closing scene: the player figures
// walk in, hearts pop up, the closing group grows into place and its text fades in; the end button fades it
// out and leads to the next cycle (on offer) or back to the story list.
#include <optional>
#include <string>

#include "core/Timer.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class CreditController;
class DisplayImageController;
class EndRollParade;

class EndRollController : public eng::Component {
public:
    /// Covers the scene until the slideshow and the parade are ready.
    eng::Handle<eng::Image> block;
    eng::Handle<DisplayImageController> displayImageController;
    eng::Handle<CreditController> creditController;
    eng::Handle<EndRollParade> scrollEnemyController;
    /// The player figures of the closing scene; the first child turns round.
    eng::Handle<eng::GameObject> players;
    /// The closing text (its parent is the closing group) and its picture.
    eng::Handle<eng::Text> andYouText;
    eng::Handle<eng::Image> andYouImage;
    /// Enabled: the end button takes taps.
    eng::Handle<eng::Image> endButton;
    eng::Handle<eng::GameObject> skipButton;
    std::string heartTemplate = "Templates/S14/Heart";
    eng::Handle<eng::GameObject> heartParent;
    std::optional<Timer> createHeartTimer;
    /// Seconds before the closing scene starts moving.
    float endDelay = 2;
    /// Seconds of the closing scene's slow moves and fades.
    static constexpr float time = 7;

    /// The closing scene has started (tests).
    bool ClosingStarted() const { return closingStarted; }
    /// Hearts made so far (tests).
    int HeartCount() const { return hearts; }

    void OnClick_EndButton();
    void OnClick_NextCirclingButton();
    void OnClick_SkipButton();
    void completePlayerAnime();

    static void Fields(eng::Schema<EndRollController>& s);

    EndRollController();
    ~EndRollController() override;
    void Start() override;

private:
    void completeInit();
    void completeEndRollAnime();
    void createHeart();
    void completePopAndYou();
    void updateAndYouText(float value);
    void completeAndYouText();
    void updateAndYou(float value);
    eng::GameObject* closingGroup() const;
    void setEndButton(bool usable);
    bool started = false;
    bool closingStarted = false;
    bool leaving = false;
    int hearts = 0;
};
