#pragma once
// One tinted layer of the follower colour tool (hair or clothes) with its controls: a slider and a decimal
// field per channel (0..255) and a hexadecimal field RRGGBB, kept in step with each other and the image.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "player/ZadovaColorFormat.h"

namespace DontBuilds {

class ZadovaColorImage : public eng::Component {
public:
    eng::Handle<eng::Image> ThisImage;
    eng::Handle<eng::Slider> RSlider, GSlider, BSlider;
    eng::Handle<eng::InputField> RInputField, GInputField, BInputField;
    eng::Handle<eng::InputField> HexInputField;

    /// Shows the sprite in the colour; every control takes the colour's channels. An error of an edit
    /// (a field that is not a number) goes to log.
    void Init(std::shared_ptr<eng::Sprite> sprite, eng::Color color,
              std::function<void(const std::string&)> log);
    /// A slider moved (1 R, 2 G, 3 B).
    void ChangeColor(int rgbPattern);
    /// A decimal field's editing ended (1 R, 2 G, 3 B): throws std::invalid_argument when it is no integer
    /// (the field then shows the slider's value again).
    void ChangeColorEndEdit(int rgbPattern);
    /// The hexadecimal field's editing ended: throws std::invalid_argument when it is not hexadecimal.
    void ChangeColorEndEdit();
    /// The channels the decimal fields show.
    Rgb Values() const;

    static void Fields(eng::Schema<ZadovaColorImage>& s) {
        s("ThisImage", &ZadovaColorImage::ThisImage);
        s("RSlider", &ZadovaColorImage::RSlider);
        s("GSlider", &ZadovaColorImage::GSlider);
        s("BSlider", &ZadovaColorImage::BSlider);
        s("RInputField", &ZadovaColorImage::RInputField);
        s("GInputField", &ZadovaColorImage::GInputField);
        s("BInputField", &ZadovaColorImage::BInputField);
        s("HexInputField", &ZadovaColorImage::HexInputField);
    }

private:
    eng::Slider* slider(int rgbPattern) const;
    eng::InputField* field(int rgbPattern) const;
    void setChannel(int rgbPattern, int value);
    void rewriteHex();
    void guarded(const std::function<void()>& edit);

    std::function<void(const std::string&)> log;
};

}  // namespace DontBuilds
