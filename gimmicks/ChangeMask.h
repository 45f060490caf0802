#pragma once
// A passage area: entering and leaving it each toggle the darkness of the rooms it names, so that
// walking through lights the far side and darkens the near one as the stage arranges its keys.
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"

class DarkMaskManager;

class ChangeMask : public eng::Component {
public:
    DarkMaskManager* darkMaskMgr = nullptr;
    std::vector<int> targetDarkMaskList;
    bool inFlag = false;

    void Init(DarkMaskManager* manager, std::vector<int> targets);
    void OnTriggerEnter2D(eng::Collider2D&) override { changeTarget(true); }
    void OnTriggerExit2D(eng::Collider2D&) override { changeTarget(false); }
    static void Fields(eng::Schema<ChangeMask>&) {}

private:
    void changeTarget(bool in);
};
