// Drawing costs. A headless software frame of 750 x 1334 with 400 sprites, 50 texts and 2 particle
// systems, measured side by side with SDL's software renderer drawing the same textures at the
// same places directly (the calls our frame made, replayed straight through SDL): the "ratio"
// counter is ours / direct and should stay at or below 1.2.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"

using namespace eng;

namespace {
// Paints a texture with an opaque white border two pixels wide and the given colour inside, then
// wraps it in a sprite. Inside, pixels whose x + y divides by 7 get alpha 0.5, such as (3, 4), so
// every texture has both opaque and translucent pixels to blend.
std::shared_ptr<Sprite> makeSprite(int w, int h, Color c) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            t->SetPixel(x, y, edge ? Color{1, 1, 1, 1} : Color{c.r, c.g, c.b, (x + y) % 7 ? 1.0f : 0.5f});
        }
    return Sprite::Create(t);
}

// The benchmark's scene: a camera, an overlay canvas of 400 images and 50 texts, two particle systems.
void buildScene() {
    // The fixed seed gives the same layout on every run. Sprites and texts draw from the one
    // generator in turn, so adding a draw earlier moves everything placed after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(30, 720), uy(30, 1300);
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({375, 667, -10});
    cam->AddComponent<Camera>();
    auto* canvasGo = GameObject::Create("Canvas", nullptr, true);
    canvasGo->AddComponent<Canvas>();
    std::vector<std::shared_ptr<Sprite>> sprites = {
        makeSprite(64, 64, {1, 0, 0}), makeSprite(48, 48, {0, 1, 0}), makeSprite(96, 64, {0, 0, 1}),
        makeSprite(32, 32, {1, 1, 0})};
    for (int i = 0; i < 400; ++i) {
        auto* go = GameObject::Create("Sprite" + std::to_string(i), &canvasGo->transform(), true);
        auto* rt = go->rectTransform();
        // With both anchors on one corner, anchoredPosition is an offset from that corner and the
        // size does not stretch with the canvas.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = {ux(rng), uy(rng)};
        auto* img = go->AddComponent<Image>();
        img->sprite = sprites[i % sprites.size()];
        // Must come after the sprite is assigned, since the size is taken from it.
        img->SetNativeSize();
        // Every third image, 134 of the 400, is tinted to alpha 0.7.
        img->color = {1, 1, 1, i % 3 ? 1.0f : 0.7f};
    }
    const char* words[] = {"スコア", "残り時間", "ゾンビを倒せ！", "HP 100/100", "レベル 12", "コンボ x3"};
    for (int i = 0; i < 50; ++i) {
        auto* go = GameObject::Create("Text" + std::to_string(i), &canvasGo->transform(), true);
        auto* rt = go->rectTransform();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = {ux(rng), uy(rng)};
        rt->sizeDelta = {260, 50};
        auto* t = go->AddComponent<Text>();
        t->text = std::string(words[i % 6]) + " " + std::to_string(i);
        t->fontSize = 24 + (i % 3) * 4;
        t->alignment = TextAnchor::MiddleCenter;
    }
    for (int k = 0; k < 2; ++k) {
        auto* go = GameObject::Create("Particles" + std::to_string(k));
        go->transform().SetPosition({250.0f + 250 * k, 500, 0});
        auto* ps = go->AddComponent<ParticleSystem>();
        // 100 particles a second living one second each settle at about 100 alive per system.
        ps->rateOverTime = 100;
        ps->startLifetime = 1;
        ps->startSpeed = MinMax(50, 200);
        ps->startSize = MinMax(8, 24);
        ps->arc = 90;
    }
}

