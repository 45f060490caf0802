/*
 * Keeps the carried list and the delivered totals, and derives the load state, the speed and the
 * texts from them. GetFood adds a unit if the limit allows, and Delivery moves the whole list into
 * the totals and picks what the driver says. Both refresh the texts, and ChangeHeavySerif restarts
 * the bubble timers, which Update then polls through UpdateValue. Start must run before deliveries
 * count, because it clears the totals and converts the goals to hundredths.
 */
#include "gimmicks/CarryFoodController.h"

#include <cmath>
#include <stdexcept>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/GameFormat.h"
#include "core/MyMath.h"
#include "core/TextSentencesData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(CarryFoodController);

namespace {
// Set by Start and cleared by OnRemoved; null outside that span.
CarryFoodController*& instanceSlot() {
    static CarryFoodController* instance = nullptr;
    return instance;
}
constexpr float kBubbleDistance = 100;

// Null marks an unknown type, which is what ToFoodType and getKind test for before they raise the
// error.
const char* typeName(int type) {
    switch (type) {
        case 1:
            return "CupNoodle";
        case 2:
            return "Canning";
        case 3:
            return "Rice";
        case 4:
            return "Water";
    }
    return nullptr;
}

[[noreturn]] void unknownType(int type) {
    throw std::invalid_argument(std::string("FoodTypeに謎のもの : ") + std::to_string(type));
}
}  // namespace

void CarryFoodController::Fields(eng::Schema<CarryFoodController>& s) {
    s("foodWeightText", &CarryFoodController::foodWeightText);
    s("waterWeightText", &CarryFoodController::waterWeightText);
    s("weightTextFormat", &CarryFoodController::weightTextFormat);
    s("restFoodWeightText", &CarryFoodController::restFoodWeightText);
    s("restWaterWeightText", &CarryFoodController::restWaterWeightText);
    s("restWeightTextFormat", &CarryFoodController::restWeightTextFormat);
    s("completeText", &CarryFoodController::completeText);
    s("deliveryText", &CarryFoodController::deliveryText);
    s("heavySerifAnimator", &CarryFoodController::heavySerifAnimator);
    s("goalWaterWeight", &CarryFoodController::goalWaterWeightSetting);
    s("goalFoodWeight", &CarryFoodController::goalFoodWeightSetting);
    s("firstSerif", &CarryFoodController::firstSerif);
    s("goalSerif", &CarryFoodController::goalSerif);
    s("littleAfterSerif", &CarryFoodController::littleAfterSerif);
    s("randomSerifArray", &CarryFoodController::randomSerifArray);
    s("getFoodColor", &CarryFoodController::getFoodColor);
    s("getWaterColor", &CarryFoodController::getWaterColor);
}

CarryFoodController* CarryFoodController::Instance() { return instanceSlot(); }

// Rounds instead of cutting off, so a product that lands just below a whole number does not lose a
// hundredth.
int CarryFoodController::ToHundredths(float weight) { return static_cast<int>(std::lround(weight * 100.0f)); }

// The sign is kept apart because integer division would lose it: -5 gives 0 whole and 5
// hundredths, written "-0.05". The extra zero is needed for fractions below 10, so 105 becomes
// "1.05" and not "1.5".
std::string CarryFoodController::WeightText(int hundredths) {
    std::string sign = hundredths < 0 ? "-" : "";
    int v = std::abs(hundredths);
    std::string out = sign + std::to_string(v / 100);
    int frac = v % 100;
    if (frac == 0) return out;
    if (frac % 10 == 0) return out + "." + std::to_string(frac / 10);
    return out + "." + (frac < 10 ? "0" : "") + std::to_string(frac);
}

CarryFoodController::FoodType CarryFoodController::ToFoodType(int value) {
    if (!typeName(value)) unknownType(value);
    return static_cast<FoodType>(value);
}

CarryFoodController::FoodKind CarryFoodController::getKind(FoodType type) {
    int v = static_cast<int>(type);
    if (!typeName(v)) unknownType(v);
    return type == FoodType::Water ? FoodKind::Water : FoodKind::Food;
}

