/*
 * Puts the new text into the scroll target before any move starts.
 */
#include "screens/ScrollTextCustom.h"

ENG_REGISTER_COMPONENT(ScrollTextCustom);

void ScrollTextCustom::SetText(const std::string& value, bool isScroll) {
    if (eng::Text* text = ScrollTarget.Get()) text->text = value;
    if (isScroll) Scroll(true);
}
