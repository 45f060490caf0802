// One book of the recipe dialog.
#include "screens/RecipeController.h"

#include <algorithm>

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "screens/RecipeBookRules.h"
#include "screens/RecipeCard.h"
#include "screens/SynthesisController.h"

// Builds one recipe book over several frames and then turns its pages. Create makes a holder and a
// card for each recipe that belongs in this book, sizes the scroll content and connects the
// counter buttons. The scroll listener added by Initialize passes positions to
// RecipeBookRules::Display and poses the holders from the result. A button press first records a
// start page in scrollStartIndex, then the count callback tweens the scroll position, and
// completion clears the index. That index therefore marks a turn under way.
ENG_REGISTER_COMPONENT(RecipeController);

void RecipeController::Fields(eng::Schema<RecipeController>& s) {
    s("synthesisController", &RecipeController::synthesisController);
    s("recipeScroll", &RecipeController::recipeScroll);
    s("recipeParent", &RecipeController::recipeParent);
    s("recipeBackGround", &RecipeController::recipeBackGround);
    s("changeCountButtonController", &RecipeController::changeCountButtonController);
    s("leftButton", &RecipeController::leftButton);
    s("rightButton", &RecipeController::rightButton);
    s("isPortion", &RecipeController::isPortion);
}

// The listener holds a handle instead of a bare pointer, so a scroll event after this component is
// gone does nothing. Each call adds another listener, so one call per book is enough.
void RecipeController::Initialize() {
    eng::Handle<RecipeController> self(this);
    if (eng::ScrollRect* scroll = recipeScroll.Get())
        scroll->onValueChanged.AddListener([self](eng::Vec2 p) {
            if (RecipeController* r = self.Get()) r->onValueChanged_ScrollRecipe(p);
        });
}

int RecipeController::PageCount() const {
    const eng::Transform* parent = recipeParent.Get();
    return parent ? parent->childCount() : 0;
}

// Rounded the same way as the positions used for the page poses, and 0 when there is no scroll.
double RecipeController::position() const {
    const eng::ScrollRect* scroll = recipeScroll.Get();
    return scroll ? RecipeBookRules::Round4(scroll->horizontalNormalizedPosition()) : 0;
}

