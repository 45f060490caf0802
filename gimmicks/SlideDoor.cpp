/*
 * Moves a door panel, or the whole door, along one axis by the panel's own length, with the motion
 * spread over Update calls. Init reads the row's parameters and places the arrow; SwitchValue
 * fixes the start and end of a slide, Update eases between them through set, and the end of the
 * slide reverses direction for the next tap. The sliding flag ties these together: while it is
 * set, from, to and direction must not change.
 */
#include "gimmicks/SlideDoor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Mask.h"
#include "gimmicks/Door.h"
#include "gimmicks/GimmickFactory.h"
#include "gimmicks/GimmickParams.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(SlideDoor);
ENG_REGISTER_COMPONENT(AtherParentGimmick);

using T = ConstValue::GimmickTarget;

void SlideDoor::Init(const GimmickEntity& row, int floor, IStage& controller) {
    gameController = &controller;
    floorId = floor;
    if (eng::GameObject* tagged = gimmick_factory::FindTagged(gameObject(), "Image"))
        if (auto* image = tagged->GetComponent<eng::Image>())
            image->SetSpriteByPath(Door::DOOR_IMAGE_PATH +
                                   std::to_string(gimmick_params::FirstId(row, T::ImageId).value_or(0)));
    direction = gimmick_params::FirstId(row, T::Direction).value_or(1);
    speed = gimmick_params::First(row, T::Speed).value_or(1);
    if (speed <= 0) speed = 1;  // a slide of no length would never end
    maskFlag = gimmick_params::FirstId(row, T::Flag) == 1;
    // Child 0 carries the mask. An unmasked door moves as a whole, so its window must not clip it.
    if (!maskFlag && transform().childCount() > 0)
        if (auto* mask = transform().GetChild(0)->gameObject().GetComponent<eng::Mask>())
            mask->SetEnabled(false);
    // The pattern is an index into arrowArray; a missing or out-of-range one leaves the door
    // without an arrow.
    if (auto pattern = gimmick_params::FirstId(row, T::CheckPattern);
        pattern && *pattern >= 0 && *pattern < static_cast<int>(arrowArray.size()))
        if (eng::Image* arrow = arrowArray[static_cast<size_t>(*pattern)].Get()) {
            arrow->gameObject().SetActive(true);
            // Centred on its anchor while still under the door; the move to the overlay comes
            // after this so that it starts from the door's place.
            if (auto* rt = arrow->gameObject().rectTransform()) rt->anchoredPosition = {0, 0};
            if (auto* handle = arrow->GetComponent<AtherParentGimmick>()) handle->Init(floor);
            if (eng::Transform* overlay = controller.OverLayObjContainer.Get()) {
                arrow->transform().SetParent(overlay, true);
                arrow->transform().SetSiblingIndex(0);
            }
        }
    if (auto se = gimmick_params::FirstId(row, T::Sound)) sound.LoadGimmickSe(*se);
}

void SlideDoor::SwitchValue() {
    // A restart midway would take the half-way point as from while direction is not yet reversed,
    // and the door would end up away from its two rest positions.
    if (sliding) return;
    for (auto& arrow : arrowArray)
        if (eng::Image* a = arrow.Get()) a->gameObject().SetActive(false);
    eng::RectTransform* panel = ImageRect.Get();
    bool vertical = direction == 1 || direction == 2;
    eng::Vec3 local = transform().localPosition();
    // The start must be read from the same object that set will write: the panel when masked,
    // otherwise the door.
    from = maskFlag && panel ? (vertical ? panel->anchoredPosition.y : panel->anchoredPosition.x)
                             : (vertical ? local.y : local.x);
    float length = panel ? (vertical ? panel->rect().height : panel->rect().width) : 0;
    // With a panel 200 high at y 0, direction 1 slides to 200; the next tap, with direction 2,
    // goes from 200 back to 0. Without a panel the length is 0 and nothing moves.
    to = from + (direction == 1 || direction == 3 ? length : -length);
    sound.Play();
    sliding = true;
    elapsed = 0;
}

void SlideDoor::set(float value) {
    bool vertical = direction == 1 || direction == 2;
    if (maskFlag) {
        if (eng::RectTransform* panel = ImageRect.Get()) {
            if (vertical)
                panel->anchoredPosition.y = value;
            else
                panel->anchoredPosition.x = value;
        }
        return;
    }
    eng::Vec3 p = transform().localPosition();
    transform().SetLocalPosition(vertical ? eng::Vec3{p.x, value, 0} : eng::Vec3{value, p.y, 0});
}

void SlideDoor::Update() {
    if (!sliding || IsFrozen()) return;
    elapsed += eng::Time::deltaTime();
    // Speed is the inverse of the duration in seconds: speed 2 finishes in 0.5 s.
    float t = std::min(1.0f, elapsed * speed);
    // At t = 0.5 the door has covered 1 - 2^-5, about 97% of the way. The formula never quite
    // reaches 1, so the last step is forced to land exactly on to.
    float eased = t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);  // exponential ease-out
    set(from + (to - from) * eased);
    if (t < 1) return;
    sliding = false;
    // Indexed by direction, swapping 1 with 2 and 3 with 4; entry 0 is only a filler.
    static const int reverse[] = {0, 2, 1, 4, 3};
    if (direction >= 1 && direction <= 4) direction = reverse[direction];
    // A masked panel's collider flips after every completed slide, so its state alternates between
    // the two ends and depends on how it was set at the start.
    if (maskFlag)
        if (eng::RectTransform* panel = ImageRect.Get())
            if (auto* collider = panel->gameObject().GetComponent<eng::Collider2D>())
                collider->SetEnabled(!collider->enabled());
}

// A door at rest has nothing to hold; for a moving one Update returns while frozen, so elapsed
// stands still and the slide continues from the same point.
void SlideDoor::OnGamePause(bool pause) {
    PauseGimmick::OnGamePause(pause);
    if (pause && sliding) freezeUntilResume();
}
