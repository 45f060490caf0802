#pragma once
// A scroll view over a group of three layered images: a follower's figure (body, hair and clothes).
#include <memory>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "screens/ScrollTransformBase.h"

class ScrollImageCustom : public ScrollTransformBase<eng::Transform> {
public:
    eng::Handle<eng::Image> BodyImage;
    eng::Handle<eng::Image> HairImage;
    eng::Handle<eng::Image> ClothesImage;

    /// Each layer: a missing sprite hides its image, a present one shows it; hair and clothes take their
    /// colour. With isScroll, Scroll(true).
    void SetData(std::shared_ptr<eng::Sprite> body, std::shared_ptr<eng::Sprite> hair,
                 std::shared_ptr<eng::Sprite> clothes, eng::Color hairColor, eng::Color clothesColor,
                 bool isScroll);

    static void Fields(eng::Schema<ScrollImageCustom>& s) {
        BaseFields(s);
        s("BodyImage", &ScrollImageCustom::BodyImage);
        s("HairImage", &ScrollImageCustom::HairImage);
        s("ClothesImage", &ScrollImageCustom::ClothesImage);
    }
};
