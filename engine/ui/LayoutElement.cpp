#include "engine/ui/LayoutElement.h"

namespace eng {
ENG_REGISTER_COMPONENT(LayoutElement);
}  // namespace eng