// Replays recorded copy calls through a plain SDL software renderer of the same frame size. The
// order of use is fixed: fill calls, run Upload() once, then Draw() as often as wanted. The
// surface is declared before the renderer because the renderer is created on it.
struct DirectSdl {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::map<const Texture*, SDL_Texture*> textures;
    std::vector<SdlRenderBackend::CopyCall> calls;
    ~DirectSdl() {
        // Destroying the renderer also frees the textures made with it, so the map needs no loop
        // of its own. The surface goes last because the renderer draws into it.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Makes one SDL texture for each distinct engine texture in calls. The map is keyed by
    // address, so the engine textures must stay alive while this object is used.
    void Upload() {
        for (auto& c : calls) {
            if (textures.count(c.texture)) continue;
            SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                               c.texture->width(), c.texture->height());
            // The last argument is the length of a row in bytes at 4 bytes a pixel: 256 for a
            // texture 64 wide.
            SDL_UpdateTexture(t, nullptr, c.texture->pixels(), c.texture->width() * 4);
            textures[c.texture] = t;
        }
    }
    void Draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Rounds a 0..1 channel to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.
        auto b = [](float v) { return static_cast<Uint8>(v * 255 + 0.5f); };
        for (auto& c : calls) {
            SDL_Texture* t = textures[c.texture];
            // Tint, alpha and blend mode are kept on the SDL texture, not passed with the copy.
            // Many calls share a texture, so all three are set again before each one.
            SDL_SetTextureColorMod(t, b(c.tint.r), b(c.tint.g), b(c.tint.b));
            SDL_SetTextureAlphaMod(t, b(c.tint.a));
            SDL_SetTextureBlendMode(t,
                                    c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SDL_Rect s{static_cast<int>(c.src.x + 0.5f), static_cast<int>(c.src.y + 0.5f),
                       static_cast<int>(c.src.width + 0.5f), static_cast<int>(c.src.height + 0.5f)};
            SDL_FRect d{c.dst.x, c.dst.y, c.dst.width, c.dst.height};
            SDL_RenderCopyF(renderer, t, &s, &d);
        }
        // SDL may queue render commands; the flush makes the drawing happen inside the timed span.
        SDL_RenderFlush(renderer);
    }
};

EngineOptions drawingOptions(const std::filesystem::path& shot) {
    EngineOptions o;
    o.screenshotFile = shot.string();
    return o;
}

// Warms the scene up, records the copies of one frame, then times an engine step and a replay of
// that recording in each iteration. The engine's side is a whole Step(), scene updates included,
// while the direct side is drawing alone.
void BM_RenderFrameVsDirectSdl(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    auto shot = std::filesystem::temp_directory_path() / "zombie-render-bench.png";
    {
        HeadlessHarness h(ZOMBIE_TEST_ASSETS, drawingOptions(shot));
        buildScene();
        h.Frames(30);  // particles in full flow, texts rendered once
        auto* backend = dynamic_cast<SdlRenderBackend*>(RenderSystem::Current()->backend());
        if (!backend) {
            state.SkipWithError("no software backend");
            return;
        }
        DirectSdl direct;
        backend->onCopy = [&](const SdlRenderBackend::CopyCall& c) { direct.calls.push_back(c); };
        h.Frames(1);
        // Unhooked before the loop, so that recording neither adds to the engine's time nor
        // lengthens the list being replayed. The particles move on afterwards, but the replay
        // stays at this one frame.
        backend->onCopy = nullptr;
        direct.Upload();
        using clk = std::chrono::steady_clock;
        double ours = 0, theirs = 0;
        for (auto _ : state) {
            auto t0 = clk::now();
            h.engine().Step();
            auto t1 = clk::now();
            direct.Draw();
            auto t2 = clk::now();
            double a = std::chrono::duration<double>(t1 - t0).count(),
                   b = std::chrono::duration<double>(t2 - t1).count();
            ours += a;
            theirs += b;
            // Only the engine's share is reported as the benchmark's time; the replay shows up in
            // the counters alone.
            state.SetIterationTime(a);
        }
        double n = static_cast<double>(state.iterations());
        // Seconds summed over all iterations become milliseconds a frame: 0.6 s over 100
        // iterations is 6 ms.
        state.counters["ours_ms"] = ours / n * 1000;
        state.counters["direct_ms"] = theirs / n * 1000;
        state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
        state.counters["draw_calls"] = static_cast<double>(direct.calls.size());
    }
    std::filesystem::remove(shot);
}
BENCHMARK(BM_RenderFrameVsDirectSdl)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same scene headless without --screenshot: nothing is drawn, the frame is the game's alone.
void BM_HeadlessFrameWithoutDrawing(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    buildScene();
    // The same warm-up as in the drawing benchmark, so the two frame times can be compared.
    h.Frames(30);
    for (auto _ : state) h.engine().Step();
}
BENCHMARK(BM_HeadlessFrameWithoutDrawing)->Unit(benchmark::kMillisecond);

