/*
 * Runs the ending as a chain of callbacks. Start prepares the slideshow, credits and parade;
 * completeInit starts them together once the slideshow and any parade are ready. Their shared end
 * callback leads to completeEndRollAnime, which opens the closing scene when slideshow and credits
 * are both done. There the walk's tween updates poll a timer that makes the hearts and then brings
 * on the closing group, whose last fade enables the end button. The flags started, closingStarted
 * and leaving let each of these transitions happen once.
 */
#include "screens/EndRollController.h"

#include "core/AppData.h"
#include "core/MySceneController.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "screens/CreditController.h"
#include "screens/DisplayImageController.h"
#include "screens/EndRollParade.h"
#include "screens/StoryListController.h"
#include "services/AdManager.h"

ENG_REGISTER_COMPONENT(EndRollController);

using SceneId = ConstValue::SceneId;

EndRollController::EndRollController() = default;
EndRollController::~EndRollController() = default;

void EndRollController::Fields(eng::Schema<EndRollController>& s) {
    s("block", &EndRollController::block);
    s("displayImageController", &EndRollController::displayImageController);
    s("creditController", &EndRollController::creditController);
    s("scrollEnemyController", &EndRollController::scrollEnemyController);
    s("players", &EndRollController::players);
    s("andYouText", &EndRollController::andYouText);
    s("andYouImage", &EndRollController::andYouImage);
    s("endButton", &EndRollController::endButton);
    s("skipButton", &EndRollController::skipButton);
    s("heartTemplate", &EndRollController::heartTemplate);
    s("heartParent", &EndRollController::heartParent);
    s("endDelay", &EndRollController::endDelay);
    s.Method("OnClick_EndButton", &EndRollController::OnClick_EndButton);
    s.Method("OnClick_NextCirclingButton", &EndRollController::OnClick_NextCirclingButton);
    s.Method("OnClick_SkipButton", &EndRollController::OnClick_SkipButton);
    s.Method("completePlayerAnime", &EndRollController::completePlayerAnime);
}

void EndRollController::Start() {
    AdManager::HideBanner(AdManager::BannerPosition::Bottom);
    AppData* app = AppData::Instance();
    const bool fromList = MySceneController::BeforeScene == SceneId::StoryList;
    if (app) {
        // The ending has been reached: the story list offers it from now on.
        app->SaveData().CheckOpenStory(StoryListController::EndRollStoryId);
        eng::Prefs::Instance().Save();
    }
    // Skipping is offered from circling rank 2 on, or on a replay from the story list; a first run
    // at rank 1 has to be watched.
    if (eng::GameObject* skip = skipButton.Get())
        skip->SetActive((app && app->SaveData().CirclingRank() > 1) || fromList);
    setEndButton(false);
    // The text's parent is the whole closing group. It stays hidden until createHeart activates it
    // after the last heart.
    if (eng::Text* text = andYouText.Get())
        if (eng::GameObject* group = text->gameObject().parent()) group->SetActive(false);
    eng::Handle<EndRollController> self(this);
    // Shared by slideshow and parade, which may become ready in either order; completeInit checks
    // the state of both on each call.
    auto ready = [self] {
        if (EndRollController* c = self.Get()) c->completeInit();
    };
    if (DisplayImageController* slides = displayImageController.Get()) slides->Init(ready);
    // The credits have no ready callback. They need none, because completeInit waits for the
    // slideshow's IsInit, which is set a frame later at the earliest, when this call has long
    // returned.
    if (CreditController* credits = creditController.Get()) credits->Init();
    if (EndRollParade* parade = scrollEnemyController.Get())
        parade->Init(ready);
    else
        eng::LogWarning("ending: the scene has no parade; the ending runs without it");
}

void EndRollController::completeInit() {
    DisplayImageController* slides = displayImageController.Get();
    EndRollParade* parade = scrollEnemyController.Get();
    // The first ready call usually finds the other part unfinished and returns. A missing parade
    // does not hold the start back, but the slideshow is required.
    if (started || !slides || !slides->IsInit || (parade && !parade->IsInit())) return;
    // The IsInit flags stay true, so without this a further ready call would start everything
    // again.
    started = true;
    if (eng::Image* cover = block.Get()) cover->gameObject().SetActive(false);
    eng::Handle<EndRollController> self(this);
    auto done = [self] {
        if (EndRollController* c = self.Get()) c->completeEndRollAnime();
    };
    slides->StartEndRoll(done);
    if (CreditController* credits = creditController.Get()) credits->StartEndRoll(done);
    if (parade) parade->StartEndRoll(done);
}