eng::Routine RecipeController::Create() {
    SynthesisController* screen = synthesisController.Get();
    AppData* app = AppData::Instance();
    eng::Transform* parent = recipeParent.Get();
    // Leaving here or at the template check ends the build before built is set.
    if (!screen || !app || !parent || !screen->Rules()) co_return;
    auto holderTemplate = eng::Resources::Load<eng::Template>(screen->RecipeCardParentTemplate);
    auto pageTemplate = eng::Resources::Load<eng::Template>(screen->RecipeCardTemplate);
    if (!holderTemplate || !pageTemplate) {
        eng::LogError("recipe book: the page templates '", screen->RecipeCardParentTemplate, "' and '",
                      screen->RecipeCardTemplate, "' cannot both be loaded");
        co_return;
    }
    std::vector<const SynthesisEntity*> rows;
    // These pointers refer to rows inside the list and are used across frame waits, so the list
    // must not change while the book is being built.
    for (const auto& [id, row] : app->Db().SynthesisList()) rows.push_back(&row);
    // The stable sort keeps recipes with equal DisplayOrder in list order, which keeps their page
    // numbers predictable.
    std::stable_sort(rows.begin(), rows.end(), [](const SynthesisEntity* a, const SynthesisEntity* b) {
        return a->DisplayOrder < b->DisplayOrder;
    });
    std::vector<eng::Handle<eng::Transform>> holders;
    int k = 0;
    eng::Handle<RecipeController> self(this);
    for (const SynthesisEntity* row : rows) {
        SynthesisRules* rules = screen->Rules();
        const WeaponEntity* result = rules->Weapon(row->TrueCreateId);
        // isPortion selects the book: true takes recipes whose result is a consumable, false takes
        // the rest, including those whose result has no weapon row.
        if (rules->IsOffered(*row) && (result && result->IsExpendables()) == isPortion) {
            // Counts accepted recipes only, so page numbers have no gaps where a recipe was left
            // out.
            ++k;
            eng::GameObject* holder = holderTemplate->Instantiate(parent);
            holder->transform().SetLocalScale({1, 1, 1});
            if (auto* rect = dynamic_cast<eng::RectTransform*>(&holder->transform()))
                rect->anchoredPosition = {0, 0};
            holders.emplace_back(&holder->transform());
            // The card goes into the holder's first child when there is one, because page turning
            // scales that child separately to hide the content while the back is showing.
            eng::Transform* content =
                holder->transform().childCount() > 0 ? holder->transform().GetChild(0) : nullptr;
            eng::GameObject* page = pageTemplate->Instantiate(content ? content : &holder->transform());
            page->transform().SetLocalScale({1, 1, 1});
            page->transform().SetLocalEulerAngles({0, 0, 0});
            if (auto* card = page->GetComponent<RecipeCard>()) {
                // Initialize sets the recipe id that Show needs for its lookup. The dictionary
                // entry lets the screen find the card by recipe id later.
                card->Initialize(row->RecipeId, k);
                card->Show(*screen);
                screen->RecipeCardDict()[row->RecipeId] = eng::Handle<RecipeCard>(card);
            }
        }
        // Pauses when the page count is a multiple of ten, to spread the instantiation over
        // frames. The screen pointer is fetched again because the screen may have gone during the
        // wait.
        if (k % 10 == 0) {
            co_await eng::Wait::NextFrame();
            screen = synthesisController.Get();
            if (!self.Get() || !screen || !screen->Rules()) co_return;
        }
    }
    const int n = static_cast<int>(holders.size());
    // The labels need a second pass because the total is known only once all the pages exist.
    // Numbers below 10 get a leading zero, so the third of 12 pages reads "03 / 12".
    for (int h = 0; h < n; ++h)
        if (eng::Transform* holder = holders[static_cast<size_t>(h)].Get();
            holder && holder->childCount() > 1)
            if (auto* text = holder->GetChild(1)->gameObject().GetComponent<eng::Text>())
                text->text =
                    Format("{0} / {1}", h + 1 < 10 ? "0" + std::to_string(h + 1) : std::to_string(h + 1),
                           n < 10 ? "0" + std::to_string(n) : std::to_string(n));
    eng::ScrollRect* scroll = recipeScroll.Get();
    if (scroll && scroll->content.Get()) {
        // An empty book has no page to measure: its content keeps no width and the book shows its background.
        float width = 0;
        if (n > 0)
            if (auto* first = dynamic_cast<eng::RectTransform*>(holders.front().Get()))
                width = first->rect().width;
        // The content is as wide as all pages side by side, which gives the scroll its range: 5
        // pages of width 400 make 2000. The holders themselves are posed by the scroll listener.
        scroll->content.Get()->sizeDelta.x = width * static_cast<float>(n);
    }
    // Poses the pages for the first position without waiting for a scroll event. Below two pages
    // Display returns nothing, so the empty book is set up by hand next.
    onValueChanged_ScrollRecipe({0, 0});
    if (n == 0) {
        if (eng::Image* bg = recipeBackGround.Get()) bg->SetEnabled(true);
        if (eng::Button* b = leftButton.Get()) b->SetInteractable(false);
        if (eng::Button* b = rightButton.Get()) b->SetInteractable(false);
    }
    if (Util::ChangeCountButtonController* counter = changeCountButtonController.Get()) {
        // The last page index is n - 1, held at 0 so that an empty book does not pass a negative
        // one.
        counter->Init(0, 0, std::max(n - 1, 0));
        counter->ChangeCountAction = [self](int count) {
            if (RecipeController* r = self.Get()) r->OnClick_RecipeScrollButton(count);
        };
        counter->PointerDownAction = [self](Util::ChangeCountButtonController::ChangeCountState state) {
            if (RecipeController* r = self.Get()) r->OnClick_RecipeScrollButton(state);
        };
    }
    // built is set last, one frame after the pages and the counter callbacks are in place.
    co_await eng::Wait::NextFrame();
    built = true;
}

