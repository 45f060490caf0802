// Text fields: focus by a tap, typing filtered by content type and limit, editing keys, the
// clipboard, and the end of an edit by Return, Escape or a tap elsewhere.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/Text.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

using namespace eng;
using namespace uitest;

namespace {
// Builds an input field by hand: a background that carries the component, with a text and a
// placeholder on top. The listeners capture this, so the object must not be copied or moved once
// built.
struct FieldScene {
    InputField* field;
    Text* text;
    Image* placeholder;
    std::vector<std::string> changes, ends;
    FieldScene() {
        Canvas* c = makeCanvas();
        Image* bg = makeImage("field", c->transform(), {375, 400}, {300, 60});
        auto* tgo = makeRect("Text", bg->transform(), {375, 400}, {280, 50});
        text = tgo->AddComponent<Text>();
        // The text and the placeholder cover the background, so both give up raycasts to let a tap
        // reach the field beneath.
        text->raycastTarget = false;
        placeholder = makeImage("Placeholder", bg->transform(), {375, 400}, {280, 50});
        placeholder->raycastTarget = false;
        field = bg->gameObject().AddComponent<InputField>();
        field->textComponent = text;
        field->placeholder = placeholder;
        field->onValueChanged.AddListener([this](std::string s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](std::string s) { ends.push_back(s); });
    }
    // Fed input is handled during a frame, so each helper runs one before the result is read.
    void type(HeadlessHarness& h, const std::string& s) {
        Input::FeedText(s);
        h.Frames(1);
    }
    void key(HeadlessHarness& h, KeyCode k) {
        Input::FeedKey(k);
        h.Frames(1);
    }
};
}  // namespace

TEST(UiInputField, TypingEditingAndEndOfEdit) {
    HeadlessHarness h;
    FieldScene f;
    h.Frames(1);
    EXPECT_TRUE(f.placeholder->enabled());
    f.type(h, "ignored");  // not focused yet
    EXPECT_EQ(f.field->text(), "");

    tap(h, {375, 400});
    EXPECT_TRUE(f.field->isFocused());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), &f.field->gameObject());
    f.type(h, "ゾンビ");
    f.type(h, "ab");
    EXPECT_EQ(f.field->text(), "ゾンビab");
    EXPECT_EQ(f.text->text, "ゾンビab");
    EXPECT_FALSE(f.placeholder->enabled());
    // From "ゾンビab", Backspace leaves "ゾンビa". Two steps left put the caret before ビ, so it moves by
    // characters and not by bytes.
    f.key(h, KeyCode::Backspace);
    f.key(h, KeyCode::LeftArrow);
    f.key(h, KeyCode::LeftArrow);
    f.type(h, "X");
    EXPECT_EQ(f.field->text(), "ゾンXビa");
    // Delete takes the ビ after the caret, and End moves behind the a, so "!" lands last.
    f.key(h, KeyCode::Delete);
    f.key(h, KeyCode::End);
    f.type(h, "!");
    EXPECT_EQ(f.field->text(), "ゾンXa!");
    // Two typings, Backspace, X, Delete and "!" make six. Caret keys change no text and so report
    // nothing.
    EXPECT_EQ(f.changes.size(), 6u);
    f.key(h, KeyCode::Return);
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(f.ends, std::vector<std::string>{"ゾンXa!"});

    // Escape restores the text the edit began with.
    tap(h, {375, 400});
    f.type(h, "zz");
    f.key(h, KeyCode::Escape);
    EXPECT_EQ(f.field->text(), "ゾンXa!");
    // Escape reports an end as well, with the restored text.
    EXPECT_EQ(f.ends.back(), "ゾンXa!");

    // A tap elsewhere ends the edit and the selection.
    tap(h, {375, 400});
    f.type(h, "?");
    tap(h, {375, 1000});
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(f.ends.back(), "ゾンXa!?");
    // One each for Return, Escape and the tap elsewhere.
    EXPECT_EQ(f.ends.size(), 3u);
}

TEST(UiInputField, ContentTypesLimitsAndClipboard) {
    HeadlessHarness h;
    FieldScene f;
    // A limit of 0 means no limit; otherwise it counts characters, so three kana fit into 3
    // although they take nine bytes. A minus counts only at the start and a second decimal point
    // is dropped, so "1.2.3-" becomes "1.23".
    struct Case {
        InputField::ContentType type;
        int limit;
        std::string typed, expected;
    } cases[] = {
        {InputField::ContentType::Standard, 0, "a\nb\tc", "abc"},
        {InputField::ContentType::Standard, 3, "ゾンビだ", "ゾンビ"},
        {InputField::ContentType::IntegerNumber, 0, "-1a2-3.4", "-1234"},
        {InputField::ContentType::DecimalNumber, 0, "1.2.3-", "1.23"},
        {InputField::ContentType::Alphanumeric, 0, "ab-9ゾ_Z", "ab9Z"},
    };
    for (auto& c : cases) {
        f.field->contentType = c.type;
        f.field->characterLimit = c.limit;
        f.field->SetText("");
        f.field->ActivateInputField();
        f.type(h, c.typed);
        EXPECT_EQ(f.field->text(), c.expected) << c.typed;
        f.field->DeactivateInputField();
    }
    // SetText obeys the same rules.
    f.field->contentType = InputField::ContentType::IntegerNumber;
    f.field->characterLimit = 4;
    // Filtering comes before the limit: dropping x leaves 12345, cut to 1234. Cutting first would
    // have given 123.
    f.field->SetText("12x345");
    EXPECT_EQ(f.field->text(), "1234");

    // Headless, the clipboard is kept in memory.
    Clipboard::SetText("");
    EXPECT_FALSE(Clipboard::HasText());
    Clipboard::SetText("56");
    f.field->characterLimit = 0;
    f.field->SetText("1");
    f.field->ActivateInputField();
    f.key(h, KeyCode::Paste);
    EXPECT_EQ(f.field->text(), "156");
    f.field->SetText("789");
    // Nothing was selected, so Copy takes the whole text, and Cut below does the same.
    f.key(h, KeyCode::Copy);
    EXPECT_EQ(Clipboard::GetText(), "789");
    f.key(h, KeyCode::Cut);
    EXPECT_EQ(f.field->text(), "");
    EXPECT_EQ(Clipboard::GetText(), "789");

    // A read-only field can be copied from, not typed into.
    f.field->readOnly = true;
    f.field->SetText("42");
    // The field still has focus from the activation above, so it is readOnly alone that keeps the
    // 1 out.
    f.type(h, "1");
    EXPECT_EQ(f.field->text(), "42");
    f.field->readOnly = false;
    f.field->SetInteractable(false);  // not interactable: the edit ends
    EXPECT_FALSE(f.field->isFocused());
}
