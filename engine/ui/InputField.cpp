/*
 * Edits one line of UTF-8 text while the field has focus. Update turns keys into insert, erase,
 * setText and caret moves; new text passes through filtered, and refresh then copies the result to
 * the text component and toggles the placeholder. The caret counts characters, not bytes, so edits
 * split the text into characters and join it again. It must stay between 0 and the character
 * count, as filtered and insert split the text there. Focus starts and ends through
 * ActivateInputField and DeactivateInputField, which the click, selection and disable handlers all
 * use.
 */
#include "engine/ui/InputField.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/EventSystem.h"

namespace eng {

ENG_REGISTER_COMPONENT(InputField);

static const bool kContentNames =
    EnumNames<InputField::ContentType>::Set({{"Standard", InputField::ContentType::Standard},
                                             {"IntegerNumber", InputField::ContentType::IntegerNumber},
                                             {"DecimalNumber", InputField::ContentType::DecimalNumber},
                                             {"Alphanumeric", InputField::ContentType::Alphanumeric}});

void InputField::Fields(Schema<InputField>& s) {
    AddFields(s);
    s("textComponent", &InputField::textComponent);
    s("placeholder", &InputField::placeholder);
    s("contentType", &InputField::contentType);
    s("characterLimit", &InputField::characterLimit);
    s("readOnly", &InputField::readOnly);
    // The field is bound to text_ directly, so a loaded text bypasses the filter and
    // onValueChanged; Start brings the caret and the display in line with it.
    s("text", &InputField::text_);
    UiEventField(s, "onValueChanged", &InputField::onValueChanged);
    UiEventField(s, "onEndEdit", &InputField::onEndEdit);
    s.Method("ActivateInputField", &InputField::ActivateInputField);
    s.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

namespace {
// The UTF-8 characters of s (a broken sequence counts as one character per byte).
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is
        // 14, so 3. A stray continuation byte counts as 1.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > s.size()) n = 1;
        // Each following byte must have the form 10xxxxxx; if one doesn't, n becomes 1, which also
        // ends this loop.
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string join(const std::vector<std::string>& chars, size_t from = 0, size_t to = std::string::npos) {
    std::string out;
    for (size_t i = from; i < chars.size() && i < to; ++i) out += chars[i];
    return out;
}

bool isDigit(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

void textInput(bool on) {
    // SDL's text input belongs to the video subsystem, so without it, as in a run with no window,
    // nothing is done.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}
}  // namespace

InputField::InputField() { selectOnPress = true; }

void InputField::Start() {
    caret_ = static_cast<int>(characters(text_).size());
    // Rich text is turned off so that typed markup shows as plain characters.
    if (Text* t = textComponent.Get()) t->supportRichText = false;
    refresh();
}

// Tests each character against the text as it would stand with those already accepted. Refused
// characters are skipped and the rest still go in: "1.2.3" put into an empty DecimalNumber field
// becomes "1.23".
std::string InputField::filtered(const std::string& s) const {
    auto current = characters(text_);
    std::vector<std::string> before(current.begin(), current.begin() + caret_);
    std::vector<std::string> after(current.begin() + caret_, current.end());
    std::string out;
    size_t count = current.size();
    for (const std::string& c : characters(s)) {
        // The count includes the existing text: with a limit of 5 and 3 characters present,
        // pasting "abcd" adds "ab".
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        bool ok = true;
        unsigned char first = static_cast<unsigned char>(c[0]);
        if (c.size() == 1 && (first < 0x20 || first == 0x7F)) ok = false;  // one line, no control characters
        switch (contentType) {
            case ContentType::Standard:
                break;
            case ContentType::IntegerNumber:
            case ContentType::DecimalNumber: {
                std::string sofar = join(before) + out;
                bool atStart = sofar.empty();
                bool hasMinus = (join(before) + out + join(after)).find('-') != std::string::npos;
                bool hasDot = (join(before) + out + join(after)).find('.') != std::string::npos;
                if (c == "-")
                    ok = ok && atStart && !hasMinus;
                else if (c == ".")
                    ok = ok && contentType == ContentType::DecimalNumber && !hasDot;
                else
                    ok = ok && isDigit(c);
                break;
            }
            case ContentType::Alphanumeric:
                // Only single-byte characters can pass. std::isalnum needs a value in the unsigned
                // char range, hence first rather than c[0].
                ok = ok && c.size() == 1 && std::isalnum(first);
                break;
        }
        if (!ok) continue;
        out += c;
        ++count;
    }
    return out;
}

void InputField::setText(const std::string& value, bool sendCallback) {
    std::string old = text_;
    // The filter judges its input as an insertion at the caret, so the old text and caret are
    // cleared first; otherwise the old characters would count towards the limit.
    text_.clear();
    caret_ = 0;
    text_ = filtered(value);
    caret_ = static_cast<int>(characters(text_).size());
    refresh();
    if (sendCallback && text_ != old) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int pos) {
    caret_ = std::clamp(pos, 0, static_cast<int>(characters(text_).size()));
}

// If the filter leaves nothing, the text, the caret and the listeners are untouched. Otherwise the
// caret ends up after the inserted characters, and the event runs last so that listeners see the
// finished state.
void InputField::insert(const std::string& s) {
    std::string add = filtered(s);
    if (add.empty()) return;
    auto chars = characters(text_);
    text_ = join(chars, 0, caret_) + add + join(chars, caret_);
    caret_ += static_cast<int>(characters(add).size());
    refresh();
    onValueChanged.Invoke(text_);
}

void InputField::erase(int from, int count) {
    auto chars = characters(text_);
    int n = static_cast<int>(chars.size());
    // A position outside the text is ignored without an event, so Delete at the end of the text
    // needs no check in Update.
    if (from < 0 || from >= n || count <= 0) return;
    chars.erase(chars.begin() + from, chars.begin() + std::min(n, from + count));
    text_ = join(chars);
    // Backspace in "abcd" with the caret at 2 calls erase(1, 1), and the caret goes to 1. Delete
    // erases at the caret itself, which then stays put.
    caret_ = std::min(caret_, static_cast<int>(chars.size()));
    if (caret_ > from) caret_ = std::max(from, caret_ - count);
    refresh();
    onValueChanged.Invoke(text_);
}

void InputField::refresh() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable() || focused_) return;
    if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() != &gameObject()) {
        es->SetSelectedGameObject(&gameObject());  // comes back here through OnSelect
        // If selecting the field already led back here and started the edit, the work is done.
        // Otherwise, or with no event system, the edit starts below.
        if (focused_) return;
    }
    focused_ = true;
    original_ = text_;
    caret_ = static_cast<int>(characters(text_).size());
    textInput(true);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // The flag is cleared before onEndEdit runs, so a listener that deselects or disables the
    // field can't end the same edit twice.
    focused_ = false;
    textInput(false);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    if (!focused_) return;
    if (Input::GetKeyDown(KeyCode::Copy)) Clipboard::SetText(text_);
    // A read-only field still allows Copy, caret movement, Escape and Return.
    if (!readOnly) {
        if (Input::GetKeyDown(KeyCode::Cut)) {
            Clipboard::SetText(text_);
            setText("", true);
        }
        if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0) erase(caret_ - 1, 1);
        if (Input::GetKeyDown(KeyCode::Delete)) erase(caret_, 1);
        if (!Input::inputString().empty()) insert(Input::inputString());
        if (Input::GetKeyDown(KeyCode::Paste)) insert(Clipboard::GetText());
    }
    // The length is taken after the edits above, since the caret moves below are bounded by it.
    int length = static_cast<int>(characters(text_).size());
    if (Input::GetKeyDown(KeyCode::LeftArrow)) caret_ = std::max(0, caret_ - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) caret_ = std::min(length, caret_ + 1);
    if (Input::GetKeyDown(KeyCode::Home)) caret_ = 0;
    if (Input::GetKeyDown(KeyCode::End)) caret_ = length;
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // The restore comes first, so onValueChanged runs if the text differs, and onEndEdit then
        // receives the restored text. Escape wins if Return goes down in the same frame.
        setText(original_, true);
        DeactivateInputField();
    } else if (Input::GetKeyDown(KeyCode::Return)) {
        DeactivateInputField();
    }
}

}  // namespace eng
