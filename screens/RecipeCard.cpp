// A page of the recipe book.
#include "screens/RecipeCard.h"

#include <cstdio>

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "engine/resources/Resources.h"
#include "screens/RecipeBookRules.h"
#include "screens/SynthesisController.h"

// Fills one recipe page from the recipe tables and the save data. Initialize must come first,
// since it stores the recipe id by which the other methods look up their row and discovery mark.
// Show then writes the fixed contents and ends with ChangeHaveCount, which can be repeated alone
// when the owned amounts change. Slots 0 and 1 are the ingredients and slot 2 is the result;
// widgets that are not set are skipped.
ENG_REGISTER_COMPONENT(RecipeCard);

namespace {

// A slot beyond the end of the list counts as an unset widget, so lists that hold ingredients only
// can be asked for slot 2.
template <class T>
T* at(const std::vector<eng::Handle<T>>& v, size_t i) {
    return i < v.size() ? v[i].Get() : nullptr;
}

const WeaponEntity* weaponRow(int id) {
    AppData* app = AppData::Instance();
    return app ? app->Db().WeaponList().Find(id) : nullptr;
}

}  // namespace

void RecipeCard::Fields(eng::Schema<RecipeCard>& s) {
    s("headerText", &RecipeCard::headerText);
    s("recipeNo", &RecipeCard::recipeNo);
    s("recipeName", &RecipeCard::recipeName);
    s("imageArray", &RecipeCard::imageArray);
    s("nameArray", &RecipeCard::nameArray);
    s("countArray", &RecipeCard::countArray);
    s("haveCountArray", &RecipeCard::haveCountArray);
    s("isSufficientArray", &RecipeCard::isSufficientArray);
    s("attackPoint", &RecipeCard::attackPoint);
    s("attackInterval", &RecipeCard::attackInterval);
    s("flavorText", &RecipeCard::flavorText);
    s("pageImage", &RecipeCard::pageImage);
}

const SynthesisEntity* RecipeCard::row() const {
    AppData* app = AppData::Instance();
    return app ? app->Db().SynthesisList().Find(recipeId) : nullptr;
}

// Recipe ids start at 1 while the marks start at index 0, so recipe 3 reads marks[2]. An id below
// 1 or past the end of the marks counts as undiscovered.
int RecipeCard::mark() const {
    AppData* app = AppData::Instance();
    if (!app || recipeId < 1) return 0;
    const std::vector<int>& marks = app->SaveData().OpenRecipe();
    const size_t i = static_cast<size_t>(recipeId - 1);
    return i < marks.size() ? marks[i] : 0;
}

void RecipeCard::Initialize(int id, int index) {
    recipeId = id;
    const SynthesisEntity* r = row();
    const WeaponEntity* result = r ? weaponRow(r->TrueCreateId) : nullptr;
    const bool consumable = result && result->IsExpendables();
    // The label's own text is the format pattern and is overwritten by the result, so a second
    // call would no longer find the original pattern.
    if (eng::Text* t = headerText.Get()) t->text = Format(t->text, consumable ? "消耗品" : "武器");
    if (consumable)
        if (eng::Image* page = pageImage.Get())
            page->sprite = eng::Resources::Load<eng::Sprite>("Sprites/S8/S8_bg_recipe_2");
    char number[16];
    // Pads to three characters, so 7 becomes two spaces and a 7.
    std::snprintf(number, sizeof number, "%3d", index);
    if (eng::Text* t = recipeNo.Get()) t->text = number;
}

