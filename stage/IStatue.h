#pragma once
// What the last boss asks of a statue of its stage: light it, let it turn into its enemy, and let it go.
// Implemented by the statue gimmick (gimmicks/Statue.h); the statues are entered in IStage::StatueDict.
class IStatue {
public:
    virtual ~IStatue() = default;
    /// The light at that alpha, its effect shown.
    virtual void LightUp(float alpha) = 0;
    /// Once: summons the statue's enemy where it stands and hides the statue's picture.
    virtual void Create() = 0;
    /// Leaves the stage's list and lets the light rise away (then the statue goes).
    virtual void Complete() = 0;
    /// It has summoned its enemy.
    virtual bool IsSummoned() const = 0;
};
