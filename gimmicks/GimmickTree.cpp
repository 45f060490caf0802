/*
 * Dresses a tree with fruit pictures and turns them into dropped items when it is shaken. Init
 * picks the fruit from the row, scatters the pictures over the crown and remembers the matching
 * item. Each shake then takes pictures from the front of fruitImageList, finds a clear spot below
 * and asks the controller to drop the item there.
 */
#include "gimmicks/GimmickTree.h"

#include <algorithm>

#include "core/MyLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "gimmicks/GimmickParams.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(GimmickTree);

ConstValue::PopItem GimmickTree::FruitOf(int kind, bool rotten) {
    using I = ConstValue::PopItem;
    static const I fresh[] = {I::Apple, I::Lemon, I::Orange, I::Peach, I::Grape};
    static const I rot[] = {I::RotApple, I::RotLemon, I::RotOrange, I::RotPeach, I::RotGrape};
    // Kinds count from 1, so kind 2 reads index 1: Lemon, or RotLemon when rotten. The two arrays
    // must keep the same order.
    if (kind < 1 || kind > 5) return I::Bag;
    return rotten ? rot[kind - 1] : fresh[kind - 1];
}

void GimmickTree::Init(IStage& controller, int floor, const GimmickEntity& row) {
    using T = ConstValue::GimmickTarget;
    Tree::Init(controller, floor);
    const int kind = gimmick_params::FirstId(row, T::CheckPattern).value_or(1);
    const float flag = gimmick_params::First(row, T::Flag).value_or(0);
    // A Flag of 0 or none means fresh, and anything above 0 rotten. Kind 3 with Flag 1 gives the
    // fruit name "3-2" and the tree "rotTree"; a Flag of 2 changes only the tree, to "rotTree_2".
    const int rot = flag > 0 ? 2 : 1;
    const std::string fruit = SpritePath + std::to_string(kind) + "-" + std::to_string(rot);
    if (rot == 2 && !ShakeTargetList.empty())
        if (eng::Transform* t = ShakeTargetList.front().Get())
            if (auto* image = t->gameObject().GetComponent<eng::Image>())
                image->SetSpriteByPath(SpritePath + "rotTree" + (flag > 1 ? "_2" : ""));
    std::vector<eng::RectTransform*> rects;
    for (auto& handle : fruitImageList) {
        eng::Image* image = handle.Get();
        if (!image) continue;
        image->SetSpriteByPath(fruit);
        image->SetNativeSize();
        if (eng::RectTransform* r = image->gameObject().rectTransform()) {
            const eng::Vec2 at{CENTER_POS.x + eng::Random::Range(-0.2f, 0.2f),
                               CENTER_POS.y + eng::Random::Range(-0.15f, 0.15f)};
            // Equal anchors pin the fruit to one point of its parent, and the zero offset puts it
            // exactly there.
            r->anchorMin = at;
            r->anchorMax = at;
            r->anchoredPosition = {0, 0};
            rects.push_back(r);
        }
    }
    // Sorted from top to bottom, then left to right, so lower fruits get the higher sibling index.
    std::stable_sort(rects.begin(), rects.end(), [](auto* a, auto* b) {
        return a->anchorMin.y != b->anchorMin.y ? a->anchorMin.y > b->anchorMin.y
                                                : a->anchorMin.x < b->anchorMin.x;
    });
    for (size_t i = 0; i < rects.size(); ++i) rects[i]->SetSiblingIndex(static_cast<int>(i));
    fruitPattern = FruitOf(kind, rot == 2);
}

void GimmickTree::shake() {
    Tree::shake();
    // Gives the successive drops chances of 100, 75, 50 and 25 percent.
    dropFruit(100);
}

void GimmickTree::dropFruit(int p) {
    IStage* gc = gameController.Get();
    eng::GameObject* root = MyLibrary::SelectParentByTag(&gameObject(), "Parent");
    if (!root) root = &gameObject();
    // Each drop is a quarter less likely; the fourth is the last chance (25 %).
    for (int drop = 0; drop < MAX_DROPS && !fruitImageList.empty(); ++drop, p -= 25) {
        if (eng::Random::Range(0, 100) >= p) return;
        eng::Image* fruit = fruitImageList.front().Get();
        // Removed before the null test, so a dead handle uses up one drop and isn't met again.
        fruitImageList.erase(fruitImageList.begin());
        if (!fruit || !gc) continue;
        const eng::Vec3 rootScale = root->transform().lossyScale();
        const eng::RectTransform* rootRect = root->rectTransform();
        // Each fruit falls by the same height, so the drop points keep the scatter of the crown.
        float height = CENTER_POS.y * (rootRect ? rootRect->rect().height : 0) * rootScale.y;
        eng::Vec3 at = fruit->transform().position();
        at.y -= height;
        const eng::Vec3 fs = fruit->transform().lossyScale();
        const eng::RectTransform* fr = fruit->gameObject().rectTransform();
        const eng::Vec2 size =
            fr ? eng::Vec2{fr->rect().width * fs.x, fr->rect().height * fs.y} : eng::Vec2{0, 0};
        const int wall =
            static_cast<int>(floorId == 2 ? ConstValue::GameLayer::Wall2F : ConstValue::GameLayer::Wall1F);
        int steps = 0;
        // Both values move together, so at.y plus height stays at the fruit's starting y. The step
        // limit ends the search inside a thick wall.
        while (steps < MAX_POP_STEPS &&
               eng::Physics2D::OverlapBox(
                   {at.x, at.y}, size, 0,
                   eng::QueryFilter(ConstValue::LayerBit(static_cast<ConstValue::GameLayer>(wall))))) {
            at.y -= 5 * fs.y;
            height += 5 * fs.y;
            ++steps;
        }
        if (steps == MAX_POP_STEPS)
            eng::LogWarning("GimmickTree ", gameObject().name,
                            ": no clear drop point below the fruit; dropped in the wall");
        const eng::Vec3 rootWorld = root->transform().position();
        // A scale of 0 is replaced by 1 to avoid dividing by zero.
        const float sx = rootScale.x != 0 ? rootScale.x : 1, sy = rootScale.y != 0 ? rootScale.y : 1;
        const eng::Vec3 local = (at - rootWorld) / sx + root->transform().localPosition();
        gc->DropAction(false, static_cast<int>(fruitPattern), local, false, height / sy, floorId, 0);
        fruit->gameObject().SetActive(false);
    }
    // A missed roll returns early only while fruit is left, so an emptied list does get here and
    // the crown's collider shrinks to nothing.
    if (fruitImageList.empty())
        if (eng::Collider2D* crown = touchCollider.Get()) crown->transform().SetLocalScale(eng::Vec3::zero());
}
