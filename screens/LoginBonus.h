#pragma once
// One cell of the login-bonus table: the reward's image and count, and the stamp of a day already granted.
#include <array>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class LoginBonusController;

class LoginBonus : public eng::Component {
public:
    eng::Handle<eng::Image> image;
    eng::Handle<eng::Text> count;
    eng::Handle<eng::Image> already;

    /// The row (id, count): the ammunition's image, else the weapon's; the stamp shown exactly when
    /// isAlready.
    void Show(const std::array<int, 2>& loginBonus, bool isAlready);
    /// Stamps the cell with a punch of its scale (2 s), then tells the controller (DisplayGetLoginBonus).
    void AlreadyAnimation(LoginBonusController* controller);

    static void Fields(eng::Schema<LoginBonus>& s) {
        s("image", &LoginBonus::image);
        s("count", &LoginBonus::count);
        s("already", &LoginBonus::already);
    }
};
