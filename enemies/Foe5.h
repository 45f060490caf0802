#pragma once
// A close-combat kind that leaves a fruit heap: when it falls its body stays a while as a wall, sheds
// deadCreateCount fruits around it (and, by luck or from the third cycle on, the stage's balloon sword),
// then fades away.
#include <vector>

#include "enemies/Enemy.h"

class Foe5 : public Enemy {
public:
    /// Fruits shed at death (template).
    int deadCreateCount = 3;
    /// The fruits to draw from, ConstValue::PopItem ids (template).
    std::vector<int> deadDropFruitArray;

    static void Fields(eng::Schema<Foe5>& s) {
        AddFields(s);
        s("deadCreateCount", &Foe5::deadCreateCount);
        s("deadDropFruitArray", &Foe5::deadDropFruitArray);
    }

    /// The fading of the fallen body: value 1 to 0 is the alpha of both images.
    void deadAnime(float value);

protected:
    eng::Routine dead(int killedChara) override;
    void pauseValue() override;
    void pauseRestart() override;

private:
    void drop(int item, bool displayText);
};
