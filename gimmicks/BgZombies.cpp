/*
 * Init gives each figure a random sprite and a timer stored at the same index as its image, and
 * Update walks both lists together. A timer's interval doubles as the figure's state: equal to
 * stopInterval it is resting, otherwise it is bobbing.
 */
#include "gimmicks/BgZombies.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

ENG_REGISTER_COMPONENT(BgZombies);

void BgZombies::Init(const std::vector<int>& imageIdList) {
    timerList.clear();
    if (imageIdList.empty()) {
        eng::LogError("BgZombies ", gameObject().name, ": no ImageId to pick from; the figures stay hidden");
        for (auto& h : imageList)
            if (eng::Image* i = h.Get()) i->gameObject().SetActive(false);
        imageList.clear();
        return;
    }
    shakeInterval = std::max(1.0f, shakeInterval);
    stopInterval = std::max(1.0f, stopInterval);
    for (auto& h : imageList) {
        eng::Image* figure = h.Get();
        const int id =
            imageIdList[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(imageIdList.size())))];
        const std::string path = ImagePathFormat + std::to_string(id) + "/default_base";
        if (figure) {
            figure->SetSpriteByPath(path);
            if (figure->transform().childCount() > 0)
                if (auto* child = figure->transform().GetChild(0)->gameObject().GetComponent<eng::Image>())
                    child->SetSpriteByPath(path);
        }
        // A start up to stopInterval in the past, different for each figure, puts them out of
        // step.
        const auto back = static_cast<Timer::TimePoint>(eng::Random::Range(0.0f, stopInterval));
        // Added even when the image handle is empty, so that the indices of the two lists still
        // match.
        timerList.emplace_back(Timer::Now() - back, shakeInterval);
    }
}

void BgZombies::Update() {
    for (size_t i = 0; i < timerList.size() && i < imageList.size(); ++i) {
        Timer& timer = timerList[i];
        if (timer.ElapMilliseconds != stopInterval) {
            if (timer.ResetCount() <= 0) continue;
            int64_t c = timer.Count();
            // A late frame can count past the end, so c is cut back: with maxCount 4, a count of 6
            // becomes 4, which is even, and the figure rests at anchor y 0.5.
            if (c >= maxCount) {
                timer.ChangeElap(stopInterval);
                timer.Reset(Timer::Now());
                c = maxCount;
            }
            if (eng::RectTransform* r = imageList[i] ? imageList[i]->gameObject().rectTransform() : nullptr) {
                const eng::Vec2 anchor{0.5f, c % 2 == 1 ? 0.525f : 0.5f};
                r->anchorMin = anchor;
            }
        } else if (timer.CheckElapd()) {
            // The rest is over: going back to shakeInterval also switches the state, and the reset
            // starts the steps from zero.
            timer.ChangeElap(shakeInterval);
            timer.Reset(Timer::Now());
        }
    }
}
