/*
 * Computes the outer stops from the target's scaled width and starts immediate exits to either
 * side. The stop list needs at least three entries, because SetTargetPos throws for a missing stop
 * 2.
 */
#include "screens/ScrollTransformBase.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"

template <class T>
float ScrollTransformBase<T>::width() const {
    eng::GameObject* target = this->targetObject();
    eng::RectTransform* rect = target ? target->rectTransform() : nullptr;
    if (!rect)
        throw std::runtime_error(this->gameObject().name + ": the scroll target " +
                                 (target ? "'" + target->name + "' is not a rectangle" : "is not set"));
    return rect->rect().width * rect->lossyScale().x;
}

template <class T>
void ScrollTransformBase<T>::NextInitialize() {
    // A width of 200 at scale 1.5 gives 300; with the view at x 400, entry is at 700 and exit at
    // 100.
    const float w = width();
    const eng::Vec3 p = this->transform().position();
    this->SetTargetPos(0, p.x + w);
    this->SetTargetPos(2, p.x - w);
}

template <class T>
void ScrollTransformBase<T>::BackHideInitialize() {
    const float w = width();
    this->SetTargetPos(2, this->transform().position().x + w);
}

template <class T>
void ScrollTransformBase<T>::BackShowInitialize() {
    const float w = width();
    const eng::Vec3 p = this->transform().position();
    this->SetTargetPos(0, p.x - w);
    this->SetTargetPos(2, p.x - w);
}

template <class T>
void ScrollTransformBase<T>::Skip() {
    // Delay stays 0 for later moves too, until it is set again.
    this->Delay = 0;
    NextInitialize();
    // Scroll raises the index to 2, so the target leaves from where it is.
    this->SetIndex(1);
    this->Scroll(false);
}

template <class T>
void ScrollTransformBase<T>::Back() {
    this->Delay = 0;
    BackHideInitialize();
    this->SetIndex(1);
    this->Scroll(false);
}

template class ScrollTransformBase<eng::Transform>;
template class ScrollTransformBase<eng::Text>;
