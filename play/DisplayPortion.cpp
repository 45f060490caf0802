/*
 * Fills one potion row from two master tables under the same id: the weapon row gives name and
 * healing, the bullet row the unit. Init sets the id that Count and UpdateCount read, so it comes
 * first.
 */
#include "play/DisplayPortion.h"

#include <sstream>

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "engine/scene/Transform.h"

ENG_REGISTER_COMPONENT(DisplayPortion);

namespace {
constexpr int kFullPortionScript = 15;

// Stream output drops trailing zeros: 50 prints as "50", where std::to_string would give
// "50.000000".
std::string number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

int DisplayPortion::Count() const {
    AppData* app = AppData::Instance();
    return app ? app->SaveData().GetPossessionBullet(weaponId) : 0;
}

void DisplayPortion::Init(int id) {
    weaponId = id;
    transform().SetLocalScale(eng::Vec3::one());
    if (auto* rt = gameObject().rectTransform()) rt->anchoredPosition = eng::Vec2::zero();
    AppData* app = AppData::Instance();
    if (!app) return;
    if (auto* image = portionImage.Get())
        image->SetSpriteByPath(ConstValue::WEAPON_IMAGE_PATH + std::to_string(id));
    const WeaponEntity* row = app->Db().WeaponList().Find(id);
    if (auto* t = nameText.Get()) t->text = row && row->Name ? *row->Name : "";
    if (auto* t = healValueText.Get()) {
        // The template is kept on the first Init, because the next line overwrites the text; a
        // second Init would otherwise find no placeholder left to fill.
        if (healFormat.empty()) healFormat = t->text;
        t->text = row && row->ScriptType == kFullPortionScript
                      ? "全回復"
                      : Format(healFormat, number(row ? row->GetEffectValue(1) : 0));
    }
    UpdateCount();
}

void DisplayPortion::UpdateCount() {
    AppData* app = AppData::Instance();
    const BulletEntity* bullet = app ? app->Db().BulletList().Find(weaponId) : nullptr;
    const int count = Count();
    // A missing bullet row or unit only leaves the unit blank.
    if (auto* t = countText.Get())
        t->text = Format(countFormat, count, bullet && bullet->Unit ? *bullet->Unit : "");
    if (auto* bg = bgImage.Get()) bg->color.a = count == 0 ? 0.8f : 1.0f;
}