std::string CarryFoodController::getUnit(FoodType type) {
    return getKind(type) == FoodKind::Water ? "L" : "Kg";
}

void CarryFoodController::Start() {
    AppData* app = AppData::Instance();
    // On any other stage the object goes before it is put in the slot, so Instance() does not
    // return it.
    if (!app || app->AreaId != 4 || app->StageId != 2) {
        eng::GameObject::Destroy(&gameObject());
        return;
    }
    instanceSlot() = this;
    CarryFoodList.clear();
    deliveryWeaight = {{FoodKind::Water, 0}, {FoodKind::Food, 0}};
    goalWaterWeight = ToHundredths(goalWaterWeightSetting);
    goalFoodWeight = ToHundredths(goalFoodWeightSetting);
    isFirst = true;
    // One call for each kind: CupNoodle stands for all food here, since the texts depend only on
    // the kind.
    setWeightText(FoodType::CupNoodle, true);
    setWeightText(FoodType::Water, true);
}

void CarryFoodController::Bind(IStage& stage) {
    // Several objects bind the same stage, so a repeated call returns early and does not subscribe
    // twice. For a different stage the old subscription is dropped before gameController changes.
    if (gameController.Get() == &stage) return;
    GamePause::OnRemoved();
    gameController = &stage;
    GamePause::OnStart();
}

void CarryFoodController::OnRemoved() {
    GamePause::OnRemoved();
    // Another controller may hold the slot by now, or this one may never have taken it, so only
    // its own entry is cleared.
    if (instanceSlot() == this) instanceSlot() = nullptr;
}

void CarryFoodController::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    if (!pause) return;
    Pause();
    if (IStage* gc = gameController.Get()) {
        eng::Handle<CarryFoodController> self(this);
        // Resuming is driven by this action, added at each pause, and not by OnGamePause(false),
        // which returns early. The handle covers a controller destroyed during the pause.
        gc->PauseRestartAction.Add([self] {
            if (auto* c = self.Get()) c->Restart();
        });
    }
}

void CarryFoodController::Update() {
    if (instanceSlot() != this) return;
    IStage* gc = gameController.Get();
    // Without a bound stage there is no status to check and the bubbles keep running.
    if (gc && gc->NowGameStatus() != ConstValue::GameStatus::Playing) return;
    UpdateValue();
}

int CarryFoodController::PlayerId() const {
    IStage* gc = gameController.Get();
    return gc && gc->PlayerData ? gc->PlayerData->PlayerId : playerId;
}

int CarryFoodController::nowTotalWeight() const {
    int sum = 0;
    for (const CarryFood& f : CarryFoodList) sum += f.Weight;
    return sum;
}
int CarryFoodController::nowFoodWeight() const {
    int sum = 0;
    for (const CarryFood& f : CarryFoodList)
        if (getKind(f.FoodType) == FoodKind::Food) sum += f.Weight;
    return sum;
}
int CarryFoodController::nowWaterWeight() const {
    int sum = 0;
    for (const CarryFood& f : CarryFoodList)
        if (getKind(f.FoodType) == FoodKind::Water) sum += f.Weight;
    return sum;
}

CarryFoodController::weightState CarryFoodController::nowWeightState() const {
    // r <= bound exactly when total x 100 <= bound x max: whole numbers throughout.
    const long long total = nowTotalWeight(), max = maxWeight();
    // The enum values are the percentages themselves and must be tried in rising order. With a
    // limit of 3000, a load up to 1500 is normal, up to 2700 heavy, and above that veryHeavy.
    for (weightState s : {weightState::normal, weightState::heavy, weightState::veryHeavy})
        if (total * 100 <= static_cast<long long>(s) * max) return s;
    return weightState::veryHeavy;
}

float CarryFoodController::SpeedMagnification() const {
    // The same bound as the heavy state: at a limit of 3000, 2700 still gives full speed and 2701
    // halves it.
    return static_cast<long long>(nowTotalWeight()) * 100 <= 90LL * maxWeight() ? 1.0f : 0.5f;
}

