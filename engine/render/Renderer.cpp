/*
 * Keeps the list of existing renderers, in order of construction: the constructor adds each one
 * and the destructor takes it out.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<Renderer*>& registry() {
    static std::vector<Renderer*> v;
    return v;
}
}  // namespace

Renderer::Renderer() { registry().push_back(this); }
Renderer::~Renderer() { std::erase(registry(), this); }
const std::vector<Renderer*>& Renderer::All() { return registry(); }

}  // namespace eng
