// The cards of the synthesis screen.
#include "screens/SynthesisCards.h"

#include "core/GameFormat.h"
#include "engine/core/Log.h"
#include "screens/SynthesisController.h"

ENG_REGISTER_COMPONENT(SynthesisCard);
ENG_REGISTER_COMPONENT(ForecastCard);
ENG_REGISTER_COMPONENT(ConfirmSyntesis);
ENG_REGISTER_COMPONENT(WeaponCardS8);

namespace {

constexpr const char* kUnknownType = "未設定の合成Type : {0} : {1}";

// Switches the whole object that carries the text, not just its string.
void showText(const eng::Handle<eng::Text>& t, bool on) {
    if (eng::Text* text = t.Get()) text->gameObject().SetActive(on);
}

// Gives an empty string when the controller, its rules, the weapon or its name is missing, so
// callers need no checks of their own.
std::string weaponName(SynthesisController* c, int id) {
    SynthesisRules* rules = c ? c->Rules() : nullptr;
    const WeaponEntity* w = rules ? rules->Weapon(id) : nullptr;
    return w ? w->Name.value_or("") : "";
}

}  // namespace

// ---- a material slot ----

void SynthesisCard::Init(SynthesisController& controller) {
    // Needed before any Set: the picture and the weapon name are looked up through this handle.
    synthesisController = eng::Handle<SynthesisController>(&controller);
    if (eng::GameObject* frame = cardFrame.Get()) frame->SetActive(false);
    eng::Transform* holder = transform().parent();
    eng::RectTransform* canvas = controller.MainCanvas.Get();
    if (!holder || !canvas) return;
    const float h = canvas->rect().height;
    // On canvases up to 1300 high the slot shrinks with the square of height / 1334: 1000 gives
    // about 0.56 and 1300 about 0.95. Anything higher keeps scale 1. The scale goes on the parent,
    // so the card's own scale is untouched.
    const float s = h <= 1300 ? (h / 1334) * (h / 1334) : 1;
    holder->SetLocalScale({s, s, 1});
}

// Type 1 is a weapon and fills picture and texts. Type 2 only stores its values and shows the
// frame. Any other type returns before a field changes, so the slot keeps its former content.
void SynthesisCard::Set(int type, int id, int lv, int count) {
    SynthesisController* c = synthesisController.Get();
    if (type == 1) {
        if (c) synthesis_ui::ShowSprite(image, c->GetSprite(1, id));
        synthesis_ui::SetText(nameText, weaponName(c, id));
        synthesis_ui::SetText(countText, "×" + std::to_string(count));
        synthesis_ui::SetText(lvText, "Lv:" + std::to_string(lv));
    } else if (type != 2) {
        eng::LogDebug("未設定の合成Type : ", type);
        return;
    }
    Type = type;
    Id = id;
    Lv = lv;
    Count = count;
    if (eng::GameObject* frame = cardFrame.Get()) frame->SetActive(true);
}

// Texts and picture keep their old content and are merely hidden with the frame.
void SynthesisCard::Clear() {
    Type = Id = Lv = Count = 0;
    if (eng::GameObject* frame = cardFrame.Get()) frame->SetActive(false);
}

// ---- the result slot ----

void ForecastCard::Set(const SynthesisCard& main, const SynthesisCard& sub) {
    // With a slot still empty the forecast is left as it is; only a full pair without a recipe
    // clears it below.
    if (!main.IsSet() || !sub.IsSet()) return;
    SynthesisController* c = synthesisController.Get();
    SynthesisRules* rules = c ? c->Rules() : nullptr;
    if (!rules) return;
    const SynthesisRules::Forecast f = rules->GetForecast(main.Material(), sub.Material());
    if (!f.IsRecipe) {
        Clear();
        return;
    }
    // The base is named because this class's own Set takes two cards. It fills the slot with the
    // forecast as if it were a material.
    SynthesisCard::Set(f.Type, f.Id, f.Lv, f.Count);
    IsRecipe = true;
}

