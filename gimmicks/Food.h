#pragma once
// The errand's two gimmicks: a stack of identical food units (a tap takes one) and the delivery truck (a
// tap delivers everything carried; its load sheet rises with the delivered share). Both work through the
// stage's CarryFoodController.
#include <memory>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "gimmicks/CarryFoodController.h"
#include "gimmicks/Gimmick.h"

class IStage;

class Food : public Gimmick {
public:
    /// Columns of the pile; the pieces overlap by 40 % of their cell.
    static constexpr int PILE_COLUMNS = 3;
    static constexpr float PILE_OVERLAP = 0.4f;

    eng::Handle<IStage> gameController;
    int count = 0;
    CarryFoodController::CarryFood food;
    bool executeFlag = false;
    /// The pile container (the template's first child; its first child is a placeholder piece).
    eng::Handle<eng::RectTransform> pile;
    /// The stack's tappable box.
    eng::Handle<eng::BoxCollider2D> thisCollider;
    /// The template of one piece.
    std::string foodTemplate = "Templates/S5/Gimmicks/FoodPiece";

    /// type: the row's CheckPattern (1 to 4; another raises), weight and count as the row gives them.
    void Init(IStage& stage, int floor, int type, float weight, int unitCount);
    void SwitchValue() override;
    void closeTextWindowAction() { executeFlag = false; }
    /// Pieces still shown.
    int ShownPieces() const;

    static void Fields(eng::Schema<Food>& s) {
        AddFields(s);
        s("pile", &Food::pile);
        s("thisCollider", &Food::thisCollider);
        s("foodTemplate", &Food::foodTemplate);
    }

protected:
    void Start() override;
    void OnDestroy() override;
};

class DeliveryFood : public Gimmick {
public:
    static constexpr const char* START_TEXT =
        "店についたぜ！\n荷台に積めるだけ積み込みな\nいっぱいになったら発車するぜ！";

    eng::Handle<IStage> gameController;
    bool executeFlag = false;
    /// The load sheet: its anchors' y shows the delivered share.
    eng::Handle<eng::RectTransform> blueSheet;
    std::shared_ptr<eng::Sprite> faceSprite;

    void Init(IStage& stage, int floor);
    void startAction();
    void SwitchValue() override;
    void updateAnimation(float value);

    static void Fields(eng::Schema<DeliveryFood>& s) {
        AddFields(s);
        s("blueSheet", &DeliveryFood::blueSheet);
        s("faceSprite", &DeliveryFood::faceSprite);
    }
};
