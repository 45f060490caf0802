#include "engine/render/ParticleSystemRenderer.h"

#include <cmath>

#include "engine/render/Painter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace eng {

ENG_REGISTER_COMPONENT(ParticleSystemRenderer);

const std::shared_ptr<Texture>& ParticleSystemRenderer::DefaultTexture() {
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int kSize = 32;
        auto t = std::make_shared<Texture>(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                float a = mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
                t->SetPixel(x, y, {1, 1, 1, std::min(1.0f, a * 2)});
            }
        t->name = "particle dot";
        return t;
    }();
    return dot;
}

void ParticleSystemRenderer::Paint(PaintContext& ctx) {
    auto* ps = GetComponent<ParticleSystem>();
    if (!ps || ps->particles().empty()) return;
    const Texture* tex = sprite ? sprite->texture().get() : DefaultTexture().get();
    if (!tex || tex->failed()) return;
    Rect uv = sprite ? paint::UvOf(*tex, sprite->rect()) : Rect{0, 0, 1, 1};
    bool local = ps->simulationSpace == ParticleSystem::SimulationSpace::Local;
    Matrix2D m = transform().localToWorldMatrix();
    float scale = std::fabs(transform().lossyScale().x);
    BlendMode blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    for (auto& p : ps->particles()) {
        float t = p.age / p.lifetime;
        float size = p.size * scale *
                     (ps->sizeOverLifetimeEnabled ? mathf::LerpUnclamped(1, ps->sizeOverLifetimeEnd, t) : 1);
        if (size <= 0) continue;
        Vec2 pos = local ? m.MultiplyPoint(p.position) : p.position;
        Color c = p.color * ps->ColorAt(t);
        Matrix2D w = Matrix2D::TRS(pos, p.rotation, {size, size});
        paint::Quad(ctx, tex, uv, {-0.5f, -0.5f, 1, 1}, w, c, blend);
    }
}

}  // namespace eng
