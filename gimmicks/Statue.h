#pragma once
// A statue on the last boss's stage: it stands, lights up as the boss calls it, turns into the enemy of the
// stage's section-0 row of its own number, and lets its light rise away when the boss is done with it.
// Created with the other gimmicks of its section and entered in IStage::StatueDict under its number.
#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "stage/IStatue.h"

class IStage;

class Statue : public eng::Component, public IStatue {
public:
    static constexpr float RISE_STEP = 30;
    static constexpr float RISE_HEIGHT = 1334;
    inline static const std::string IMAGE_PATH = "Sprites/S5/Enemys/Enemy_27/statue/statue_";

    /// The statue's light: an image with an effect child (template).
    eng::Handle<eng::Image> lightImage;

    static void Fields(eng::Schema<Statue>& s) { s("lightImage", &Statue::lightImage); }

    /// Shows the statue of that number and moves its light above the stage.
    void Init(IStage& gameController, int id);
    /// The light at that alpha, its effect shown.
    void LightUp(float alpha) override;
    /// Once: summons the statue's enemy where it stands and hides the statue's picture.
    void Create() override;
    /// Leaves the boss's list and lets the light rise away (then both go).
    void Complete() override;
    bool IsSummoned() const override { return IsExecute; }

    int Id() const { return id; }
    bool IsExecute = false;

private:
    eng::Routine rise();

    eng::Handle<IStage> gameController;
    int id = 0;
};
