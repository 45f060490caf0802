/*
 * Tints an additional graphic to match a widget's state and reads lists of such graphics from
 * scene data. Loading has two steps: ParseSubTargetGraphics checks the JSON and keeps each target
 * as a path, then ResolveSubTargetGraphics turns the paths into graphics once a resolver is at
 * hand. At run time a widget state is mapped by FromWidgetState, and the state overload of
 * StartColorTween picks the colour for the other one to fade to.
 */
#include "screens/SubTargetGraphic.h"

void SubTargetGraphic::StartColorTween(eng::Color targetColor, bool instant) {
    if (eng::Graphic* g = TargetGraphic.Get())
        g->CrossFadeColor(targetColor, instant ? 0.0f : colors.fadeDuration, true, true);
}

void SubTargetGraphic::StartColorTween(SelectionState state, bool instant) {
    switch (state) {
        case SelectionState::Normal:
            StartColorTween(colors.normalColor, instant);
            break;
        case SelectionState::Highlighted:
            StartColorTween(colors.highlightedColor, instant);
            break;
        case SelectionState::Pressed:
            StartColorTween(colors.pressedColor, instant);
            break;
        case SelectionState::Disabled:
            StartColorTween(colors.disabledColor, instant);
            break;
        default:
            break;
    }
}

SubTargetGraphic::SelectionState SubTargetGraphic::FromWidgetState(eng::Selectable::SelectionState state) {
    switch (state) {
        case eng::Selectable::SelectionState::Highlighted:
        case eng::Selectable::SelectionState::Selected:
            return SelectionState::Highlighted;
        case eng::Selectable::SelectionState::Pressed:
            return SelectionState::Pressed;
        case eng::Selectable::SelectionState::Disabled:
            return SelectionState::Disabled;
        // Covers the normal state and any value not listed, so an unexpected state shows the
        // normal colour.
        default:
            return SelectionState::Normal;
    }
}

namespace detail {

std::vector<SubTargetGraphicEntry> ParseSubTargetGraphics(const nlohmann::json& j,
                                                          const eng::FieldContext& ctx) {
    if (!j.is_array())
        ctx.Fail("expected a list of {\"TargetGraphic\", \"colors\"}, got " + eng::JsonExcerpt(j));
    std::vector<SubTargetGraphicEntry> out;
    for (const auto& item : j) {
        if (!item.is_object())
            ctx.Fail("expected {\"TargetGraphic\", \"colors\"}, got " + eng::JsonExcerpt(item));
        SubTargetGraphicEntry entry;
        // A missing or null target leaves the path empty, which is allowed and later gives an
        // entry without a graphic; missing colours likewise keep the entry's default block.
        if (item.contains("TargetGraphic") && !item["TargetGraphic"].is_null())
            entry.target = eng::FieldCodec<std::string>::Parse(item["TargetGraphic"], ctx);
        if (item.contains("colors"))
            entry.colors = eng::FieldCodec<eng::ColorBlock>::Parse(item["colors"], ctx);
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<SubTargetGraphic> ResolveSubTargetGraphics(const std::vector<SubTargetGraphicEntry>& entries,
                                                       eng::RefResolver& r, const eng::FieldContext& ctx) {
    std::vector<SubTargetGraphic> out;
    for (const auto& entry : entries) {
        // An empty path never reaches the resolver. The entry is still added, so three entries
        // always give three results in the same order.
        eng::Graphic* g = entry.target.empty()
                              ? nullptr
                              : eng::ResolveAs<eng::Graphic>(r.Resolve(entry.target, ctx), entry.target, ctx);
        out.emplace_back(g, entry.colors);
    }
    return out;
}

}  // namespace detail
