// The member names of the game's enumerations that templates and scenes write (a button's "Se":
// "ButtonPress", a scene id, a music track).
#include "core/ConstValue.h"
#include "engine/resources/FieldCodec.h"

namespace {
template <class E>
bool registerNames(int count) {
    for (int i = 0; i < count; ++i) {
        auto name = ConstValue::Name(static_cast<E>(i));
        if (!name.empty()) eng::EnumNames<E>::Map()[std::string(name)] = static_cast<E>(i);
    }
    return true;
}

const bool seNames = registerNames<ConstValue::SeIndex>(ConstValue::SE_INDEX_COUNT);
const bool bgmNames = registerNames<ConstValue::BgmIndex>(ConstValue::BGM_INDEX_COUNT);
const bool sceneNames = registerNames<ConstValue::SceneId>(16);
}  // namespace
