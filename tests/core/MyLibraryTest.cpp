/*
 * Runs the helpers of MyLibrary and some neighbouring utilities against tables of inputs and
 * expected results, then against real scene objects. The scene tests need an eng::HeadlessHarness
 * alive before the first GameObject is created. Misuse shows in two ways: some helpers throw
 * std::runtime_error, others log an error and return a neutral value, so several checks read
 * eng::Log::ErrorCount() before and after a call and compare the difference.
 */
#include "core/MyLibrary.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/DebugLog.h"
#include "core/HierarchyUtil.h"
#include "core/ResourcesUtil.h"
#include "core/Tex2DUtil.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

namespace {

// The index is taken modulo the count and comes out at 0 or more, which C++'s % does not give for
// a negative index: -11 with a count of 5 goes up by 15 to 4, and 12 goes down by 10 to 2.
TEST(MyLibrary, CorrectionIndexWrapsIntoTheCount) {
    struct Case {
        int count, index, expected;
    };
    const Case cases[] = {{5, -1, 4}, {5, 12, 2}, {5, 0, 0}, {5, 5, 0}, {5, -11, 4}, {1, 7, 0}, {3, -3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MyLibrary::CorrectionIndex(c.count, c.index), c.expected) << c.count << "," << c.index;
    // A count of zero or less leaves no valid index, so the call must throw. ADD_FAILURE is
    // reached when it returns instead.
    for (int bad : {0, -2}) {
        try {
            MyLibrary::CorrectionIndex(bad, 3);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "カウントが0より小さいです。count : " + std::to_string(bad));
        }
    }
}

// Keys are directions on a numeric keypad with 7 8 9 on top, so the centre 5 is none. One flip
// swaps left and right (1 and 3), the other top and bottom (1 and 7). Both together give the
// opposite, which is 10 minus the key.
TEST(MyLibrary, TenKeyMirrors) {
    //                            1  2  3  4  6  7  8  9
    const int keys[] = {1, 2, 3, 4, 6, 7, 8, 9};
    const int horizontal[] = {3, 2, 1, 6, 4, 9, 8, 7};
    const int vertical[] = {7, 8, 9, 4, 6, 1, 2, 3};
    const int opposite[] = {9, 8, 7, 6, 4, 3, 2, 1};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(MyLibrary::FlipHorizontalTenKey(keys[i]), horizontal[i]) << keys[i];
        EXPECT_EQ(MyLibrary::FlipVerticalTenKey(keys[i]), vertical[i]) << keys[i];
        EXPECT_EQ(MyLibrary::FripTenKey(keys[i]), opposite[i]) << keys[i];
    }
    for (int bad : {5, 0, 10}) {
        EXPECT_THROW(MyLibrary::FlipHorizontalTenKey(bad), std::runtime_error) << bad;
        EXPECT_THROW(MyLibrary::FlipVerticalTenKey(bad), std::runtime_error) << bad;
        EXPECT_THROW(MyLibrary::FripTenKey(bad), std::runtime_error) << bad;
    }
    try {
        MyLibrary::FlipHorizontalTenKey(5);
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "8方向以外の数字が渡されています。 tenKey : 5");
    }
}

TEST(MyLibrary, DecisionTableRunsTheFirstEntryThatHolds) {
    std::vector<std::string> ran;
    int asked = 0;
    // Builds an entry that counts the questions put to it and records its name when its action
    // runs. The flag and the name are captured by value because these parameters are gone when the
    // table is evaluated.
    auto entry = [&](bool holds, std::string name) {
        return VariableElseIf(
            [&, holds] {
                ++asked;
                return holds;
            },
            [&, name] { ran.push_back(name); });
    };
    // Entry a is asked and fails. The second holds but has no action, so it logs an error and the
    // search moves on. Then c is asked, runs and gives its index, 2. The second has its own
    // condition and leaves the counter alone, hence two questions.
    std::vector<VariableElseIf> table = {entry(false, "a"), VariableElseIf([] { return true; }, nullptr),
                                         entry(true, "c"), entry(true, "d")};
    int errors = eng::Log::ErrorCount();
    EXPECT_EQ(MyLibrary::VariableElseIf(table), 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"c"}));
    EXPECT_EQ(asked, 2);                            // "d" is never asked
    EXPECT_EQ(eng::Log::ErrorCount(), errors + 1);  // "TrueAction1がnull"

    EXPECT_EQ(MyLibrary::VariableElseIf({entry(false, "x"), entry(false, "y")}), -1);
    EXPECT_TRUE(ran.size() == 1);
    errors = eng::Log::ErrorCount();
    EXPECT_EQ(MyLibrary::VariableElseIf({}), -1);                  // "Countが0"
    EXPECT_EQ(MyLibrary::VariableElseIf({VariableElseIf()}), -1);  // both halves missing: two messages
    EXPECT_EQ(eng::Log::ErrorCount(), errors + 3);
}

}  // namespace

