#pragma once
// A fruit tree: each shake drops its fruit as pick-up items, the first for certain, each further one with 25
// points less chance (at most four a shake); an empty crown takes no more taps. Fresh or rotten by its row.
#include "core/ConstValue.h"
#include "core/GimmickEntity.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Image.h"
#include "gimmicks/Tree.h"

class GimmickTree : public Tree {
public:
    inline static const std::string SpritePath = "Sprites/S5/Gimmick/GimmickTree/";
    static constexpr eng::Vec2 CENTER_POS{0.5f, 0.7f};
    /// Drops of one shake at most (100, 75, 50, 25 %).
    static constexpr int MAX_DROPS = 4;
    /// Steps of 5 x scale a drop point is moved down out of a wall at most.
    static constexpr int MAX_POP_STEPS = 200;

    std::vector<eng::Handle<eng::Image>> fruitImageList;
    ConstValue::PopItem fruitPattern = ConstValue::PopItem::Bag;
    eng::Handle<eng::Collider2D> touchCollider;

    /// The fresh or rotten fruit of a kind 1 to 5 (Bag outside).
    static ConstValue::PopItem FruitOf(int kind, bool rotten);
    void Init(IStage& controller, int floor, const GimmickEntity& row);
    /// Fruits still hanging.
    int FruitCount() const { return static_cast<int>(fruitImageList.size()); }

    static void Fields(eng::Schema<GimmickTree>& s) {
        AddTreeFields(s);
        s("fruitImageList", &GimmickTree::fruitImageList);
        s("touchCollider", &GimmickTree::touchCollider);
    }

protected:
    void shake() override;

private:
    void dropFruit(int dropProbabirty);
};
