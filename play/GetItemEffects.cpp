/*
 * Plays the visual feedback for items at the player: a small pool of flash animations, texts for
 * healing that are created on demand, and a particle spray. Start completes what the scene left
 * unbound by instantiating templates under the controller's PlayerRect, so the flashes and the
 * spray need that transform to exist by then. Healing texts live in getHealList from
 * CreateGetHealAnime until destroyGetHeal finds their animation at "End", which means the latter
 * has to be called repeatedly. Objects are held by handles and tested before use, since they can
 * disappear with the player.
 */
#include "play/GetItemEffects.h"

#include "core/GameFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "play/GameController.h"
#include "player/Player.h"
#include "player/PlayerParts.h"

ENG_REGISTER_COMPONENT(GetItemEffects);

void GetItemEffects::Fields(eng::Schema<GetItemEffects>& s) {
    s("getItemEffects", &GetItemEffects::getItemEffects);
    s("getHealTemplate", &GetItemEffects::getHealTemplate);
    s("staminaTextColor", &GetItemEffects::staminaTextColor);
    s("rotTextColor", &GetItemEffects::rotTextColor);
    s("rotStaminaTextColor", &GetItemEffects::rotStaminaTextColor);
    s("rotAnime", &GetItemEffects::rotAnime);
    s("extinguisherCount", &GetItemEffects::extinguisherCount);
    s("kibidangoCount", &GetItemEffects::kibidangoCount);
    s("effectsTemplate", &GetItemEffects::effectsTemplate);
    s("extinguisherParticleValue", &GetItemEffects::extinguisherParticleValue);
    s("extinguisherParticleSort", &GetItemEffects::extinguisherParticleSort);
    s("sprayTemplate", &GetItemEffects::sprayTemplate);
}

void GetItemEffects::Start() {
    // Done before the early return below, because the spray is needed even when the flashes are
    // already bound in the scene.
    makeSpray();
    if (!getItemEffects.empty() || effectsTemplate.empty()) return;
    GameController* gc = controller();
    eng::Transform* player = gc ? gc->PlayerRect.Get() : nullptr;
    auto tpl = player ? eng::Resources::Load<eng::Template>(effectsTemplate) : nullptr;
    if (!tpl) return;
    eng::GameObject* layer = tpl->Instantiate(player);
    for (int i = 0; i < layer->transform().childCount(); ++i) {
        eng::GameObject& child = layer->transform().GetChild(i)->gameObject();
        auto* anime = child.GetComponent<eng::Animator>();
        if (!anime) continue;
        // A prefix match, so "GetItemEffect2" joins the pool as well. "Rot" has to match in full
        // and does not replace an animator that is already bound.
        if (child.name.rfind("GetItemEffect", 0) == 0)
            getItemEffects.emplace_back(anime);
        else if (child.name == "Rot" && !rotAnime)
            rotAnime = anime;
    }
}

// Creates the spray once: a bound or earlier particle system ends the method at once. The renderer
// is fetched too, as StartSpray sets the drawing order on it.
void GetItemEffects::makeSpray() {
    if (extinguisherParticleValue || sprayTemplate.empty()) return;
    GameController* gc = controller();
    eng::Transform* player = gc ? gc->PlayerRect.Get() : nullptr;
    auto tpl = player ? eng::Resources::Load<eng::Template>(sprayTemplate) : nullptr;
    if (!tpl) return;
    eng::GameObject* spray = tpl->Instantiate(player);
    extinguisherParticleValue = spray->GetComponent<eng::ParticleSystem>();
    extinguisherParticleSort = spray->GetComponent<eng::ParticleSystemRenderer>();
    if (!extinguisherParticleValue) eng::LogWarning(sprayTemplate, ": no ParticleSystem on its root");
}

void GetItemEffects::StartSpray(float rotationZ, int sortingOrder) {
    eng::ParticleSystem* spray = extinguisherParticleValue.Get();
    if (!spray) return;
    spray->transform().SetLocalEulerAngles({0, 0, rotationZ});
    if (eng::ParticleSystemRenderer* sort = extinguisherParticleSort.Get()) {
        GameController* gc = controller();
        // The spray takes over the sorting layer of the player's canvas, because an order number
        // only ranks things within one layer.
        if (eng::Canvas* canvas = gc ? gc->PlayerCanvas.Get() : nullptr)
            sort->sortingLayerName = canvas->sortingLayerName;
        sort->sortingOrder = sortingOrder;
    }
    // The object is switched on before Play, as the template may come inactive. StopSpray stops
    // the particles but leaves the object active.
    spray->gameObject().SetActive(true);
    spray->Play();
}

