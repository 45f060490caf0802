/*
 * Builds enemy placements from a template row, scales colour columns and picks the item a
 * placement drops. The random draw is kept apart from the choice, which can therefore run on a
 * given number.
 */
#include "core/StageRows.h"

#include <stdexcept>

#include "engine/core/Random.h"

PopEnemyEntity::PopEnemyEntity(const PopEnemyEntity& templateRow, int sceneId, int sequenceNo,
                               float popPositionX, float popPositionY, float popProbability)
    : PopEnemyEntity(templateRow) {
    // The delegated copy has already filled every column, so these assignments must come after it;
    // the columns not set here keep the template's values.
    SceneId = sceneId;
    SequenceNo = sequenceNo;
    PopPositionX = popPositionX;
    PopPositionY = popPositionY;
    PopProbability = popProbability;
}

eng::Color PopEnemyEntity::GetColor() const {
    return {ColorR / 255.0f, ColorG / 255.0f, ColorB / 255.0f, 1.0f};
}

int PopItemEntity::GetItemIdAtRandom(const std::function<float()>& bonusProbability) const {
    return ChooseItemId(eng::Random::Range(0.0f, 99.9f), bonusProbability);
}

int PopItemEntity::ChooseItemId(float r, const std::function<float()>& bonusProbability) const {
    for (size_t i = 0; i < Probability.size(); ++i) {
        float b = bonusProbability ? bonusProbability() : 0.0f;
        // The bonus widens each step but is not subtracted from r. With {30, 20} and r = 35, no
        // bonus leaves 5 and picks the second item; a bonus of 10 makes 35 < 40 and picks the
        // first.
        if (r < b + static_cast<float>(Probability[i])) {
            if (i >= PopItemId.size())
                throw std::out_of_range("pop item row " + std::to_string(SequenceNo) + ": probability " +
                                        std::to_string(i) + " has no candidate item");
            return PopItemId[i];
        }
        r -= static_cast<float>(Probability[i]);
    }
    return -1;
}