// ---- hierarchy searches, geometry, listeners and the developer tools (through the real scene layer) ----

namespace {

/// Root(Parent) > A(Script) > A1(Image), A2(Shadow) > A21(Image); Root > B(Image) > B1(Script).
struct Tree {
    // Declared before the objects because members are initialised in declaration order, and root's
    // initialiser already calls Create.
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    eng::GameObject* add(const std::string& name, eng::GameObject* parent, const std::string& tag) {
        eng::GameObject* g = eng::GameObject::Create(name, parent ? &parent->transform() : nullptr, true);
        g->tag = tag;
        return g;
    }
    // The order of these fields matters: a parent has to be created before its children, and A
    // before B puts A's subtree first in the downward searches.
    eng::GameObject* root = add("Root", nullptr, "Parent");
    eng::GameObject* a = add("A", root, "Script");
    eng::GameObject* a1 = add("A1", a, "Image");
    eng::GameObject* a2 = add("A2", a, "Shadow");
    eng::GameObject* a21 = add("A21", a2, "Image");
    eng::GameObject* b = add("B", root, "Image");
    eng::GameObject* b1 = add("B1", b, "Script");
};

TEST(MyLibrary, TagSearchesUpAndDown) {
    Tree t;
    using Tags = std::vector<std::string>;
    EXPECT_EQ(MyLibrary::SelectParentByTag(t.a, "Script"), t.a);  // the object itself
    EXPECT_EQ(MyLibrary::SelectParentByTag(t.a21, "Script"), t.a);
    EXPECT_EQ(MyLibrary::SelectParentByTag(t.a21, "Parent"), t.root);
    EXPECT_EQ(MyLibrary::SelectParentByTag(t.root, "Script"), nullptr);  // the root without a match
    EXPECT_EQ(MyLibrary::SelectParentByTag(nullptr, "Script"), nullptr);
    // Any tag of the list may match and the nearest object wins: climbing from A21, A2 with Shadow
    // comes before A with Script.
    EXPECT_EQ(MyLibrary::SelectParentByTag(t.a21, Tags{"Shadow", "Script"}), t.a2);
    EXPECT_EQ(MyLibrary::SelectParentByTag(t.a21, Tags{}), nullptr);
    // Both sides climb to their own nearest match and the results are compared. A1 and A21 both
    // reach A, but B1 carries Script itself and so differs from A1.
    EXPECT_TRUE(MyLibrary::IsEqualParent(t.a1, t.a21, "Script"));
    EXPECT_FALSE(MyLibrary::IsEqualParent(t.a1, t.b1, "Script"));
    EXPECT_TRUE(MyLibrary::IsEqualParent(t.root, t.b, "Script"));  // both none
    EXPECT_TRUE(MyLibrary::IsEqualParent(t.a1, t.b1, Tags{"Parent"}));

    EXPECT_EQ(MyLibrary::SelectChildByTag(t.root, "Image"), t.a1);  // pre-order: A's subtree before B
    EXPECT_EQ(MyLibrary::SelectChildByTag(t.b, "Image"), t.b);      // the object itself first
    EXPECT_EQ(MyLibrary::SelectChildByTag(t.a, Tags{"Shadow", "Image"}), t.a1);
    EXPECT_EQ(MyLibrary::SelectChildByTag(t.a1, "Shadow"), nullptr);
    EXPECT_EQ(MyLibrary::SelectChildByTag(nullptr, "Image"), nullptr);
    t.a2->SetActive(false);  // inactive objects are searched too
    EXPECT_EQ(MyLibrary::SelectChildByTagAll(t.root, "Image"),
              (std::vector<eng::GameObject*>{t.a1, t.a21, t.b}));
    EXPECT_EQ(MyLibrary::SelectChildByTagAll(t.root, Tags{"Image", "Shadow", "Image"}),
              (std::vector<eng::GameObject*>{t.a1, t.a2, t.a21, t.b}));  // each once
    EXPECT_TRUE(MyLibrary::SelectChildByTagAll(t.root, Tags{}).empty());
    EXPECT_TRUE(MyLibrary::SelectChildByTagAll(nullptr, "Image").empty());
    EXPECT_EQ(HierarchyUtil::GetFullPath(*t.a21), "Root/A/A2/A21");
    EXPECT_EQ(HierarchyUtil::GetFullPath(*t.root), "Root");
}

TEST(MyLibrary, LocalPositionsSizesAndListeners) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    eng::GameObject* parent = eng::GameObject::Create("Parent");
    parent->transform().SetPosition({100, 200, 0});
    parent->transform().SetLocalScale({2, 4, 1});
    eng::GameObject* child = eng::GameObject::Create("Child");
    // Child is not parented to Parent, so the result comes from the two world transforms: subtract
    // the position, then divide by the scale. That is (140 - 100) / 2 = 20 and (120 - 200) / 4 =
    // -20.
    child->transform().SetPosition({140, 120, 5});
    const eng::Vec3 local = MyLibrary::GetLocalPos(*child, *parent);
    EXPECT_FLOAT_EQ(local.x, 20);
    EXPECT_FLOAT_EQ(local.y, -20);
    EXPECT_FLOAT_EQ(local.z, 5);

