/*
 * Builds a pile of food pieces that shrinks by one per tap, and runs the truck that takes delivery
 * of what is carried. Both hand the actual carrying to the shared CarryFoodController, which each
 * Init binds to the stage. A tap on the pile asks the controller first and changes the pile only
 * if the unit was accepted; a tap on the truck delivers and then animates the load sheet to the
 * new rate. In both classes executeFlag blocks taps while an action is under way.
 */
#include "gimmicks/Food.h"

#include "core/AppData.h"
#include "core/ConstValue.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Food);
ENG_REGISTER_COMPONENT(DeliveryFood);

// ---- the stack ----------------------------------------------------------------------------------------

void Food::Init(IStage& stage, int floor, int type, float weight, int unitCount) {
    gameController = &stage;
    floorId = floor;
    food.FoodType = CarryFoodController::ToFoodType(type);
    food.Weight = CarryFoodController::ToHundredths(weight);
    count = unitCount;
    if (auto* c = CarryFoodController::Instance()) c->Bind(stage);
    eng::RectTransform* container = pile.Get();
    // The placeholder has to go because SwitchValue finds pieces by child index, which works only
    // if piece i is child i.
    if (container && container->childCount() > 0)
        eng::GameObject::Destroy(&container->GetChild(0)->gameObject());
    if (count <= 0 || !container) return;
    // Anchored and pivoted at the bottom centre, so a pile of any size stands on the same spot.
    container->anchorMin = container->anchorMax = {0.5f, 0};
    container->pivot = {0.5f, 0};
    container->anchoredPosition = {0, 0};
    auto sprite = eng::Resources::Load<eng::Sprite>("Sprites/S5/Food/" + std::to_string(type));
    eng::Vec2 cell = sprite ? eng::Vec2{sprite->rect().width, sprite->rect().height} : eng::Vec2{60, 60};
    auto tpl = eng::Resources::Load<eng::Template>(foodTemplate);
    if (!tpl) {
        eng::LogError("Food: the piece template ", foodTemplate, " is missing; the stack shows no pieces");
        return;
    }
    // The pieces overlap by 40 % of a cell, rows from the bottom up, the last piece on top.
    const eng::Vec2 step = cell * (1.0f - PILE_OVERLAP);
    const int columns = std::min(count, PILE_COLUMNS);
    const int rows = (count + PILE_COLUMNS - 1) / PILE_COLUMNS;
    // The first piece takes a full cell and each further one adds a step. Seven pieces of 60 by 60
    // have a step of 36 and make 3 columns and 3 rows, 132 by 132; two pieces make 96 by 60.
    const eng::Vec2 size{cell.x + step.x * static_cast<float>(columns - 1),
                         cell.y + step.y * static_cast<float>(rows - 1)};
    container->sizeDelta = size;
    for (int i = 0; i < count; ++i) {
        eng::GameObject* piece = tpl->Instantiate(container);
        piece->SetLayer(ConstValue::GetFloorLayer(piece->layer(), floorId));
        piece->transform().SetLocalScale({1, 1, 1});
        if (auto* rt = piece->rectTransform()) {
            rt->anchorMin = rt->anchorMax = {0, 0};
            rt->pivot = {0, 0};
            rt->sizeDelta = cell;
            // Fills a row from left to right before starting the next: piece 4 lies in column 1 of
            // row 1, at (36, 36) for a step of 36.
            rt->anchoredPosition = {step.x * static_cast<float>(i % PILE_COLUMNS),
                                    step.y * static_cast<float>(i / PILE_COLUMNS)};
        }
        if (auto* image = piece->GetComponent<eng::Image>()) image->SetSprite(sprite);
    }
    if (eng::BoxCollider2D* box = thisCollider.Get()) {
        box->SetSize(size);
        // Raised by half the height so that the box covers the pile, which grows upwards from its
        // base.
        box->SetOffset({0, size.y / 2});
    }
    if (auto* rt = gameObject().rectTransform()) rt->sizeDelta = size;
}

// The count is 0 until Init sets it, so Init must come before Start or the stack removes itself.
void Food::Start() {
    if (count <= 0) eng::GameObject::Destroy(&gameObject());
}

