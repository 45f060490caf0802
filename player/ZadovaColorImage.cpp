/*
 * Keeps the sliders, decimal fields, hexadecimal field and image tint of one layer in step. Init
 * fills the controls and hooks their events; each handler then copies the edited value to the
 * other controls through setters that raise no event, so one edit does not set off another. A
 * handler may throw on bad text, and guarded turns that into a log line. Values reads the decimal
 * fields, so a channel's field has to be written before rewriteHex runs.
 */
#include "player/ZadovaColorImage.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

ENG_REGISTER_COMPONENT_AS(DontBuilds::ZadovaColorImage, "ZadovaColorImage");

namespace DontBuilds {

eng::Slider* ZadovaColorImage::slider(int p) const {
    return p == 1 ? RSlider.Get() : p == 2 ? GSlider.Get() : p == 3 ? BSlider.Get() : nullptr;
}

eng::InputField* ZadovaColorImage::field(int p) const {
    return p == 1 ? RInputField.Get() : p == 2 ? GInputField.Get() : p == 3 ? BInputField.Get() : nullptr;
}

// The listeners run from engine events, so a std::exception from an edit ends here; without a log
// function it is dropped.
void ZadovaColorImage::guarded(const std::function<void()>& edit) {
    try {
        edit();
    } catch (const std::exception& e) {
        if (log) log(e.what());
    }
}

void ZadovaColorImage::Init(std::shared_ptr<eng::Sprite> sprite, eng::Color color,
                            std::function<void(const std::string&)> logAction) {
    log = std::move(logAction);
    if (auto* image = ThisImage.Get()) {
        image->SetSprite(std::move(sprite));
        image->color = color;
    }
    const float channels[3] = {color.r, color.g, color.b};
    for (int p = 1; p <= 3; ++p) {
        // The small addition stops a channel that float rounding left just under a whole number
        // from being floored one too low: 254.99997 becomes 255, not 254.
        const int v = static_cast<int>(std::floor(channels[p - 1] * 255 + 1e-3f));
        if (auto* s = slider(p)) {
            // The range goes in before the value, because the slider clamps a value to the range
            // it has at that moment.
            s->SetMinValue(0);
            s->SetMaxValue(255);
            s->SetWholeNumbers(true);
            s->SetValueWithoutNotify(static_cast<float>(v));
            s->onValueChanged.AddListener([this, p](float) { guarded([&] { ChangeColor(p); }); });
        }
        if (auto* f = field(p)) {
            f->SetTextWithoutNotify(std::to_string(v));
            f->onEndEdit.AddListener([this, p](std::string) { guarded([&] { ChangeColorEndEdit(p); }); });
        }
    }
    if (auto* hex = HexInputField.Get())
        hex->onEndEdit.AddListener([this](std::string) { guarded([&] { ChangeColorEndEdit(); }); });
    rewriteHex();
}

void ZadovaColorImage::setChannel(int p, int value) {
    eng::Image* image = ThisImage.Get();
    if (!image) return;
    const float v = static_cast<float>(value) / 255.0f;
    if (p == 1)
        image->color.r = v;
    else if (p == 2)
        image->color.g = v;
    else if (p == 3)
        image->color.b = v;
}

Rgb ZadovaColorImage::Values() const {
    Rgb out{};
    for (int p = 1; p <= 3; ++p) {
        const eng::InputField* f = field(p);
        const std::string text = f ? f->text() : "0";
        // v stays 0 when the text has no leading number, and parsing stops at the first other
        // character: an empty field gives 0, "12a" gives 12.
        int v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        out[static_cast<size_t>(p - 1)] = v;
    }
    return out;
}

void ZadovaColorImage::rewriteHex() {
    if (auto* hex = HexInputField.Get()) hex->SetTextWithoutNotify(ToHexColor(Values()));
}

void ZadovaColorImage::ChangeColor(int p) {
    eng::Slider* s = slider(p);
    if (!s) return;
    const int v = static_cast<int>(s->value());
    if (auto* f = field(p)) f->SetTextWithoutNotify(std::to_string(v));
    setChannel(p, v);
    rewriteHex();
}

void ZadovaColorImage::ChangeColorEndEdit(int p) {
    eng::InputField* f = field(p);
    if (!f) return;
    const std::string& text = f->text();
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Both tests are needed: "12a" parses as 12 without an error but ends short of the text, while
    // an empty text fails through ec.
    if (ec != std::errc() || end != text.data() + text.size()) {
        // text may refer to the field's own string, which the reset below replaces, so the message
        // takes a copy first.
        const std::string bad = text;
        if (eng::Slider* s = slider(p)) f->SetTextWithoutNotify(std::to_string(static_cast<int>(s->value())));
        throw std::invalid_argument("整数ではありません : " + bad);
    }
    if (eng::Slider* s = slider(p)) {
        // The slider does the clamping: 300 goes in, and 255 is read back for the field and the
        // tint.
        s->SetValueWithoutNotify(static_cast<float>(v));
        v = static_cast<int>(s->value());  // within 0..255
        f->SetTextWithoutNotify(std::to_string(v));
    }
    setChannel(p, v);
    rewriteHex();
}

void ZadovaColorImage::ChangeColorEndEdit() {
    eng::InputField* hex = HexInputField.Get();
    if (!hex) return;
    const std::string text = hex->text();
    // Parsing comes before any control is touched, so a throw leaves the sliders, decimal fields
    // and image as they were.
    const Rgb rgb = ParseHexColor(text);
    for (int p = 1; p <= 3; ++p) {
        const int v = rgb[static_cast<size_t>(p - 1)];
        if (auto* s = slider(p)) s->SetValueWithoutNotify(static_cast<float>(v));
        if (auto* f = field(p)) f->SetTextWithoutNotify(std::to_string(v));
    }
    if (auto* image = ThisImage.Get()) image->color = {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1};
    // Shows the padding the parser assumed: "ff" becomes "0000ff", which is blue 255.
    hex->SetTextWithoutNotify(std::string(text.size() < 6 ? 6 - text.size() : 0, '0') + text);
}

}  // namespace DontBuilds
