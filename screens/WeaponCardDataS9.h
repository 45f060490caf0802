#pragma once
// One card of the equipment screen: an owned weapon (or item) at one level with its name, level, image,
// attack values and stock, the button for ammunition from a video, and the equipped mark. The card itself
// is the button that puts it into the slot open in the slot dialog.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class WeaponCardDataS9 : public eng::Component {
public:
    int weaponId = 0;
    int lv = 0;
    eng::Handle<eng::Image> weaponImage;
    eng::Handle<eng::Text> nameText;
    /// Its parent is the level badge.
    eng::Handle<eng::Text> lvText;
    eng::Handle<eng::Text> attackPoint, attackInterval;
    eng::Handle<eng::Text> possesionBulletText;
    /// {0} label, {1} count, {2} unit.
    std::string bulletTextFormat = "{0}：{1}{2}";
    eng::Handle<eng::Button> adButton;
    eng::Handle<eng::Text> adButtonText;
    /// {0} count per video, {1} unit.
    std::string adButtonFormat = "動画で+{0}{1}";
    eng::Handle<eng::Image> equipIcon;
    eng::Handle<eng::Button> frameButton;
    /// A remembered sibling position (see ParentMove).
    int index = 0;

    void Init(int weaponId, int lv, std::shared_ptr<eng::Sprite> weaponSprite,
              std::function<void(int)> onClickAdButton,
              std::function<void(int, int)> onClickChangeEquipButton);
    /// The equipped mark shown and the card not choosable, or the other way round.
    void SetIsEquip(bool value);
    void SetBulletText();
    /// The video button works while a video is ready and the stock is below its maximum.
    void InteractableButton();
    /// Adds one video's ammunition; the report text from format ({0} name, {1} added, {2} unit).
    std::string AddBullet(const std::string& format, bool adFlag);
    /// Moves the card under parent, swapping its remembered sibling position with the current one.
    void ParentMove(eng::Transform* parent, bool isEquip);

    static void Fields(eng::Schema<WeaponCardDataS9>& s);
};