void RecipeController::onValueChanged_ScrollRecipe(eng::Vec2 p) {
    const int n = PageCount();
    const auto view = RecipeBookRules::Display(n, p.x);
    if (!view) return;
    // No null check is needed: a view exists only for n of at least 2, and PageCount returns 0
    // without a parent. The view also has exactly n pages, so both indices below stay in range.
    eng::Transform* parent = recipeParent.Get();
    for (int i = 0; i < n; ++i) {
        eng::Transform* holder = parent->GetChild(i);
        const RecipeBookRules::PageView& page = view->pages[static_cast<size_t>(i)];
        holder->SetLocalEulerAngles({5, page.rotationY, 0});
        holder->SetLocalScale({page.holderScale, page.holderScale, 1});
        // Only the content is scaled to 0 during the first half of a turn; the holder keeps its
        // size, so the page's back stays visible.
        if (holder->childCount() > 0)
            holder->GetChild(0)->SetLocalScale({page.contentScale, page.contentScale, 1});
    }
    if (eng::Image* bg = recipeBackGround.Get()) bg->SetEnabled(view->background);
    // Positions that arrive during a button turn leave the buttons as they are.
    if (!scrollStartIndex) {
        if (eng::Button* b = leftButton.Get()) b->SetInteractable(view->left);
        if (eng::Button* b = rightButton.Get()) b->SetInteractable(view->right);
    }
}

void RecipeController::OnClick_RecipeScrollButton(Util::ChangeCountButtonController::ChangeCountState state) {
    using State = Util::ChangeCountButtonController::ChangeCountState;
    const int n = PageCount();
    // A press during a turn keeps the recorded start page, and a book with fewer than two pages
    // has nothing to turn.
    if (scrollStartIndex || n < 2 || state == State::None) return;
    // Between pages the start is rounded against the direction of travel, so one step finishes the
    // turn already begun. With 5 pages at 0.3, c is 1.2: the right button starts from 1 and steps
    // to 2, the left one starts from 2 and steps to 1.
    const int d = RecipeBookRules::StartPage(position(), n, state == State::Increment);
    scrollStartIndex = d;
    if (Util::ChangeCountButtonController* counter = changeCountButtonController.Get()) counter->Count = d;
}

void RecipeController::OnClick_RecipeScrollButton(int count) {
    const int n = PageCount();
    // Stops the running turn first, or two tweens would drive the same scroll position.
    eng::Tween::Stop(&gameObject(), eng::TweenType::Value);
    // A repeat step after the previous turn completed (a long hold) turns on to the page asked for.
    if (scrollStartIndex && count == *scrollStartIndex) return;
    if (!scrollStartIndex) scrollStartIndex = count;
    eng::Handle<RecipeController> self(this);
    eng::TweenArgs args;
    // Starts from the current position, so an interrupted turn carries on without a jump. The
    // target for page 2 of a five-page book is 2 / 4 = 0.5.
    args.from = static_cast<float>(position());
    args.to = static_cast<float>(RecipeBookRules::PagePosition(count, n));
    args.time = 0.5f;
    args.easetype = eng::EaseType::EaseOutExpo;
    args.onUpdateAction = [self](float x) {
        if (RecipeController* r = self.Get()) r->scrollRecipe(x);
    };
    args.onCompleteAction = [self] {
        if (RecipeController* r = self.Get()) r->scrollComplete();
    };
    eng::Tween::ValueTo(&gameObject(), args);
}

void RecipeController::scrollRecipe(float x) {
    if (eng::ScrollRect* scroll = recipeScroll.Get()) {
        // Movement left over from a drag is stopped first, or it would pull the content away from
        // the tweened position.
        scroll->StopMovement();
        scroll->SetHorizontalNormalizedPosition(x);
    }
}

// Clearing the index lets the next press choose a new start page and lets scroll events update the
// buttons again.
void RecipeController::scrollComplete() { scrollStartIndex.reset(); }
