/*
 * Gives each backend a number and keeps the numbers of those that still exist, so a stored id can
 * be tested without touching a destroyed backend.
 */
#include "engine/render/RenderBackend.h"

#include <unordered_set>

#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {
std::unordered_set<uint64_t>& alive() {
    static std::unordered_set<uint64_t> s;
    return s;
}
uint64_t g_nextId = 0;
}  // namespace

// Ids start at 1 and are not reused, so an old id cannot match a newer backend.
RenderBackend::RenderBackend() : id_(++g_nextId) { alive().insert(id_); }
RenderBackend::~RenderBackend() { alive().erase(id_); }
bool RenderBackend::IsAlive(uint64_t id) { return alive().count(id) != 0; }

int NullRenderBackend::width() const { return Screen::kWidth; }
int NullRenderBackend::height() const { return Screen::kHeight; }
std::shared_ptr<Texture> NullRenderBackend::ReadPixels(const PixelRect& r) {
    return std::make_shared<Texture>(r.w, r.h);
}

}  // namespace eng
