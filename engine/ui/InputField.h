#pragma once
// A one-line text field. A tap focuses it (it becomes the event system's selection); while it
// is focused, typed text (Input::inputString) is inserted at the caret, filtered by the content
// type and the character limit, and the editing keys work: Backspace, Delete, Left, Right, Home,
// End, Copy (the whole text), Cut, Paste (through the system clipboard). Return ends the edit;
// Escape restores the text the edit began with and ends it; a tap elsewhere ends it too.
// onValueChanged runs on every change, onEndEdit with the text when an edit ends.
#include <string>

#include "engine/render/Text.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
    using TextEvent = UiEvent<std::string>;

    InputField();

    /// Shows the text.
    Handle<Text> textComponent;
    /// Shown while the text is empty.
    Handle<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    /// Characters (not bytes) at most; 0: no limit.
    int characterLimit = 0;
    bool readOnly = false;
    TextEvent onValueChanged;
    TextEvent onEndEdit;

    const std::string& text() const { return text_; }
    /// Sets the text (cut to the limit and filtered by the content type); onValueChanged runs when it
    /// changed.
    void SetText(const std::string& value) { setText(value, true); }
    void SetTextWithoutNotify(const std::string& value) { setText(value, false); }
    bool isFocused() const { return focused_; }
    /// Caret position in characters from the start.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int pos);

    /// Starts editing (selects the field).
    void ActivateInputField();
    /// Ends editing: onEndEdit runs with the text.
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    static void Fields(Schema<InputField>& s);

protected:
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    void setText(const std::string& value, bool sendCallback);
    /// The characters of s the field accepts at the caret, in order, within the limit.
    std::string filtered(const std::string& s) const;
    void insert(const std::string& s);
    void erase(int from, int count);
    void refresh();

    std::string text_;
    std::string original_;  // the text when the edit began
    int caret_ = 0;
    bool focused_ = false;
};

}  // namespace eng
