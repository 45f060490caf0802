#pragma once
// One follower row in the colour tool: its down-facing figure, the area it appears in, its two tinted
// layers with their controls, and whether the edited tints are taken when the rows are copied.
#include <string>

#include "core/CharacterRows.h"
#include "engine/render/Text.h"
#include "engine/ui/Toggle.h"
#include "player/ZadovaColorImage.h"

namespace DontBuilds {

class ZadovaColorController;

class ZadovaColorCard : public eng::Component {
public:
    eng::Handle<eng::Image> BodyImage;
    eng::Handle<ZadovaColorImage> HairImage;
    eng::Handle<ZadovaColorImage> ClothesImage;
    inline static const std::string stageFormat = "登場エリア {0}";
    eng::Handle<eng::Text> StageText;
    eng::Handle<eng::Toggle> CommitToggle;
    ZadovaEntity Entity;

    void Init(ZadovaColorController& controller, const ZadovaEntity& entity);
    /// Appends the card's line: the edited tints when CommitToggle is on, else the row's own.
    void Commit(std::string& out) const;

    static void Fields(eng::Schema<ZadovaColorCard>& s) {
        s("BodyImage", &ZadovaColorCard::BodyImage);
        s("HairImage", &ZadovaColorCard::HairImage);
        s("ClothesImage", &ZadovaColorCard::ClothesImage);
        s("StageText", &ZadovaColorCard::StageText);
        s("CommitToggle", &ZadovaColorCard::CommitToggle);
    }
};

}  // namespace DontBuilds
