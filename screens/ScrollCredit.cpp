#include "screens/ScrollCredit.h"

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

ENG_REGISTER_COMPONENT(ScrollCredit);
ENG_REGISTER_COMPONENT(ScrollCreditPattern2);

namespace {
/// Sets the text and hides the line until its width is laid out.
void setHidden(eng::Transform* target, eng::Text* value, const std::string& text) {
    if (value) value->text = text;
    if (target) target->SetLocalScale(eng::Vec3(0, 0, 0));
}

/// Shows the line and places its entry just beyond the right edge of the screen (stop 0) and its exit
/// just beyond the left edge (stop exitStop), at the view's own height. Returns the text's width.
float placeAcross(ScrollBase<eng::Transform>& view, eng::Text* value, int exitStop) {
    if (eng::Transform* target = view.ScrollTarget.Get()) target->SetLocalScale(eng::Vec3(1, 1, 1));
    eng::RectTransform* rect = value ? value->gameObject().rectTransform() : nullptr;
    const float w = rect ? rect->rect().width : 0.0f;
    const float half = w * 0.5f * (rect ? rect->lossyScale().x : 1.0f);
    const eng::Vec3 p = view.transform().position();
    view.SetTargetPos(0, half + static_cast<float>(eng::Screen::width()), p.y, p.z);
    view.SetTargetPos(exitStop, -half, p.y, p.z);
    return w;
}
}  // namespace

void ScrollCredit::Init(const std::string& value, bool isScroll) {
    setHidden(ScrollTarget.Get(), Value.Get(), value);
    StartCoroutine(waitInit(isScroll));
}

eng::Routine ScrollCredit::waitInit(bool isScroll) {
    co_await eng::Wait::NextFrame();
    const float w = placeAcross(*this, Value.Get(), 2);
    if (eng::RectTransform* effect = Effect.Get()) effect->SetSizeWithCurrentAnchors(0, w);
    if (isScroll) Scroll(true);
}

void ScrollCreditPattern2::Init(const std::string& value, bool isScroll) {
    setHidden(ScrollTarget.Get(), Value.Get(), value);
    StartCoroutine(waitInit(isScroll));
}

eng::Routine ScrollCreditPattern2::waitInit(bool isScroll) {
    co_await eng::Wait::NextFrame();
    placeAcross(*this, Value.Get(), 1);
    if (isScroll) Scroll(true);
}
