#pragma once
// The errand of the greenhouse stage: what the player carries from the food stacks to the delivery truck,
// what has been delivered, the two goals, the load texts, the heavy-load bubbles and the speed factor the
// player reads. One per game scene, alive only on area 4 stage 2 (it removes itself elsewhere), reached
// through Instance(). The stacks (Food) and the truck (DeliveryFood) call it.
//
// Weights are kept in hundredths of a unit so that sums and the limit compare exactly (28 + 2 is 30, not
// a float a hair above it); the master data's and the settings' floats are rounded to hundredths once.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "engine//anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "stage/GamePause.h"

namespace eng {
class Sprite;
}

class CarryFoodController : public GamePause {
public:
    enum class FoodType { CupNoodle = 1, Canning = 2, Rice = 3, Water = 4 };
    enum class FoodKind { Water = 1, Food = 2 };
    /// Load states, named by the load percentage they do not exceed.
    enum class weightState { normal = 50, heavy = 90, veryHeavy = 100 };

    /// One carried unit; Weight in hundredths of its unit ("Kg" or "L").
    struct CarryFood {
        CarryFoodController::FoodType FoodType = CarryFoodController::FoodType::CupNoodle;
        int Weight = 0;
    };

    /// Hundredths of a unit from a weight of the master data or the settings.
    static int ToHundredths(float weight);
    /// A weight of hundredths in its shortest form: 250 -> "2.5", 300 -> "3", 125 -> "1.25".
    static std::string WeightText(int hundredths);
    /// Food for 1 to 3, Water for 4; any other type raises an error naming it.
    static FoodKind getKind(FoodType type);
    static std::string getUnit(FoodType type);
    /// A food type from a row's number; out of 1 to 4 raises the same error.
    static FoodType ToFoodType(int value);

    // settings of the scene object
    eng::Handle<eng::Text> foodWeightText, waterWeightText;
    std::string weightTextFormat = "{0}{1}";
    eng::Handle<eng::Text> restFoodWeightText, restWaterWeightText;
    std::string restWeightTextFormat = "あと{0}{1}";
    std::string completeText = "達成！";
    std::string deliveryText = "届けよう！";
    std::vector<eng::Handle<eng::Animator>> heavySerifAnimator;
    float goalWaterWeightSetting = 20, goalFoodWeightSetting = 30;
    std::string firstSerif, goalSerif, littleAfterSerif;
    std::vector<std::string> randomSerifArray;
    eng::Color getFoodColor{1, 0.8f, 0.3f, 1}, getWaterColor{0.4f, 0.8f, 1, 1};

    // state
    std::array<std::optional<Timer>, 2> heavySerifTimerArray;
    bool isFirst = true;
    bool isLittleAfter = false;
    std::vector<CarryFood> CarryFoodList;
    std::map<FoodKind, int> deliveryWeaight;
    int goalWaterWeight = 0, goalFoodWeight = 0;
    /// The character's id when no player is bound (the limit is 30 below 2, else 45).
    int playerId = 0;

    CarryFoodController() {
        pausableTimers.Add(heavySerifTimerArray[0]);
        pausableTimers.Add(heavySerifTimerArray[1]);
    }

    /// The live controller, or null.
    static CarryFoodController* Instance();

    int nowTotalWeight() const;
    int nowFoodWeight() const;
    int nowWaterWeight() const;
    /// The player's id: of the bound play's character, else playerId.
    int PlayerId() const;
    int maxWeight() const { return PlayerId() < 2 ? 3000 : 4500; }
    weightState nowWeightState() const;
    float SpeedMagnification() const;
    float DeliveryRate() const;

    /// Binds the controller to the play (the stacks and the truck do it when they are made) and listens to
    /// its pause broadcast.
    void Bind(IStage& stage);
    /// Every frame while the controller lives: the bubbles' pops.
    void UpdateValue();
    void Pause() { pausableTimers.Pause(); }
    void Restart() { pausableTimers.Resume(); }
    /// One unit taken from a stack; false (told "これ以上は持てない...") when it would pass the limit.
    bool GetFood(CarryFood food, std::function<void()> closeTextWindowAction);
    /// Everything carried is delivered; the driver speaks (faceWindow) and, at both goals, the stage ends.
    void Delivery(std::function<void()> closeTextWindowAction, std::shared_ptr<eng::Sprite> faceWindow);
    void setWeightText(FoodType type, bool resetFlag);
    void ChangeHeavySerif();
    /// The remaining text of one kind as setWeightText writes it.
    std::string restText(FoodKind kind) const;

    static void Fields(eng::Schema<CarryFoodController>& s);

    static constexpr const char* FULL_TEXT = "これ以上は持てない...";

protected:
    /// Alive only on area 4 stage 2 (read on the first frame, once the stage is chosen).
    void Start() override;
    /// Subscribes only once bound (Bind).
    void OnStart() override {}
    void Update() override;
    void OnGamePause(bool pause) override;
    void OnRemoved() override;

private:
    void popBubble(int index);
    int delivered(FoodKind kind) const;
};