// Runs each time one of the parts reports its end, and decides from their flags rather than from
// who called. If the credits finish before the slideshow, both calls find them done, so
// CompleteAtherAnime must tolerate being called twice.
void EndRollController::completeEndRollAnime() {
    CreditController* credits = creditController.Get();
    DisplayImageController* slides = displayImageController.Get();
    const bool creditsDone = !credits || credits->IsComplete();
    if (creditsDone)
        if (EndRollParade* parade = scrollEnemyController.Get()) parade->CompleteAtherAnime();
    // If the slideshow ends first, its call stops here because the credits are still running; the
    // credits' own call then gets through. A missing slideshow or missing credits count as done.
    if (closingStarted || !creditsDone || (slides && !slides->IsComplete)) return;
    // Each of the two callers tells this once; the closing scene starts at the later of them, once.
    closingStarted = true;
    // The closing group takes the slideshow's place.
    if (slides)
        if (eng::GameObject* frame = slides->gameObject().parent()) frame->SetActive(false);
    eng::Handle<EndRollController> self(this);
    if (eng::GameObject* walkers = players.Get()) {
        eng::TweenArgs walk;
        walk.x = 0;
        walk.islocal = true;
        walk.time = 10;
        walk.delay = endDelay;
        walk.easetype = eng::EaseType::Linear;
        // This update is what drives createHeart, so the hearts and the closing group depend on
        // the walk still running. Five timer periods of 1500 ms make 7.5 s, which fits into its 10
        // s; a shorter walk could end before the group is shown.
        walk.onUpdateAction = [self](float) {
            if (EndRollController* c = self.Get()) c->createHeart();
        };
        eng::Tween::MoveTo(walkers, walk);
    }
    // The timer's start is moved on by the walk's own delay, converted to ms: 2 s gives 2000.
    // Change both together through endDelay.
    createHeartTimer.emplace(Timer::Now() + static_cast<Timer::TimePoint>(endDelay * 1000), 1500.0f);
}

eng::GameObject* EndRollController::closingGroup() const {
    eng::Text* text = andYouText.Get();
    return text ? text->gameObject().parent() : nullptr;
}

void EndRollController::createHeart() {
    // Most updates fall between two ticks and leave here, as do those after the timer has been
    // reset.
    if (!createHeartTimer || !createHeartTimer->CheckElapd()) return;
    const int64_t tick = createHeartTimer->Count();
    if (tick <= 4) {
        auto tmpl = eng::Resources::Load<eng::Template>(heartTemplate);
        eng::GameObject* parent = heartParent.Get();
        if (tmpl && parent) {
            // One after another along a gentle arch over the walkers.
            eng::GameObject* heart = tmpl->Instantiate(&parent->transform());
            // Ticks 1 to 4 give x = -165, -55, 55 and 165, with y = -68.9, 27.9, 27.9 and -68.9,
            // so the two middle hearts sit highest.
            const float x = (static_cast<float>(tick) - 2.5f) * 110.0f;
            heart->transform().SetLocalPosition({x, 40.0f - 0.004f * x * x, 0});
            ++hearts;
        } else {
            // A missing template costs only the hearts: the ticks go on, and the closing group
            // still follows.
            eng::LogError("ending: the heart template '", heartTemplate, "' or its parent is missing");
        }
        return;
    }
    // The walk keeps updating after this point; dropping the timer keeps the steps below from
    // running a second time.
    createHeartTimer.reset();
    eng::GameObject* group = closingGroup();
    if (!group) return;
    group->SetActive(true);
    // Read before the group is moved to the hearts' parent, since this is where the tween brings
    // it back to.
    const eng::Vec3 home = group->transform().position();
    if (eng::GameObject* parent = heartParent.Get())
        group->transform().SetPosition(parent->transform().position());
    // Mirrors the first walker, so it turns round while the group pops; completePopAndYou turns it
    // back.
    if (eng::GameObject* walkers = players.Get(); walkers && !walkers->children().empty())
        walkers->children().front()->transform().SetLocalScale({-1, 1, 1});
    eng::Handle<EndRollController> self(this);
    eng::TweenArgs back;
    back.position = home;
    back.time = time;
    eng::Tween::MoveTo(group, back);
    eng::TweenArgs pop;
    // The group first shrinks to a tenth in 0.3 s, then completePopAndYou grows it to full size
    // over 7 s while it is still moving home.
    pop.scale = eng::Vec3{0.1f, 0.1f, 0.1f};
    pop.time = 0.3f;
    pop.onCompleteAction = [self] {
        if (EndRollController* c = self.Get()) c->completePopAndYou();
    };
    eng::Tween::ScaleTo(group, pop);
    eng::TweenArgs fade;
    fade.from = 0;
    // Aiming past 1 makes the text fully opaque early: after 7 / 1.5, about 4.7 s of the fade. The
    // remaining 2.3 s hold it before the end button appears.
    fade.to = 1.5f;
    fade.time = time;
    fade.delay = 6;
    fade.easetype = eng::EaseType::Linear;
    fade.onUpdateAction = [self](float v) {
        if (EndRollController* c = self.Get()) c->updateAndYouText(v);
    };
    fade.onCompleteAction = [self] {
        if (EndRollController* c = self.Get()) c->completeAndYouText();
    };
    eng::Tween::ValueTo(&gameObject(), fade);
}

