/*
 * Fills the three layers of a figure through one helper, then starts the scroll if asked, so the
 * new sprites are in place before the move.
 */
#include "screens/ScrollImageCustom.h"

#include "engine/scene/GameObject.h"

ENG_REGISTER_COMPONENT(ScrollImageCustom);

namespace {
// A null colour leaves the image's own colour alone, as for the body.
void setLayer(eng::Image* image, std::shared_ptr<eng::Sprite> sprite, const eng::Color* color) {
    if (!image) return;
    if (!sprite) {
        // A hidden layer keeps its previous sprite and colour.
        image->gameObject().SetActive(false);
        return;
    }
    image->gameObject().SetActive(true);
    image->sprite = std::move(sprite);
    if (color) image->color = *color;
}
}  // namespace

void ScrollImageCustom::SetData(std::shared_ptr<eng::Sprite> body, std::shared_ptr<eng::Sprite> hair,
                                std::shared_ptr<eng::Sprite> clothes, eng::Color hairColor,
                                eng::Color clothesColor, bool isScroll) {
    setLayer(BodyImage.Get(), std::move(body), nullptr);
    setLayer(HairImage.Get(), std::move(hair), &hairColor);
    setLayer(ClothesImage.Get(), std::move(clothes), &clothesColor);
    if (isScroll) Scroll(true);
}
