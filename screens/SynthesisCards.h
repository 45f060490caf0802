#pragma once
// The cards of the synthesis screen: a material slot (SynthesisCard) and the result slot (ForecastCard), a
// material line of the confirm dialog (ConfirmSyntesis) and one entry of the material list (WeaponCardS8),
// which stands for one owned weapon at one level, or one consumable's stock.
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "screens/SynthesisRules.h"

class SynthesisController;

namespace synthesis_ui {
/// Sets a text when the handle is alive.
inline void SetText(const eng::Handle<eng::Text>& t, const std::string& value) {
    if (eng::Text* text = t.Get()) text->text = value;
}
/// A material without a picture shows none rather than a blank square.
inline void ShowSprite(const eng::Handle<eng::Image>& i, std::shared_ptr<eng::Sprite> sprite) {
    if (eng::Image* image = i.Get()) {
        image->SetEnabled(sprite != nullptr);
        image->sprite = std::move(sprite);
    }
}
}  // namespace synthesis_ui

class SynthesisCard : public eng::Component {
public:
    eng::Handle<eng::GameObject> cardFrame;
    eng::Handle<eng::Text> nameText, countText, lvText;
    eng::Handle<eng::Image> image;

    /// 1 a weapon, 2 a stock, 0 empty.
    int Type = 0;
    int Id = 0, Lv = 0, Count = 0;
    bool IsSet() const { return Type > 0; }
    SynthesisRules::Material Material() const { return {Type, Id, Lv, Count}; }

    /// Keeps the screen, hides the card and scales its holder down on a canvas lower than 1300.
    void Init(SynthesisController& controller);
    /// Shows a weapon (type 1); a stock (type 2) is stored without a picture; other types are logged.
    void Set(int type, int id, int lv, int count);
    virtual void Clear();
    SynthesisController* Controller() const { return synthesisController.Get(); }

    template <class T>
    static void AddFields(eng::Schema<T>& s) {
        s("cardFrame", &SynthesisCard::cardFrame);
        s("nameText", &SynthesisCard::nameText);
        s("countText", &SynthesisCard::countText);
        s("lvText", &SynthesisCard::lvText);
        s("image", &SynthesisCard::image);
    }
    static void Fields(eng::Schema<SynthesisCard>& s) { AddFields(s); }

protected:
    eng::Handle<SynthesisController> synthesisController;
};

class ForecastCard : public SynthesisCard {
public:
    /// The card shows a known recipe's result.
    bool IsRecipe = false;

    /// The forecast of two set materials (nothing changes while a slot is empty).
    void Set(const SynthesisCard& main, const SynthesisCard& sub);
    void Clear() override;
    /// The result's name when a known recipe is shown, else "？？？".
    std::string NameText() const;

    static void Fields(eng::Schema<ForecastCard>& s) { AddFields(s); }
};

class ConfirmSyntesis : public eng::Component {
public:
    eng::Handle<eng::Text> nameText, lvText, countText;

    void Set(const SynthesisCard& card);

    static void Fields(eng::Schema<ConfirmSyntesis>& s) {
        s("nameText", &ConfirmSyntesis::nameText);
        s("lvText", &ConfirmSyntesis::lvText);
        s("countText", &ConfirmSyntesis::countText);
    }
};

class WeaponCardS8 : public eng::Component {
public:
    eng::Handle<eng::Image> image;
    eng::Handle<eng::Text> nameText, haveCountText, lvText;
    eng::Handle<eng::Button> button;
    int Type = 0, Id = 0, Lv = 0;

    /// The number owned (the stock of a consumable); a type other than 1 and 2 is logged and owns 0.
    int Count() const;
    void Init(int type, int id, int lv, SynthesisController& controller, const SynthesisCard& main,
              const SynthesisCard& sub);
    /// What is left after the other slot's share: "left / owned", and the button off when nothing is.
    void UpdateDisplay(const SynthesisCard& main, const SynthesisCard& sub, const SynthesisCard* other);
    void OnClick_SelectCountButton();

    static void Fields(eng::Schema<WeaponCardS8>& s) {
        s("image", &WeaponCardS8::image);
        s("nameText", &WeaponCardS8::nameText);
        s("haveCountText", &WeaponCardS8::haveCountText);
        s("lvText", &WeaponCardS8::lvText);
        s("button", &WeaponCardS8::button);
        s.Method("OnClick_SelectCountButton", &WeaponCardS8::OnClick_SelectCountButton);
    }

private:
    eng::Handle<SynthesisController> synthesisController;
};