int CarryFoodController::delivered(FoodKind kind) const {
    auto it = deliveryWeaight.find(kind);
    return it == deliveryWeaight.end() ? 0 : it->second;
}

float CarryFoodController::DeliveryRate() const {
    const int goal = goalFoodWeight + goalWaterWeight;
    // With no goal at all the errand counts as complete, which also avoids a division by zero.
    if (goal <= 0) return 1;
    const float rate =
        static_cast<float>(delivered(FoodKind::Food) + delivered(FoodKind::Water)) / static_cast<float>(goal);
    return rate > 1 ? 1 : rate;
}

bool CarryFoodController::GetFood(CarryFood food, std::function<void()> closeTextWindowAction) {
    getKind(food.FoodType);  // an unknown type raises before anything changes
    IStage* gc = gameController.Get();
    // A load that exactly reaches the limit is accepted: 2800 + 200 passes at 3000, 2800 + 201
    // does not.
    if (maxWeight() >= nowTotalWeight() + food.Weight) {
        weightState before = nowWeightState();
        CarryFoodList.push_back(food);
        setWeightText(food.FoodType, false);
        // Bubbles restart only when the state changes; otherwise each pickup would set their
        // timers back.
        if (nowWeightState() != before) ChangeHeavySerif();
        if (gc)
            gc->ShowHealText(
                game_format::FillArgs("+{0}{1}", {WeightText(food.Weight), getUnit(food.FoodType)}));
        return true;
    }
    if (gc)
        gc->DisplayTextWindow(std::vector<std::string>{FULL_TEXT}, std::move(closeTextWindowAction), false);
    return false;
}

std::string CarryFoodController::restText(FoodKind kind) const {
    const int goal = kind == FoodKind::Water ? goalWaterWeight : goalFoodWeight;
    const int done = delivered(kind);
    const int now = kind == FoodKind::Water ? nowWaterWeight() : nowFoodWeight();
    const std::string unit = kind == FoodKind::Water ? "L" : "Kg";
    if (goal <= done) return completeText;
    if (goal <= done + now) return deliveryText;
    // Above zero here, because the two returns before it took the other cases.
    const int rest = goal - done - now;         // hundredths
    // Rounding up keeps a small remainder from showing as 0: 1 becomes 10, written "0.1", and 125
    // becomes 130, written "1.3".
    const int tenthsUp = (rest + 9) / 10 * 10;  // rounded up to one decimal
    return game_format::FillArgs(restWeightTextFormat, {WeightText(tenthsUp), unit});
}

void CarryFoodController::setWeightText(FoodType type, bool resetFlag) {
    const FoodKind kind = getKind(type);
    const int now = kind == FoodKind::Water ? nowWaterWeight() : nowFoodWeight();
    // Rounding down avoids showing more than is carried: 129 becomes 120, written "1.2". The flag
    // forces only the carried text to 0; the remaining text still comes from the real weights.
    const int tenthsDown = resetFlag ? 0 : now / 10 * 10;  // rounded down to one decimal
    eng::Text* carried = (kind == FoodKind::Water ? waterWeightText : foodWeightText).Get();
    eng::Text* rest = (kind == FoodKind::Water ? restWaterWeightText : restFoodWeightText).Get();
    if (carried)
        carried->text = game_format::FillArgs(weightTextFormat, {WeightText(tenthsDown), getUnit(type)});
    if (rest) rest->text = restText(kind);
}

void CarryFoodController::popBubble(int index) {
    // The scene may list fewer animators than there are timers.
    if (index >= static_cast<int>(heavySerifAnimator.size())) return;
    eng::Animator* anim = heavySerifAnimator[index].Get();
    if (!anim) return;
    if (auto* rect = dynamic_cast<eng::RectTransform*>(&anim->transform()))
        rect->anchoredPosition =
            MyMath::AngleAndDistanceToPos(eng::Random::Range(0.0f, 360.0f), kBubbleDistance);
    AnimatorUtil::Play(*anim, "StaminaSerif");
}

