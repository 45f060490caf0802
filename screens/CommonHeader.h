#pragma once
// The strip at the top of the menu screens: the player's level, stamina with its gauge, the time until the
// next stamina point and, from the second cycle on, the circling rank. Each header screen (Menu, Stage,
// Option, Synthesis, Equip, StoryList) holds a copy; the first one up registers and survives the loads
// between header screens, later copies destroy themselves, and a change to any other screen destroys it
// (MySceneController::ChangeScene). While it lives it refreshes stamina and the heal time once a second.
#include <vector>

#include "core/ColorBoundary.h"
#include "core/SceneSingleton.h"
#include "engine/render/Text.h"
#include "engine/routine/Routine.h"

class Guage;

class CommonHeader : public SceneSingleton<CommonHeader> {
public:
    eng::Handle<Guage> StaminaGuage;
    /// Its parent object is the rank badge, shown from rank 2 on.
    eng::Handle<eng::Text> circlingRankText;
    std::vector<ColorBoundary> circlingRankColor;
    eng::Handle<eng::Text> lvText;
    std::vector<ColorBoundary> lvColor;
    eng::Handle<eng::Text> staminaText;
    eng::Handle<eng::Text> completeHealTimeText;
    bool startAnime = false;

    /// Re-reads the circling rank and updates the badge.
    void ChangeCirclingRank();
    /// Empties the header's slot and destroys the header's object; the next Instance read searches again.
    static void Destroy();

    static void Fields(eng::Schema<CommonHeader>& s);

    void Start() override;
    /// Shown again after another screen hid it: the refresh goes on (a hidden object's routines end).
    void OnEnable() override;

protected:
    /// Registers (or destroys itself as a duplicate) only when the game-wide state exists.
    void OnCreate() override;

private:
    eng::Routine refresh();
    eng::RoutineHandle refreshing;
    bool started = false;
    /// The colour of the first entry whose Boundary is not below v; nullptr when none.
    static const ColorBoundary* colorFor(const std::vector<ColorBoundary>& table, float v);
    /// Switches the animation carried by a text's object on or off.
    static void setTextAnimation(eng::Text& text, bool on);
};