void EndRollController::completePopAndYou() {
    if (eng::GameObject* walkers = players.Get(); walkers && !walkers->children().empty())
        walkers->children().front()->transform().SetLocalScale({1, 1, 1});
    if (eng::GameObject* group = closingGroup()) {
        eng::TweenArgs grow;
        grow.scale = eng::Vec3{1, 1, 1};
        grow.time = time;
        eng::Tween::ScaleTo(group, grow);
    }
}

void EndRollController::updateAndYouText(float value) {
    if (eng::Text* text = andYouText.Get()) text->color.a = value;
}

void EndRollController::setEndButton(bool usable) {
    eng::Image* button = endButton.Get();
    if (!button) return;
    button->SetEnabled(usable);
    button->gameObject().SetActive(usable);  // its label too: shown only while it can be tapped
}

void EndRollController::completeAndYouText() {
    setEndButton(true);
    eng::LogDebug("End");
}

void EndRollController::completePlayerAnime() {
    if (eng::Text* text = andYouText.Get()) text->gameObject().SetActive(true);
}

void EndRollController::updateAndYou(float value) {
    if (eng::Text* text = andYouText.Get()) text->color.a = value;
    if (eng::Image* image = andYouImage.Get()) image->color.a = value;
}

void EndRollController::OnClick_EndButton() {
    eng::Image* button = endButton.Get();
    // The button's enabled state is the lock: it is set when the text has faded in and cleared on
    // the first tap, so further taps during the fade out do nothing.
    if (!button || !button->enabled() || leaving) return;
    setEndButton(false);
    eng::Handle<EndRollController> self(this);
    eng::TweenArgs fade;
    fade.from = 1;
    // Running slightly below 0 leaves a short pause: alpha reaches 0 after 7 / 1.1, about 6.4 s,
    // and the scene changes at 7 s.
    fade.to = -0.1f;
    fade.time = time;
    fade.easetype = eng::EaseType::Linear;
    fade.onUpdateAction = [self](float v) {
        if (EndRollController* c = self.Get()) c->updateAndYou(v);
    };
    fade.onCompleteAction = [self] {
        if (EndRollController* c = self.Get()) c->OnClick_NextCirclingButton();
    };
    eng::Tween::ValueTo(&gameObject(), fade);
}

void EndRollController::OnClick_SkipButton() { OnClick_NextCirclingButton(); }

void EndRollController::OnClick_NextCirclingButton() {
    // A skip during the end button's fade leaves at once; when that fade completes and calls this
    // again, it stops here.
    if (leaving) return;
    leaving = true;
    AppData* app = AppData::Instance();
    const bool nextCycle = app && app->SaveData().NextCirclingFlag();
    // A replay from the story list returns there even when a new cycle is on offer. The banner
    // hidden in Start is brought back only on the way to the list.
    if (MySceneController::BeforeScene != SceneId::StoryList && nextCycle) {
        MySceneController::ChangeScene(SceneId::NextCircling, true, std::nullopt, false, "", true);
        return;
    }
    // From the story list, or with no new cycle on offer: back to the list.
    AdManager::ShowBanner(AdManager::BannerPosition::Bottom);
    MySceneController::ChangeScene(SceneId::StoryList, true, ConstValue::BgmIndex::Common);
}
