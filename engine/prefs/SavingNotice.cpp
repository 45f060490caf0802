/*
 * Puts a band of text at the top of the screen when the store reports why values are not being
 * kept. EndOfFrame polls Prefs, so nothing has to call the notice itself; makeNotice builds the
 * object tree, and notice_ holds its root until the time in until_ has passed. problem_ keeps the
 * last reason announced, so one that persists over many frames is shown once.
 */
#include "engine/prefs/SavingNotice.h"

#include "engine/app/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {
const bool g_registered =
    EngineSystems::Register("saving notice", 95, [](Engine& e) { return std::make_unique<SavingNotice>(e); });
constexpr int kSortingOrder = 32100;  // over the platform's placeholder screens too

GameObject* makeNotice(const std::string& line) {
    auto* root = GameObject::Create("SavingNotice", nullptr, true);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    GameObject::DontDestroyOnLoad(root);

    auto* band = GameObject::Create("Band", &root->transform(), true);
    auto* rt = band->rectTransform();
    // Anchored to both top corners with the pivot on the top edge, the band spans the canvas and
    // hangs 160 units down.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 160};
    rt->anchoredPosition = {0, 0};
    auto* image = band->AddComponent<Image>();
    image->color = Color{0.1f, 0.1f, 0.1f, 0.85f};
    image->raycastTarget = false;

    auto* label = GameObject::Create("Text", &band->transform(), true);
    auto* lt = label->rectTransform();
    lt->anchorMin = {0, 0};
    lt->anchorMax = {1, 1};
    lt->sizeDelta = {-40, -20};
    auto* text = label->AddComponent<Text>();
    text->text = line;
    text->fontSize = 26;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color{1, 0.85f, 0.4f, 1};
    text->raycastTarget = false;
    return root;
}
}  // namespace

void SavingNotice::EndOfFrame() {
    // Unscaled time keeps the countdown running while game time is slowed or paused.
    if (GameObject* shownNow = notice_.Get(); shownNow && Time::unscaledTime() >= until_) {
        GameObject::Destroy(shownNow);
        notice_.Reset(nullptr);
    }
    const Prefs& prefs = Prefs::Instance();
    const std::string& problem = prefs.SavingProblem();
    // An empty reason leaves problem_ alone, so the same sentence returning after a good save is
    // not shown again.
    if (problem.empty() || problem == problem_) return;
    problem_ = problem;
    if (notice_.Get()) GameObject::Destroy(notice_.Get());
    // The added line tells the player that play can go on, and either that saving resumes once
    // possible or that this run is not saved.
    shown_ = problem + (prefs.SavesWhenPossible()
                            ? "\nプレイは続けられます。保存できるようになりしだい保存します。"
                            : "\nプレイは続けられますが、この回は保存されません。");
    until_ = Time::unscaledTime() + kShowSeconds;
    notice_.Reset(makeNotice(shown_));
}

}  // namespace eng
