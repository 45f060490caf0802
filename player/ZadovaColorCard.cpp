/*
 * Fills one card from a follower row and later turns the card back into a line of text. Init keeps
 * a copy of the row and gives each layer its sprite, tint and a way to log. Commit reads that copy
 * and, if the toggle is on, the layers' edited values.
 */
#include "player/ZadovaColorCard.h"

#include "core/GameFormat.h"
#include "player/ZadovaColorController.h"

ENG_REGISTER_COMPONENT_AS(DontBuilds::ZadovaColorCard, "ZadovaColorCard");

namespace DontBuilds {

void ZadovaColorCard::Init(ZadovaColorController& controller, const ZadovaEntity& entity) {
    using P = ZadovaManager::ImagePattern;
    Entity = entity;
    if (auto* body = BodyImage.Get()) body->SetSprite(controller.GetDefaultImage(P::Body, entity.ImageId));
    // Captures the controller by reference, so the controller must outlive every use of this
    // callback.
    auto log = [&controller](const std::string& text) { controller.LogAction(text); };
    if (auto* hair = HairImage.Get())
        hair->Init(controller.GetDefaultImage(P::Hair, entity.ImageId), entity.HairColor(), log);
    if (auto* clothes = ClothesImage.Get())
        clothes->Init(controller.GetDefaultImage(P::Clothes, entity.ImageId), entity.ClothesColor(), log);
    if (auto* text = StageText.Get()) text->text = Format(stageFormat, entity.AreaId);
}

void ZadovaColorCard::Commit(std::string& out) const {
    // The row's own tints are the fallback, replaced per layer: a missing toggle counts as off,
    // and a missing layer keeps its stored tint.
    Rgb hair{Entity.HairColorR, Entity.HairColorG, Entity.HairColorB};
    Rgb clothes{Entity.ClothesColorR, Entity.ClothesColorG, Entity.ClothesColorB};
    const eng::Toggle* toggle = CommitToggle.Get();
    if (toggle && toggle->isOn()) {
        if (const auto* h = HairImage.Get()) hair = h->Values();
        if (const auto* c = ClothesImage.Get()) clothes = c->Values();
    }
    out += CommitLine(Entity.AreaId, Entity.SequenceNo, Entity.ImageId, hair, clothes,
                      Entity.HintText.value_or(""));
}

}  // namespace DontBuilds