    eng::GameObject* box = eng::GameObject::Create("Box", nullptr, true);
    box->rectTransform()->sizeDelta = {300, 100};
    eng::GameObject* point = eng::GameObject::Create("Point", &box->transform(), true);
    point->rectTransform()->sizeDelta = {40, 30};
    eng::GameObject* stretched = eng::GameObject::Create("Stretched", &box->transform(), true);
    auto* rt = stretched->rectTransform();
    // Anchors 0 and 1 in x span the parent's width, and sizeDelta is added to that span: 300 - 20
    // = 280. The y anchors coincide, so 30 is the height itself.
    rt->anchorMin = {0, 0.5f};
    rt->anchorMax = {1, 0.5f};
    rt->sizeDelta = {-20, 30};
    EXPECT_EQ(MyLibrary::GetSizeDelta(*point->rectTransform()),
              (eng::Vec2{40, 30}));                                 // point anchors: the delta
    EXPECT_EQ(MyLibrary::GetSizeDelta(*rt), (eng::Vec2{280, 30}));  // stretched in x

    auto* button = eng::GameObject::Create("Button", nullptr, true)->AddComponent<eng::Button>();
    std::vector<std::string> ran;
    MyLibrary::AddListener(*button, [&] { ran.push_back("plain"); });
    int captured = 3;
    MyLibrary::AddListener<int>(
        *button, [&](int v) { ran.push_back("int " + std::to_string(v)); }, captured);
    MyLibrary::AddListener<int, std::string>(
        *button, [&](int v, std::string s) { ran.push_back(s + std::to_string(v)); }, 7, "pair ");
    captured = 9;  // captured at the call
    button->onClick.Invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"plain", "int 3", "pair 7"}));
    MyLibrary::RemoveListenerAll(*button);
    button->onClick.Invoke();
    EXPECT_EQ(ran.size(), 3u);
}

TEST(MyLibrary, DeveloperTools) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    {
        // The inner block ends the tool's life before the next error is logged. Its callback
        // writes to shown, which dies in the same block, so a listener left behind would write to
        // a destroyed vector.
        DebugLog debug;
        std::vector<std::string> shown;
        debug.DisplayLogAction = [&](const std::string& s) { shown.push_back(s); };
        eng::LogWarning("only a warning");
        eng::LogError("broken door");
        EXPECT_EQ(shown, (std::vector<std::string>{"<color=red>broken door</color>\n"}));
    }
    eng::LogError("after the tool is gone");  // no listener left behind

    // A PNG read whole; a file whose header claims a size its data does not hold is refused.
    const auto dir = h.dataDir();
    eng::Texture picture(3, 2);
    picture.SetPixel(2, 1, {1, 0, 0, 1});
    ASSERT_TRUE(eng::Png::WriteFile(picture, dir / "good.png", true));
    auto read = Tex2DUtil::ReadPng(dir / "good.png");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width(), 3);
    EXPECT_EQ(read->height(), 2);
    std::string bytes = eng::Png::Encode(picture, true);
    // A PNG starts with 8 signature bytes, 4 of chunk length and 4 of chunk type, so the
    // big-endian width fills bytes 16 to 19 and byte 19 is its lowest: 3 becomes 100.
    bytes[19] = 100;  // the header's width, the data unchanged
    // The temporary stream closes at the end of the statement, so the bytes are written before
    // ReadPng opens the file. The short file's 20 bytes stop right after the width.
    std::ofstream(dir / "lying.png", std::ios::binary) << bytes;
    std::ofstream(dir / "short.png", std::ios::binary) << bytes.substr(0, 20);
    EXPECT_EQ(Tex2DUtil::ReadPng(dir / "lying.png"), nullptr);
    EXPECT_EQ(Tex2DUtil::ReadPng(dir / "short.png"), nullptr);
    EXPECT_EQ(Tex2DUtil::ReadPng(dir / "missing.png"), nullptr);

    auto request = ResourcesUtil::LoadAsync<eng::Template>(
        "Assets/Resources/Templates/Common/CommonHeader.json", ".json");
    ASSERT_TRUE(h.RunUntil([&] { return request->isDone; }, 30));
    EXPECT_TRUE(request->asset);
}

}  // namespace