void GetItemEffects::StopSpray() {
    if (eng::ParticleSystem* spray = extinguisherParticleValue.Get()) spray->Stop();
}

// Prefers the component on the controller's own object and otherwise takes one found in the scene,
// so the result can be null. controller() makes the same search in the other direction.
GetItemEffects* GetItemEffects::Of(const GameController& gc) {
    if (auto* own = gc.gameObject().GetComponent<GetItemEffects>()) return own;
    return eng::GameObject::FindObjectOfType<GetItemEffects>();
}

GameController* GetItemEffects::controller() const {
    if (auto* gc = gameObject().GetComponent<GameController>()) return gc;
    return eng::GameObject::FindObjectOfType<GameController>();
}

// Uses the first flash that is not already playing, so quick pickups overlap: with the first two
// of three busy, the third plays. When all are busy the pickup shows no flash.
void GetItemEffects::popItemEffect() {
    for (auto& h : getItemEffects) {
        eng::Animator* flash = h.Get();
        if (!flash || flash->GetCurrentAnimatorStateInfo(0).IsName("GetItemEffect")) continue;
        flash->Play("GetItemEffect");
        return;
    }
}

// Returns the animator of the new text, or null when the controller, the template, an anchor or
// the Animator is missing. The object stays under the care of getHealList, so callers should not
// destroy it themselves.
eng::Animator* GetItemEffects::CreateGetHealAnime(const std::string& value, std::optional<eng::Color> color) {
    GameController* gc = controller();
    auto tpl = eng::Resources::Load<eng::Template>(getHealTemplate);
    if (!gc || !tpl) return nullptr;
    // Above the player, in the layer of the player's own effects.
    eng::Transform* anchor = nullptr;
    if (Player* player = gc->PlayerData)
        if (PlayerParts* parts = player->Parts())
            if (auto* star = parts->StarItemEffect.Get()) anchor = &star->transform();
    if (!anchor) anchor = gc->PlayerRect.Get();
    if (!anchor) return nullptr;
    // The text becomes a sibling of the anchor, not its child, so hiding or scaling the star
    // effect does not affect it.
    eng::Transform* layer = anchor->parent() ? anchor->parent() : anchor;
    eng::GameObject* obj = tpl->Instantiate(layer);
    obj->transform().SetPosition(anchor->position());
    obj->transform().SetLocalScale(eng::Vec3::one());
    if (auto* rect = obj->rectTransform()) rect->anchoredPosition = {0, 0};
    obj->name = Format("{0} : {1}", static_cast<int>(getHealList.size()), eng::Time::time());
    if (obj->transform().childCount() > 0)
        if (auto* text = obj->transform().GetChild(0)->gameObject().GetComponent<eng::Text>()) {
            text->text = value;
            // Without a colour the text keeps the one from the template.
            if (color) text->color = *color;
        }
    auto* anime = obj->GetComponent<eng::Animator>();
    // Destroyed at once, since destroyGetHeal recognises a finished text by its animator and could
    // not clean this one up.
    if (!anime) {
        eng::LogWarning(getHealTemplate, ": no Animator on its root");
        eng::GameObject::Destroy(obj);
        return nullptr;
    }
    getHealList.emplace_back(anime);
    return anime;
}

void GetItemEffects::destroyGetHeal() {
    // Runs backwards so that erasing does not disturb the entries still to come: removing index 2
    // of four moves index 3 down, and that one has been checked already. Entries whose object is
    // gone are erased as well.
    for (size_t i = getHealList.size(); i-- > 0;) {
        eng::Animator* anime = getHealList[i].Get();
        if (anime && !anime->GetCurrentAnimatorStateInfo(0).IsName("End")) continue;
        if (anime) eng::GameObject::Destroy(&anime->gameObject());
        getHealList.erase(getHealList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void GetItemEffects::SetCount(eng::Text* counter, int keyCount) {
    if (counter) counter->text = Format("× {0}", keyCount);
}
