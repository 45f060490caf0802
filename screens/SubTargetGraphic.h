#pragma once
// An extra graphic tinted with a widget's state (a label or icon that should darken with its button).
// Set up on the scene object: {"TargetGraphic": "path#Type", "colors": {ColorBlock}}.
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Selectable.h"

struct SubTargetGraphic {
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

    /// The graphic to tint; unset: nothing happens.
    eng::Handle<eng::Graphic> TargetGraphic;
    eng::ColorBlock colors = eng::ColorBlock::defaultColorBlock();

    SubTargetGraphic() = default;
    SubTargetGraphic(eng::Graphic* targetGraphic, const eng::ColorBlock& block)
        : TargetGraphic(targetGraphic), colors(block) {}

    /// Cross-fades the graphic's colour to targetColor over 0 s (instant) or the block's fade duration,
    /// in real time, alpha included.
    void StartColorTween(eng::Color targetColor, bool instant);
    /// The block's colour of that state, unchanged (no multiplier); other values do nothing.
    void StartColorTween(SelectionState state, bool instant);
    /// The toolkit's state as the sub-graphics show it: Selected takes the highlighted colour.
    static SelectionState FromWidgetState(eng::Selectable::SelectionState state);

    /// Declares a field holding a list of sub-graphics on a widget.
    template <class T>
    static void Field(eng::Schema<T>& s, const char* name, std::vector<SubTargetGraphic> T::*member);
};

namespace detail {
struct SubTargetGraphicEntry {
    std::string target;
    eng::ColorBlock colors;
};
std::vector<SubTargetGraphicEntry> ParseSubTargetGraphics(const nlohmann::json& j,
                                                          const eng::FieldContext& ctx);
std::vector<SubTargetGraphic> ResolveSubTargetGraphics(const std::vector<SubTargetGraphicEntry>& entries,
                                                       eng::RefResolver& r, const eng::FieldContext& ctx);
}  // namespace detail

template <class T>
void SubTargetGraphic::Field(eng::Schema<T>& s, const char* name, std::vector<SubTargetGraphic> T::*member) {
    s.fields[name] = [member](const nlohmann::json& j, const eng::FieldContext& ctx) -> eng::Applier {
        auto entries = detail::ParseSubTargetGraphics(j, ctx);
        return [member, entries, ctx](eng::Component& c, eng::RefResolver& r) {
            static_cast<T&>(c).*member = detail::ResolveSubTargetGraphics(entries, r, ctx);
        };
    };
}