void CarryFoodController::ChangeHeavySerif() {
    // Both bubbles are stopped first, so a move from heavy to veryHeavy starts afresh with the
    // shorter intervals, and a return to normal leaves them off.
    for (size_t i = 0; i < heavySerifTimerArray.size(); ++i) {
        if (!heavySerifTimerArray[i]) continue;
        heavySerifTimerArray[i].reset();
        if (i < heavySerifAnimator.size())
            if (eng::Animator* anim = heavySerifAnimator[i].Get()) AnimatorUtil::Play(*anim, "Default");
    }
    const weightState state = nowWeightState();
    if (state == weightState::normal) return;
    const bool heavy = state == weightState::heavy;
    const Timer::TimePoint now = Timer::Now();
    // The first bubble pops at once and then waits a full interval, 4500 ms when heavy and 3000
    // when veryHeavy.
    heavySerifTimerArray[0].emplace(now, heavy ? 4500.0f : 3000.0f);
    popBubble(0);
    // Started in the past so that the second bubble's first pop comes 1250 (750) ms from now.
    heavySerifTimerArray[1].emplace(now - (heavy ? 5750 : 2750), heavy ? 7000.0f : 3500.0f);
}

void CarryFoodController::UpdateValue() {
    for (int i = 0; i < 2; ++i)
        if (heavySerifTimerArray[i] && heavySerifTimerArray[i]->CheckElapd()) popBubble(i);
}

void CarryFoodController::Delivery(std::function<void()> closeTextWindowAction,
                                   std::shared_ptr<eng::Sprite> faceWindow) {
    // Taken before the list is cleared, since the first-delivery line below needs to know whether
    // anything was handed over.
    const size_t n = CarryFoodList.size();
    for (const CarryFood& f : CarryFoodList) deliveryWeaight[getKind(f.FoodType)] += f.Weight;
    CarryFoodList.clear();
    IStage* gc = gameController.Get();
    std::string row;
    std::function<void()> close = closeTextWindowAction;
    const int water = delivered(FoodKind::Water), food = delivered(FoodKind::Food);
    // Each kind must reach its own goal, unlike in DeliveryRate, which adds the two together. This
    // case comes first, so the final line wins over the others.
    if (water >= goalWaterWeight && food >= goalFoodWeight) {
        if (gc) gc->SetStopTimeFlag(true);
        row = goalSerif;
        // The closure holds a handle because it runs only when the window closes, and the stage
        // may be gone by then. GoalFlag is set at that point, after the caller's own action.
        eng::Handle<IStage> stage = gc;
        close = [closeTextWindowAction, stage] {
            if (closeTextWindowAction) closeTextWindowAction();
            if (IStage* g = stage.Get()) g->GoalFlag = true;
        };
    } else if (n > 0 && isFirst) {
        isFirst = false;
        row = firstSerif;
    } else if (!isLittleAfter && static_cast<long long>(water + food) * 10 >=
                                     static_cast<long long>(goalWaterWeight + goalFoodWeight) * 8) {
        // Reached once, at 80 percent of both goals together: with goals of 2000 and 3000, a total
        // of 4000 gives 40000 >= 40000.
        isLittleAfter = true;
        row = littleAfterSerif;
    } else if (!randomSerifArray.empty()) {
        row = randomSerifArray[eng::Random::Range(0, static_cast<int>(randomSerifArray.size()))];
    }
    if (gc) {
        TextSentencesData data(std::vector<std::string>{row}, {SpriteColor(faceWindow, eng::Color::white())},
                               std::move(close));
        gc->DisplayTextWindow(std::move(data), false);
    }
    // The list is already empty and the totals are updated, so the remaining texts show the new
    // state.
    setWeightText(FoodType::CupNoodle, true);
    setWeightText(FoodType::Water, true);
    // With nothing carried the state is normal, so this stops the bubbles.
    ChangeHeavySerif();
}
