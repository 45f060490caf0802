// The follower colour tool: the hexadecimal table, the copied line with its hint escaped, and the scene
// opened as the program's switch opens it: one card per follower row, edits kept in step, errors in the
// log panel, paging, and the copy to the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core/DbData.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Clipboard.h"
#include "player/ZadovaColorController.h"
#include "player/ZadovaColorFormat.h"

namespace {

using namespace DontBuilds;

TEST(ZadovaColor, HexTable) {
    struct Case {
        const char* text;
        Rgb rgb;
    };
    const Case good[] = {
        {"ff8000", {255, 128, 0}}, {"FFfFfF", {255, 255, 255}}, {"8000", {0, 128, 0}}, {"", {0, 0, 0}},
        {"7", {0, 0, 7}},          {"0a0B0c", {10, 11, 12}},
    };
    for (const auto& c : good) {
        EXPECT_EQ(ParseHexColor(c.text), c.rgb) << c.text;
        EXPECT_EQ(ParseHexColor(ToHexColor(c.rgb)), c.rgb) << c.text;
    }
    EXPECT_EQ(ToHexColor({255, 128, 0}), "ff8000");
    EXPECT_EQ(ToHexColor({-5, 300, 1}), "00ff01");
    const std::pair<const char*, const char*> bad[] = {
        {"zz0000", "16進数にはできません　R : zz"},
        {"12g456", "16進数にはできません　R : 12"},
        {"1234567", "16進数にはできません　R : 12"},
        {"-1", "16進数にはできません　R : 00"},
    };
    for (auto [text, message] : bad) {
        try {
            ParseHexColor(text);
            ADD_FAILURE() << text << " was read";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), message) << text;
        }
    }
}

TEST(ZadovaColor, TheCopiedLineKeepsItsFieldsWhateverTheHintHolds) {
    EXPECT_EQ(CommitLine(1, 5, 1, {240, 200, 90}, {240, 240, 240}, "公園のすべり台"),
              "1:5:1:240:200:90:240:240:240:公園のすべり台\n");
    EXPECT_EQ(CommitLine(2, 3, 4, {1, 2, 3}, {4, 5, 6}, "体育館:跳び箱\nの中 C:\\"),
              "2:3:4:1:2:3:4:5:6:体育館\\:跳び箱\\nの中 C\\:\\\\\n");
}

/// Types into a field and ends the editing, as the developer does.
void edit(eng::InputField& field, const std::string& text) {
    field.ActivateInputField();
    field.SetText(text);
    field.DeactivateInputField();
}

struct ColorScene {
    ColorScene() {
        std::string error;
        EXPECT_TRUE(ZadovaColorController::StartScene(h.engine(), &error)) << error;
        h.Frames(2);
        controller = eng::GameObject::FindObjectOfType<ZadovaColorController>();
    }
    ZadovaColorCard& card(int i) const { return *controller->zadovaList.at(static_cast<size_t>(i)).Get(); }
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    ZadovaColorController* controller = nullptr;
};

TEST(ZadovaColor, TheToolEditsCopiesAndReportsErrors) {
    ColorScene s;
    ASSERT_NE(s.controller, nullptr);
    DbData db;
    size_t rows = 0;
    for (auto& [area, list] : db.ZadovaDict()) rows += list.size();
    ASSERT_EQ(s.controller->zadovaList.size(), rows);
    EXPECT_EQ(s.card(0).StageText->text, "登場エリア 1");
    ZadovaColorImage& hair = *s.card(0).HairImage.Get();
    const Rgb stored = hair.Values();
    EXPECT_EQ(hair.HexInputField->text(), ToHexColor(stored));

    // The hexadecimal field sets sliders, fields and the image; a short one is padded.
    edit(*hair.HexInputField, "ff80");
    EXPECT_EQ(hair.Values(), (Rgb{0, 255, 128}));
    EXPECT_EQ(hair.HexInputField->text(), "00ff80");
    EXPECT_FLOAT_EQ(hair.GSlider->value(), 255);
    EXPECT_FLOAT_EQ(hair.ThisImage->color.b, 128 / 255.0f);
    // A slider rewrites its field and the hexadecimal text.
    hair.RSlider->SetValue(16);
    EXPECT_EQ(hair.RInputField->text(), "16");
    EXPECT_EQ(hair.HexInputField->text(), "10ff80");
    // Errors go to the log panel; the values stay.
    edit(*hair.HexInputField, "zz0000");
    edit(*hair.BInputField, "-");  // all the integer field lets through that is no number
    EXPECT_NE(s.controller->LogText->text.find("16進数にはできません　R : zz"), std::string::npos);
    EXPECT_NE(s.controller->LogText->text.find("整数ではありません : -"), std::string::npos);
    EXPECT_FLOAT_EQ(hair.BSlider->value(), 128);
    EXPECT_EQ(hair.BInputField->text(), "128");

    // The copy takes the edited tints only where the card's toggle is on.
    EXPECT_EQ(s.controller->CommitText().rfind("1:1:1:60:40:20:70:110:200:", 0), 0u)
        << "toggle off: the row's own";
    s.card(0).CommitToggle->SetIsOn(true);
    s.controller->Commit();
    const std::string copied = eng::Clipboard::GetText();
    EXPECT_EQ(copied.rfind("1:1:1:16:255:128:", 0), 0u) << copied.substr(0, 40);
    EXPECT_EQ(static_cast<size_t>(std::count(copied.begin(), copied.end(), '\n')), rows);
    EXPECT_NE(s.controller->LogText->text.find("結果をクリップボードにコピーしました"), std::string::npos);

    // Paging: the arrows are usable only where there is a card to go to.
    EXPECT_FALSE(s.controller->Left->interactable());
    EXPECT_TRUE(s.controller->Right->interactable());
    s.controller->ScrollButton(1);
    EXPECT_EQ(s.controller->displayIndex, 1);
    EXPECT_TRUE(s.controller->Left->interactable());
    s.controller->ScrollButton(static_cast<int>(rows));
    EXPECT_EQ(s.controller->displayIndex, static_cast<int>(rows) - 1);
    EXPECT_FALSE(s.controller->Right->interactable());
    EXPECT_FLOAT_EQ(s.controller->scrollRect->horizontalNormalizedPosition(), 1);
}

}  // namespace
