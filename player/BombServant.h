#pragma once
// The bird: loops around the player, a half circle up on the left, straight across the top dropping a
// bomb every bombInterval ms (the first at once), a half circle down on the right, back along the bottom.
#include "player/Servant.h"

class BombServant : public Servant {
public:
    enum class movePattern { leftBottom = 0, leftTop = 1, rightTop = 2, rightBottom = 3 };

    float leftRightSpace = 50;
    float topPos = 200;
    float bottomPos = 100;
    float bombInterval = 500;
    /// The bomb's ground shadow (a template path).
    std::string shadowTemplate;
    std::optional<Timer> useWeaponTimer;
    movePattern targetPoint = movePattern::leftBottom;

    BombServant();
    void init(IStage& gameController, int sequanceNo, float scale, float hp, int floorId) override;
    /// The corner of the loop in stage coordinates (relative to the player's height now).
    eng::Vec2 Corner(movePattern corner) const;

    static void Fields(eng::Schema<BombServant>& s) {
        AddServantFields(s);
        s("leftRightSpace", &BombServant::leftRightSpace);
        s("topPos", &BombServant::topPos);
        s("bottomPos", &BombServant::bottomPos);
        s("bombInterval", &BombServant::bombInterval);
        s("shadowTemplate", &BombServant::shadowTemplate);
    }

protected:
    void moveAndUseWeaponProcess() override;

private:
    void headFor(eng::Vec2 point);
};
