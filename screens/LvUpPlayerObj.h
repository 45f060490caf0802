#pragma once
// One character card of the level-up window: the character's profile picture and its maximum hit points
// before and after the level-up.
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class LvUpPlayerObj : public eng::Component {
public:
    eng::Handle<eng::Image> PlayerImage;
    /// Before and after.
    std::vector<eng::Handle<eng::Text>> Hp;

    void Init(int playerId, int beforeLv, int nextLv);

    static void Fields(eng::Schema<LvUpPlayerObj>& s) {
        s("PlayerImage", &LvUpPlayerObj::PlayerImage);
        s("Hp", &LvUpPlayerObj::Hp);
    }
};
