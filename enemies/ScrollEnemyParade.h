#pragma once
// The parade as the ending screen holds it: forwards the ending's calls to the ScrollEnemyController on
// the same object (the ending lives in a lower layer and sees the parade only through EndRollParade).
#include "engine/resources/ComponentRegistry.h"
#include "screens/EndRollParade.h"

class ScrollEnemyController;

class ScrollEnemyParade : public EndRollParade {
public:
    void Init(std::function<void()> completeInit) override;
    void StartEndRoll(std::function<void()> completeEndRollAnime) override;
    void CompleteAtherAnime() override;
    bool IsInit() const override;

    static void Fields(eng::Schema<ScrollEnemyParade>&) {}

private:
    ScrollEnemyController* parade() const;
};
