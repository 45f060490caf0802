#pragma once
// The play controller's pick-up display (a scene component beside GameController, on its object): the
// pick-up flashes, the floating gain texts ("+15" above the player) with their colours, the rotten-food
// reaction and the key-item counters. The effects themselves are applied by
// GameController::PopItemTriggerAction. Every reference may be missing; what would use it is skipped.
#include <optional>
#include <string>
#include <vector>

#include "core/ConstValue.h"
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class GameController;

class GetItemEffects : public eng::Component {
public:
    inline static const std::string DefaultGetHealTemplate = "Templates/Game/GetHeal";
    inline static const std::string DefaultEffectsTemplate = "Templates/Game/GetItemEffects";
    inline static const std::string DefaultSprayTemplate = "Templates/Game/ExtinguisherSpray";

    /// The pick-up flashes, each playing "GetItemEffect" when started.
    std::vector<eng::Handle<eng::Animator>> getItemEffects;
    /// The floating text: an animator whose first child holds a Text; its animation ends in "End".
    std::string getHealTemplate = DefaultGetHealTemplate;
    std::vector<eng::Handle<eng::Animator>> getHealList;
    eng::Color staminaTextColor{1, 0.85f, 0.2f, 1};
    eng::Color rotTextColor{0.75f, 0.3f, 0.9f, 1};
    eng::Color rotStaminaTextColor{0.55f, 0.55f, 0.2f, 1};
    /// The rotten-food reaction (state "Rot").
    eng::Handle<eng::Animator> rotAnime;
    eng::Handle<eng::Text> extinguisherCount;
    eng::Handle<eng::Text> kibidangoCount;
    /// The extinguisher's spray and its renderer; made from sprayTemplate on the player at the start when
    /// the scene gives none.
    eng::Handle<eng::ParticleSystem> extinguisherParticleValue;
    eng::Handle<eng::ParticleSystemRenderer> extinguisherParticleSort;
    std::string sprayTemplate = DefaultSprayTemplate;
    /// Laid over the player at the start when the scene gives no flashes: its children named
    /// "GetItemEffect..." are the flashes, the one named "Rot" the rot reaction.
    std::string effectsTemplate = DefaultEffectsTemplate;

    /// The display of a play (on the controller's object, else the scene's one), or nullptr.
    static GetItemEffects* Of(const GameController& gameController);

    /// The first flash not playing "GetItemEffect" starts it (none when all play).
    void popItemEffect();
    /// A floating text above the player: value in colour (the template's own without one).
    eng::Animator* CreateGetHealAnime(const std::string& value,
                                      std::optional<eng::Color> color = std::nullopt);
    /// Removes the floating texts whose animation has reached "End".
    void destroyGetHeal();
    /// A key-item counter shows "× n".
    static void SetCount(eng::Text* counter, int keyCount);
    /// The spray turned to rotationZ (degrees) starts, drawn at sortingOrder of the player's layer.
    void StartSpray(float rotationZ, int sortingOrder);
    /// The spray stops emitting; what is in the air runs out.
    void StopSpray();

    static void Fields(eng::Schema<GetItemEffects>& s);
    void Start() override;
    void LateUpdate() override { destroyGetHeal(); }

private:
    GameController* controller() const;
    void makeSpray();
};
