/*
 * Toggles the darkness of a list of rooms each time its area is entered or left.
 */
#include "gimmicks/ChangeMask.h"

#include "gimmicks/DarkMaskManager.h"

ENG_REGISTER_COMPONENT(ChangeMask);

void ChangeMask::Init(DarkMaskManager* manager, std::vector<int> targets) {
    darkMaskMgr = manager;
    targetDarkMaskList = std::move(targets);
}

void ChangeMask::changeTarget(bool in) {
    // A repeated enter or exit is dropped, because a second toggle would undo the first.
    if (in == inFlag || !darkMaskMgr || !darkMaskMgr->ProcessingFlag) return;
    inFlag = in;
    for (int key : targetDarkMaskList) darkMaskMgr->Change(key);
}
