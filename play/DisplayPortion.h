#pragma once
// One row of the potion list of the player choice: the potion's picture, name, count and healing.
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class DisplayPortion : public eng::Component {
public:
    eng::Handle<eng::Image> portionImage;
    eng::Handle<eng::Text> nameText;
    eng::Handle<eng::Text> countText;
    /// Its text is the format of the healing ({0} the points healed).
    eng::Handle<eng::Text> healValueText;
    eng::Handle<eng::Image> bgImage;
    int weaponId = 0;
    /// {0} the count, {1} the bullet row's unit.
    std::string countFormat = "{0}{1}";

    void Init(int weaponId);
    /// The count again; the background dimmed (alpha 0.8) at 0.
    void UpdateCount();
    /// The stock held now.
    int Count() const;

    static void Fields(eng::Schema<DisplayPortion>& s) {
        s("portionImage", &DisplayPortion::portionImage);
        s("nameText", &DisplayPortion::nameText);
        s("countText", &DisplayPortion::countText);
        s("healValueText", &DisplayPortion::healValueText);
        s("bgImage", &DisplayPortion::bgImage);
        s("weaponId", &DisplayPortion::weaponId);
        s("countFormat", &DisplayPortion::countFormat);
    }

private:
    std::string healFormat;
};
