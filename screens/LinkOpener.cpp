/*
 * Hands an address to the device's browser and, when the address is empty or the device reports
 * failure, builds a notice from engine objects created in code. A single handle holds the latest
 * notice: Open replaces it on a new failure, and Notice reads it.
 */
#include "screens/LinkOpener.h"

#include "engine/device/Device.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace LinkOpener {
namespace {
constexpr float kShownSeconds = 3.0f;
eng::Handle<eng::GameObject> g_notice;

void showNotice(const std::string& url) {
    // The former notice goes first, so repeated failed taps don't stack panels on the same spot.
    if (auto* old = g_notice.Get()) eng::GameObject::Destroy(old);
    auto* root = eng::GameObject::Create("LinkNotice", nullptr, true);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 30000;
    auto* scaler = root->AddComponent<eng::CanvasScaler>();
    scaler->matchWidthOrHeight = 1;

    auto* panel = eng::GameObject::Create("Panel", &root->transform(), true);
    auto* prt = panel->rectTransform();
    prt->anchorMin = prt->anchorMax = prt->pivot = {0.5f, 0.5f};
    prt->sizeDelta = {660, 190};
    prt->anchoredPosition = {0, -420};
    auto* back = panel->AddComponent<eng::Image>();
    back->color = {0.1f, 0.08f, 0.06f, 0.9f};
    // Neither the panel nor its lines are raycast targets, so the notice doesn't catch taps meant
    // for the screen below.
    back->raycastTarget = false;

    auto line = [&](const char* name, const std::string& words, int size, float y, float height,
                    eng::Color c) {
        auto* go = eng::GameObject::Create(name, &panel->transform(), true);
        auto* rt = go->rectTransform();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {620, height};
        rt->anchoredPosition = {0, y};
        auto* t = go->AddComponent<eng::Text>();
        t->text = words;
        t->fontSize = size;
        t->alignment = eng::TextAnchor::MiddleCenter;
        t->color = c;
        t->raycastTarget = false;
    };
    line("Message", "ページを開けませんでした", 34, 44, 50, {1, 1, 1, 1});
    line("Hint", "ブラウザで次のアドレスを開いてください", 24, 0, 36, {0.85f, 0.85f, 0.8f, 1});
    line("Address", url.empty() ? "（アドレスが設定されていません）" : url, 22, -46, 60,
         {1, 0.88f, 0.55f, 1});
    g_notice.Reset(root);
    // The delayed destruction ends the notice without any update code, which is why others reach
    // it through the handle and not a kept pointer.
    eng::GameObject::Destroy(root, kShownSeconds);
}
}  // namespace

bool Open(const std::string& url) {
    // The empty check comes first, so an empty address is never passed to the device.
    if (!url.empty() && eng::Device::OpenURL(url)) return true;
    showNotice(url);
    return false;
}

eng::GameObject* Notice() { return g_notice.Get(); }

}  // namespace LinkOpener