// Numbering of the drawing order (what the UI raycaster asks for) headless without drawing:
// 1,000 UI objects over three overlay canvases (one with a nested canvas of its own order) and
// 400 stage sprites. "still": nothing changed since the last frame; "churn": one object is made
// and one destroyed every frame, so the hierarchy changed. Only the first drawOrder() of each
// frame is timed.
void buildUi() {
    auto sprite = makeSprite(32, 32, {1, 1, 1});
    for (int i = 0; i < 400; ++i) {
        auto* go = GameObject::Create("Stage" + std::to_string(i));
        // Rows of 20, 30 units apart: sprite 45 is in column 5 of row 2, at (150, 60).
        go->transform().SetPosition({static_cast<float>(i % 20) * 30, static_cast<float>(i / 20) * 30, 0});
        go->AddComponent<SpriteRenderer>()->sprite = sprite;
    }
    for (int k = 0; k < 3; ++k) {
        auto* canvasGo = GameObject::Create("Canvas" + std::to_string(k), nullptr, true);
        // The orders are 20, 10 and 0, the reverse of creation, so hierarchy order alone does not
        // give the drawing order.
        canvasGo->AddComponent<Canvas>()->sortingOrder = 10 * (2 - k);
        Transform* panel = &canvasGo->transform();
        for (int i = 0; i < 333; ++i) {
            // Index 0 is already a panel, so items never hang directly on the canvas. Each canvas
            // gets 17 panels and 316 items.
            if (i % 20 == 0) {  // panels of 20 with a frame image, the middle one a canvas of its own
                auto* p = GameObject::Create("Panel" + std::to_string(i), &canvasGo->transform(), true);
                p->AddComponent<Image>();
                if (k == 1 && i == 160) p->AddComponent<Canvas>()->overrideSorting = true;
                panel = &p->transform();
                continue;
            }
            auto* go = GameObject::Create("Item" + std::to_string(i), panel, true);
            if (i % 3 == 0)
                go->AddComponent<Text>()->text = std::string("x");
            else
                go->AddComponent<Image>()->sprite = sprite;
        }
    }
}

void BM_DrawOrderNumbering(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    bool churn = state.range(0) != 0;
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    buildUi();
    h.Frames(2);
    // The probe sits under the last panel of its canvas. 321 divides by 3, so it is a Text, found
    // here through its base class.
    auto* probe = GameObject::Find("Canvas2/Panel320/Item321")->GetComponent<Graphic>();
    GameObject* last = nullptr;
    using clk = std::chrono::steady_clock;
    for (auto _ : state) {
        if (churn) {
            // Last iteration's object goes as a new one comes, so the scene does not grow. Both
            // happen before the clock starts.
            if (last) GameObject::Destroy(last);
            last = GameObject::Create("Churn", &probe->transform().parent()->transform(), true);
            last->AddComponent<Image>();
        }
        auto t0 = clk::now();
        benchmark::DoNotOptimize(probe->drawOrder());
        state.SetIterationTime(std::chrono::duration<double>(clk::now() - t0).count());
        // Untimed, but needed: it moves on to the next frame, so the next drawOrder() is again the
        // first of its frame.
        h.engine().Step();
    }
}
BENCHMARK(BM_DrawOrderNumbering)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"churn"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
}  // namespace