void RecipeCard::Show(SynthesisController& controller) {
    const SynthesisEntity* r = row();
    // An undiscovered recipe leaves the page's texts and images as the template has them.
    if (!r || mark() <= 0) return;
    if (eng::Text* t = recipeName.Get()) {
        AppData* app = AppData::Instance();
        // The type selects the table for the name: 2 reads the bullet list, 1 the weapon list.
        // With another type or a missing row the label keeps its text.
        if (r->TrueCreateType == 2 && app)
            if (const BulletEntity* b = app->Db().BulletList().Find(r->TrueCreateId))
                t->text = b->Name.value_or("");
        if (r->TrueCreateType == 1)
            if (const WeaponEntity* w = weaponRow(r->TrueCreateId)) t->text = w->Name.value_or("");
    }
    fillEntry(controller, 0, r->Type1, r->Id1, r->Count1);
    fillEntry(controller, 1, r->Type2, r->Id2, r->Count2);
    fillEntry(controller, 2, r->TrueCreateType, r->TrueCreateId, 1);
    ChangeHaveCount();
    if (AppData* app = AppData::Instance())
        app->SetWeaponSpec(r->TrueCreateId, 1, attackPoint.Get(), attackInterval.Get());
    if (eng::Text* t = flavorText.Get()) t->text = r->Info.value_or("");
}

void RecipeCard::fillEntry(SynthesisController& controller, size_t e, int type, int id, int count) {
    if (eng::Image* image = at(imageArray, e)) {
        image->sprite = controller.GetSprite(type, id);
        // An image without a sprite is switched off rather than drawn empty.
        image->SetEnabled(image->sprite != nullptr);
    }
    if (eng::Text* name = at(nameArray, e)) {
        AppData* app = AppData::Instance();
        if (type == 1)
            if (const WeaponEntity* w = weaponRow(id)) name->text = w->Name.value_or("");
        if (type == 2 && app)
            if (const BulletEntity* b = app->Db().BulletList().Find(id)) name->text = b->Name.value_or("");
        name->SetEnabled(true);
    }
    // The owned label is activated only together with a count label, so the result slot gets
    // neither when those lists hold just the ingredients.
    if (eng::Text* c = at(countArray, e)) {
        c->alignment = eng::TextAnchor::MiddleLeft;
        c->text = "×" + std::to_string(count);
        if (eng::Text* have = at(haveCountArray, e)) have->gameObject().SetActive(true);
    }
}

void RecipeCard::ChangeHaveCount() {
    const SynthesisEntity* r = row();
    if (!r || mark() <= 0) return;
    ownedCount(0, r->Id1, r->Count1, 0);
    // When both ingredients are the same item, the copies the first one needs are set aside before
    // the second is counted. For a consumable with 3 owned and needs of 2 and 1, the second shows
    // 3 - 2 = 1 and is still sufficient.
    ownedCount(1, r->Id2, r->Count2, r->Id1 == r->Id2 ? r->Count1 : 0);
    bool enough = true;
    // Reads back the marks that the two ownedCount calls have just switched, so it must follow
    // them. A missing mark counts as not enough and leaves the result half transparent.
    for (size_t e = 0; e < 2; ++e) {
        eng::Image* mark = at(isSufficientArray, e);
        enough = enough && mark && mark->enabled();
    }
    if (eng::Image* result = at(imageArray, 2)) result->color.a = enough ? 1.0f : 0.5f;
}

int RecipeCard::ownedCount(size_t e, int id, int needed, int reduction) {
    AppData* app = AppData::Instance();
    if (!app) return 0;
    ::SaveData& save = app->SaveData();
    const WeaponEntity* w = weaponRow(id);
    int owned = 0;
    // Consumables have a single stock count, limited to 0 after the reduction; other items are
    // stored as counts per level. An id without a weapon row takes the second path.
    if (w && w->IsExpendables()) {
        owned = std::max(save.GetPossessionBullet(id) - reduction, 0);
    } else {
        const auto& weapons = save.PossessionWeapons();
        auto it = weapons.find(id);
        owned = RecipeBookRules::OwnedAfter(it == weapons.end() ? nullptr : &it->second, reduction);
    }
    if (eng::Text* t = at(haveCountArray, e)) t->text = "(所持：" + std::to_string(owned) + ")";
    if (eng::Image* mark = at(isSufficientArray, e)) mark->SetEnabled(owned >= needed);
    return owned;
}