void ForecastCard::Clear() {
    SynthesisCard::Clear();
    IsRecipe = false;
}

// Without a recipe the text object may still hold the name of an earlier result, so the flag is
// asked first.
std::string ForecastCard::NameText() const {
    if (!IsRecipe) return "？？？";
    const eng::Text* t = nameText.Get();
    return t ? t->text : "";
}

// ---- a line of the confirm dialog ----

void ConfirmSyntesis::Set(const SynthesisCard& card) {
    if (card.Type == 1) {
        SynthesisController* c = card.Controller();
        SynthesisRules* rules = c ? c->Rules() : nullptr;
        const WeaponEntity* w = rules ? rules->Weapon(card.Id) : nullptr;
        synthesis_ui::SetText(nameText, w ? w->Name.value_or("") : "");
        // The level line appears only for a known weapon that has levels; otherwise its object is
        // hidden, so no level from an earlier card remains visible.
        const bool hasLv = w && w->WeaponHasLvFlag;
        if (hasLv) synthesis_ui::SetText(lvText, "Lv:" + std::to_string(card.Lv));
        showText(lvText, hasLv);
    } else {
        showText(lvText, false);
    }
    synthesis_ui::SetText(countText, "×" + std::to_string(card.Count));
}

// ---- an entry of the material list ----

int WeaponCardS8::Count() const {
    SynthesisController* c = synthesisController.Get();
    SynthesisRules* rules = c ? c->Rules() : nullptr;
    if (!rules) return 0;
    // Type 2 has no levels of its own here: it is counted under level 1 whatever Lv holds.
    if (Type == 2) return rules->OwnedCount(Id, 1);
    if (Type != 1) {
        eng::LogDebug(Format(kUnknownType, Type, Id));
        return 0;
    }
    return rules->OwnedCount(Id, Lv);
}

void WeaponCardS8::Init(int type, int id, int lv, SynthesisController& controller, const SynthesisCard& main,
                        const SynthesisCard& sub) {
    Type = type;
    Id = id;
    Lv = lv;
    synthesisController = eng::Handle<SynthesisController>(&controller);
    // Type, Id, Lv and the controller must be set by now, as Count reads them all. With null as
    // the last argument no slot is subtracted and the full stock shows.
    UpdateDisplay(main, sub, nullptr);
    synthesis_ui::ShowSprite(image, controller.GetSprite(type, id));
    if (eng::Button* b = button.Get()) {
        eng::Handle<WeaponCardS8> self(this);
        // Each Init adds another listener, so it is meant to run once per card; a second run would
        // make one click call the handler twice.
        b->onClick.AddListener([self] {
            if (WeaponCardS8* card = self.Get()) card->OnClick_SelectCountButton();
        });
    }
    if (type != 1) return;
    synthesis_ui::SetText(nameText, weaponName(&controller, id));
    synthesis_ui::SetText(lvText, "Lv:" + std::to_string(lv));
}

// Only the slot whose address equals other is subtracted, and only if it holds this same type, id
// and level. With 5 owned and 2 in main, passing main as other shows "3 / 5"; passing sub or null
// leaves main's 2 uncounted and shows "5 / 5". The button is usable while something is left.
void WeaponCardS8::UpdateDisplay(const SynthesisCard& main, const SynthesisCard& sub,
                                 const SynthesisCard* other) {
    int used = 0;
    if (&main == other && main.Type == Type && main.Id == Id && main.Lv == Lv) used += main.Count;
    if (&sub == other && sub.Type == Type && sub.Id == Id && sub.Lv == Lv) used += sub.Count;
    const int count = Count();
    const int left = used > 0 ? count - used : count;
    if (eng::Button* b = button.Get()) b->SetInteractable(left > 0);
    synthesis_ui::SetText(haveCountText, std::to_string(left) + " / " + std::to_string(count));
}

void WeaponCardS8::OnClick_SelectCountButton() {
    if (SynthesisController* c = synthesisController.Get()) c->SelectCount(*this);
}
