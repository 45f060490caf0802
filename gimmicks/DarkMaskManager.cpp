/*
 * Keeps the on and off state of darkness masks and shows it through the scale of their images. A
 * DarkMask applies its flag when it is built and whenever the flag or the image changes, so the
 * two may arrive in either order. The manager relies on this: Create and Change can each be the
 * first to add a key.
 */
#include "gimmicks/DarkMaskManager.h"

#include <string>

#include "engine/scene/Transform.h"

DarkMask::DarkMask(bool active, eng::Image* mask) : activeFlag(active), maskObj(mask) { apply(); }

void DarkMask::SetActiveFlag(bool value) {
    activeFlag = value;
    apply();
}

void DarkMask::SetMaskObj(eng::Image* value) {
    maskObj = value;
    apply();
}

void DarkMask::apply() {
    if (eng::Image* image = maskObj.Get())
        image->transform().SetLocalScale(activeFlag ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0});
}

DarkMaskManager::DarkMaskManager(const std::vector<eng::Image*>& sceneMaskList, int darknessPattern) {
    bool dark = darknessPattern > 0;
    for (eng::Image* image : sceneMaskList) {
        sceneDarkMaskList.emplace_back(dark, image);
        if (!dark || !image) continue;
        // The image's own alpha chooses its look: at exactly 1 it takes the light picture, so
        // pattern 2 loads the path ending in "Light/2".
        if (image->color.a == 1)
            image->SetSpriteByPath("Sprites/S5/Light/" + std::to_string(darknessPattern));
        else
            image->color = {0, 0, 0, 247.0f / 255.0f};
    }
    ProcessingFlag = true;
}

void DarkMaskManager::Create(int key, bool activeFlag, eng::Image* maskObj) {
    if (auto it = darkMaskList.find(key); it != darkMaskList.end()) {
        it->second.SetMaskObj(maskObj);
        return;
    }
    darkMaskList.emplace(key, DarkMask(activeFlag, maskObj));
}

void DarkMaskManager::Change(int key, std::optional<bool> activeFlag) {
    if (key == 0) {
        // Each section mask flips from its own state, so masks that differ swap states and do not
        // become equal.
        for (DarkMask& mask : sceneDarkMaskList) mask.SetActiveFlag(activeFlag.value_or(!mask.ActiveFlag()));
        return;
    }
    auto it = darkMaskList.find(key);
    if (it == darkMaskList.end()) {
        // Toggling a new key starts it hidden. If Change(5) comes before Create(5, true, image),
        // the image is attached to that entry and stays hidden.
        darkMaskList.emplace(key, DarkMask(activeFlag.value_or(false), nullptr));
        return;
    }
    it->second.SetActiveFlag(activeFlag.value_or(!it->second.ActiveFlag()));
}

bool DarkMaskManager::IsInDark() const {
    // A stage without section masks is dark only through its keyed masks.
    if (!sceneDarkMaskList.empty() && sceneDarkMaskList.front().ActiveFlag()) return true;
    return !darkMaskList.empty();
}

const DarkMask* DarkMaskManager::Find(int key) const {
    if (key == 0) return sceneDarkMaskList.empty() ? nullptr : &sceneDarkMaskList.front();
    auto it = darkMaskList.find(key);
    return it == darkMaskList.end() ? nullptr : &it->second;
}