void Food::OnDestroy() {
    if (IStage* gc = gameController.Get()) gc->RemoveCanvasList(floorId, &transform());
}

// Taken pieces are hidden but stay children of the pile, so the child count alone would be too
// high.
int Food::ShownPieces() const {
    eng::RectTransform* container = pile.Get();
    if (!container) return 0;
    int shown = 0;
    for (int i = 0; i < container->childCount(); ++i)
        if (container->GetChild(i)->gameObject().activeSelf()) ++shown;
    return shown;
}

void Food::SwitchValue() {
    if (executeFlag || count <= 0) return;
    CarryFoodController* carry = CarryFoodController::Instance();
    if (!carry) return;
    eng::Handle<Food> self(this);
    std::function<void()> close;
    // The last unit destroys the stack, so no callback is passed for it.
    if (count != 1)
        close = [self] {
            if (Food* f = self.Get()) f->closeTextWindowAction();
        };
    // A refused unit leaves the count, the pieces and executeFlag as they were.
    if (!carry->GetFood(food, close)) return;
    executeFlag = true;
    --count;
    if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::GetItem, false, 0, false);
    // The count is already lowered and so is the index of the topmost piece: going from 7 to 6
    // hides child 6.
    if (eng::RectTransform* container = pile.Get(); container && count < container->childCount())
        container->GetChild(count)->gameObject().SetActive(false);
    // At 0 executeFlag stays set, so a further tap before the object is gone takes nothing.
    if (count == 0)
        eng::GameObject::Destroy(&gameObject());
    else
        executeFlag = false;
}

// ---- the truck ----------------------------------------------------------------------------------------

void DeliveryFood::Init(IStage& stage, int floor) {
    gameController = &stage;
    floorId = floor;
    if (auto* c = CarryFoodController::Instance()) c->Bind(stage);
    eng::Handle<DeliveryFood> self(this);
    // The opening text waits for the stage's start action instead of being shown during setup.
    stage.StartAction.Add([self] {
        if (DeliveryFood* d = self.Get()) d->startAction();
    });
}

void DeliveryFood::startAction() {
    IStage* gc = gameController.Get();
    if (!gc) return;
    // Taps are blocked until the callback of the text window clears the flag.
    executeFlag = true;
    eng::Handle<DeliveryFood> self(this);
    TextSentencesData data(std::vector<std::string>{START_TEXT},
                           {SpriteColor(faceSprite, eng::Color::white())}, [self] {
                               if (DeliveryFood* d = self.Get()) d->executeFlag = false;
                           });
    gc->DisplayTextWindow(std::move(data), false);
}

void DeliveryFood::SwitchValue() {
    CarryFoodController* carry = CarryFoodController::Instance();
    if (executeFlag || !carry) return;
    executeFlag = true;
    // Read before Delivery, so that the test below is about what was carried at the moment of the
    // tap.
    const size_t n = carry->CarryFoodList.size();
    eng::Handle<DeliveryFood> self(this);
    carry->Delivery(
        [self] {
            if (DeliveryFood* d = self.Get()) d->executeFlag = false;
        },
        faceSprite);
    eng::RectTransform* sheet = blueSheet.Get();
    if (n == 0 || !sheet) return;
    eng::TweenArgs args;
    args.from = sheet->anchorMin.y;
    // The rate is read after Delivery, and the sheet moves on from where it stands, for example
    // from 0.25 to 0.5.
    args.to = carry->DeliveryRate();
    args.time = 1.5f;
    args.onUpdateAction = [self](float v) {
        if (DeliveryFood* d = self.Get()) d->updateAnimation(v);
    };
    eng::Tween::ValueTo(&gameObject(), args);
}

void DeliveryFood::updateAnimation(float value) {
    eng::RectTransform* sheet = blueSheet.Get();
    if (!sheet) return;
    // Both anchors get the same y, so the sheet has no stretch of its own and sizeDelta.y is its
    // full height: 0.5 on a bed 200 high gives 100.
    sheet->anchorMin.y = value;
    sheet->anchorMax.y = value;
    // Hung from that height (its pivot at its top), the sheet covers the bed up to the delivered share.
    const eng::RectTransform* bed = eng::AsRect(sheet->parent());
    if (bed) sheet->sizeDelta.y = value * bed->rect().height;
}
