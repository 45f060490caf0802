#pragma once
// The cars of the road stages: parked cars that stand in the way (walls on foot, obstacles that hurt the
// truck while it drives), parked cars for scenery, and the truck the player boards.
#include <memory>
#include <optional>
#include <string>

#include "core/MyTextController.h"
#include "engine//audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "gimmicks/PauseGimmick.h"

class IStage;

/// Paints a car: its paint layer and body images by number, the paint in colour.
void PaintCar(eng::Image* baseImage, eng::Image* bodyImage, int imageId, eng::Color paint);

class DamageCar : public eng::Component {
public:
    static constexpr const char* UNKNOWN_PATTERN_TEXT = "DamageCarの未知のdamagePattern : ";
    bool executeFlag = false;
    eng::Handle<IStage> gameController;
    int floorId = 1;
    /// 1, 2 or 3: how hard the car hits the truck.
    int damagePattern = 1;
    eng::Handle<eng::Image> baseImage, bodyImage;
    eng::Handle<eng::AudioSource> se;

    /// The paint of a pattern: 3 red, 2 yellow, 1 white; another is logged and white.
    static eng::Color PatternColor(int pattern);
    void Init(IStage& stage, int floor, int imageId, int pattern, std::optional<eng::Color> color);
    /// The truck ride starts (true) or the truck breaks (false): a trigger while it drives, else a wall.
    void raidCarAction(bool raidFlag);
    void triggerAction(eng::Collider2D& other);
    void OnTriggerEnter2D(eng::Collider2D& other) override { triggerAction(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { triggerAction(other); }
    void OnDestroy() override { detach(); }

    static void Fields(eng::Schema<DamageCar>& s) {
        s("baseImage", &DamageCar::baseImage);
        s("bodyImage", &DamageCar::bodyImage);
        s("se", &DamageCar::se);
    }

private:
    eng::Routine waitInit();
    eng::Routine waitDestroy();
    /// Leaves the player's truck event (on a hit and on removal alike).
    void detach();
    int raidListener = 0;
};

class NormalCar : public eng::Component {
public:
    eng::Handle<eng::Image> baseImage, bodyImage;
    /// Without a colour: white, yellow or red, one in three each.
    void Init(int imageId, std::optional<eng::Color> color);
    static void Fields(eng::Schema<NormalCar>& s) {
        s("baseImage", &NormalCar::baseImage);
        s("bodyImage", &NormalCar::bodyImage);
    }
};

class RaidCar : public PauseGimmick {
public:
    bool executeFlag = false;
    MyTextController textController;
    std::string serif = "乗っていけ！";
    eng::Handle<eng::Text> serifText;
    std::shared_ptr<eng::Sprite> faceWindow;

    void Init(IStage& stage, int floor);
    void SwitchValue() override;
    void Update() override;
    void restart() { textController.Restart(); }

    static void Fields(eng::Schema<RaidCar>& s) {
        AddFields(s);
        s("serif", &RaidCar::serif);
        s("serifText", &RaidCar::serifText);
        s("faceWindow", &RaidCar::faceWindow);
    }

protected:
    void OnGamePause(bool pause) override;
};
