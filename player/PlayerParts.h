#pragma once
// The scene objects of the player character that the character drives but does not own: its body, hit
// collider, sprite, effects and speech balloons (on the player's own object tree, Templates/Player/Player),
// and the two HUD labels beside the hit-point gauge. Sits on the root of the player's tree, the play
// controller's PlayerRect; Player finds it there when a play is bound. Every reference may be missing: the
// character then skips what it would have done with it.
#include <array>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

class PlayerParts : public eng::Component {
public:
    eng::Handle<eng::Rigidbody2D> PlayerRigidbody;
    /// The hit collider (layer Player1F / Player2F).
    eng::Handle<eng::Collider2D> PlayerBodyCollider;
    /// The body area: the origin of every aim and the size used by the position limits.
    eng::Handle<eng::RectTransform> PlayerBodyAreaRect;
    eng::Handle<eng::Image> PlayerImage;
    eng::Handle<eng::Image> PlayerWaterImage;
    eng::Handle<eng::Animator> PoisonEffect;
    eng::Handle<eng::Animator> StarItemEffect;
    eng::Handle<eng::Animator> LaserGunEffect;
    eng::Handle<eng::Animator> AttackUpEffect;
    eng::Handle<eng::Animator> FabizonEffect;
    /// The heal potion's flash (state "GetItemEffect").
    eng::Handle<eng::Animator> PortionEffect;
    /// The two low-stamina balloons, their animators ("StaminaSerif", "Default") and pictures.
    std::vector<eng::Handle<eng::RectTransform>> StaminaSerifRect;
    std::vector<eng::Handle<eng::Animator>> StaminaSerifAnimator;
    std::vector<eng::Handle<eng::Image>> StaminaSerifImage;
    /// The truck of the truck ride (hidden otherwise).
    eng::Handle<eng::RectTransform> CarObj;
    /// HUD labels: the hit points as a number and the "full" mark.
    eng::Handle<eng::Text> HpText;
    eng::Handle<eng::GameObject> PlayerHpFullText;

    static void Fields(eng::Schema<PlayerParts>& s) {
        s("PlayerRigidbody", &PlayerParts::PlayerRigidbody);
        s("PlayerBodyCollider", &PlayerParts::PlayerBodyCollider);
        s("PlayerBodyAreaRect", &PlayerParts::PlayerBodyAreaRect);
        s("PlayerImage", &PlayerParts::PlayerImage);
        s("PlayerWaterImage", &PlayerParts::PlayerWaterImage);
        s("PoisonEffect", &PlayerParts::PoisonEffect);
        s("StarItemEffect", &PlayerParts::StarItemEffect);
        s("LaserGunEffect", &PlayerParts::LaserGunEffect);
        s("AttackUpEffect", &PlayerParts::AttackUpEffect);
        s("FabizonEffect", &PlayerParts::FabizonEffect);
        s("PortionEffect", &PlayerParts::PortionEffect);
        s("StaminaSerifRect", &PlayerParts::StaminaSerifRect);
        s("StaminaSerifAnimator", &PlayerParts::StaminaSerifAnimator);
        s("StaminaSerifImage", &PlayerParts::StaminaSerifImage);
        s("CarObj", &PlayerParts::CarObj);
        s("HpText", &PlayerParts::HpText);
        s("PlayerHpFullText", &PlayerParts::PlayerHpFullText);
    }
};
