/*
 * Computes what the character rows derive from their columns: hit points, a cached item and
 * colours.
 */
#include "core/CharacterRows.h"

#include <cmath>

#include "core/DbData.h"

int PlayerEntity::MaxHpAt(int levelHp) const {
    float product =
        HpMagnification * static_cast<float>(levelHp);  // single precision, as the game computes it
    // Fractions are dropped: 1.25 x 90 = 112.5 gives 112.
    return static_cast<int>(std::floor(product));
}

const std::optional<AdGetItemEntity>& LvEntity::AdGetItem(DbData& db) {
    if (!adGetItem) adGetItem = db.GetAdGetItemByKeyOrMore(Lv);
    return adGetItem;
}

eng::Color ZadovaEntity::HairColor() const {
    // Columns count to 255, so 51 becomes 0.2; alpha is fixed at opaque.
    return {HairColorR / 255.0f, HairColorG / 255.0f, HairColorB / 255.0f, 1.0f};
}

eng::Color ZadovaEntity::ClothesColor() const {
    return {ClothesColorR / 255.0f, ClothesColorG / 255.0f, ClothesColorB / 255.0f, 1.0f};
}
