/*
 * Runs an endless loop of hint cards, driven by the text scroller's OnEndScroll. Show picks the
 * first follower and sets up both scrollers; after that nextScroll either sends the figure after
 * the text or brings in the next follower. The back button puts backScroll in that callback for
 * one slide, and backScroll then hands it back to nextScroll. zadovaKey names the current card,
 * and both scrollers get their delay and content together so that text and figure stay in step.
 */
#include "screens/HintController.h"

#include "core/AppData.h"
#include "core/DbData.h"
#include "core/GameFormat.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

ENG_REGISTER_COMPONENT(HintController);

namespace {
const char* patternName(HintController::ImagePattern pattern) {
    switch (pattern) {
        case HintController::ImagePattern::Body:
            return "Body";
        case HintController::ImagePattern::Hair:
            return "Hair";
        case HintController::ImagePattern::Clothes:
            return "Clothes";
    }
    return "Body";
}
}  // namespace

void HintController::Fields(eng::Schema<HintController>& s) {
    s("scrollText", &HintController::scrollText);
    s("scrollImage", &HintController::scrollImage);
    s("scrollButtons", &HintController::scrollButtons);
    s.Method("OnClick_BackBotton", &HintController::OnClick_BackBotton);
    s.Method("OnClick_SkipBotton", &HintController::OnClick_SkipBotton);
    s.Method("Show", &HintController::Show);
    s.Method("Pause", &HintController::Pause);
    s.Method("Restart", &HintController::Restart);
}

// key[0] selects the area and key[1] the follower within it; the result is null when the app, the
// area or the follower is not found.
const ZadovaEntity* HintController::row(SaveData::IntPair key) const {
    AppData* app = AppData::Instance();
    if (!app) return nullptr;
    auto* area = app->Db().ZadovaDict().Find(key[0]);
    return area ? area->Find(key[1]) : nullptr;
}

// Each key is tested after the step, so the starting follower is considered only when the walk
// comes back round to it.
std::optional<SaveData::IntPair> HintController::showableKey(SaveData::IntPair from, int step) const {
    AppData* app = AppData::Instance();
    if (!app) return std::nullopt;
    ::SaveData& save = app->SaveData();
    SaveData::IntPair key = from;
    // Rescue flags of followers the master data has no hint for are passed over (each at most once).
    for (int i = 0; i <= SaveData::RESCUE_AREA_COUNT * SaveData::RESCUE_ZADOVA_COUNT; ++i) {
        key = step > 0 ? save.GetNextZadovaKey(key[0], key[1]) : save.GetBeforeZadovaKey(key[0], key[1]);
        const ZadovaEntity* r = row(key);
        // Keys count from 1 while the flag table counts from 0, so {1, 3} reads [0][2]. The range
        // test must come first, or a key such as {0, 0} would index outside the table.
        const bool inTable = key[0] >= 1 && key[0] <= SaveData::RESCUE_AREA_COUNT && key[1] >= 1 &&
                             key[1] <= SaveData::RESCUE_ZADOVA_COUNT;
        // A flag other than 1, a missing row, or a null or empty hint text passes the key over.
        if (inTable && save.RescueZadova()[key[0] - 1][key[1] - 1] == 1 && r && r->HintText &&
            !r->HintText->empty())
            return key;
        if (key == from) break;  // round once: nobody else
    }
    return std::nullopt;
}

void HintController::Show() {
    AppData* app = AppData::Instance();
    if (!app || !app->SaveData().IsRescueZadova()) return;
    // The search starts at the table's last slot because a key is tested only after stepping on
    // from it.
    std::optional<SaveData::IntPair> first =
        showableKey({SaveData::RESCUE_AREA_COUNT, SaveData::RESCUE_ZADOVA_COUNT}, 1);
    if (!first) {
        eng::LogWarning(
            "HintController: no rescued follower has a hint text in m_zadova; the hints stay hidden");
        return;
    }
    ScrollTextCustom* text = scrollText.Get();
    ScrollImageCustom* image = scrollImage.Get();
    if (!text || !image) {
        eng::LogError("HintController: ", gameObject().name, " lacks its text or figure scroller");
        return;
    }
    // Activation waits until every check has passed, so a Show that gives up leaves the object as
    // it was.
    gameObject().SetActive(true);
    // Drops the layers of an earlier Show, including the null entries kept for missing sprites.
    zadovaImageDict.clear();
    zadovaKey = *first;
    text->OnEndScroll = [this] { nextScroll(); };
    text->SetTargetPos(1);
    image->SetTargetPos(1);
    // The order is delay, initialize, then card content; nextScroll and backScroll keep the same
    // order.
    setDelay(ENTRY_DELAY);
    text->NextInitialize();
    image->NextInitialize();
    loadCard();
    StartCoroutine(changeInteractable());
}

void HintController::setDelay(float ms) {
    if (ScrollTextCustom* text = scrollText.Get()) text->Delay = ms;
    if (ScrollImageCustom* image = scrollImage.Get()) image->Delay = ms;
}

// Fills both scrollers from the row of zadovaKey, so the key must be set first. Without a row or
// one of the scrollers, neither is touched.
void HintController::loadCard() {
    const ZadovaEntity* r = row(zadovaKey);
    ScrollTextCustom* text = scrollText.Get();
    ScrollImageCustom* image = scrollImage.Get();
    if (!r || !text || !image) return;
    text->SetText(r->HintText.value_or(""), true);
    image->SetData(GetImage(ImagePattern::Body, r->ImageId), GetImage(ImagePattern::Hair, r->ImageId),
                   GetImage(ImagePattern::Clothes, r->ImageId), r->HairColor(), r->ClothesColor(), true);
}

// One card takes two calls. At index 1 it sets the 7000 ms rest and starts the figure; at index 2
// it moves zadovaKey on, sets the 1000 ms entry delay and loads the new card. Other indexes do
// nothing.
void HintController::nextScroll() {
    ScrollTextCustom* text = scrollText.Get();
    ScrollImageCustom* image = scrollImage.Get();
    if (!text || !image) return;
    if (text->Index() == 1) {
        setDelay(REST_DELAY);
        image->Scroll(true);  // the text goes on by itself
    } else if (text->Index() == 2) {
        // With a single showable follower the search returns the same key and the same card comes
        // in again; with no result the key is kept.
        if (std::optional<SaveData::IntPair> next = showableKey(zadovaKey, 1)) zadovaKey = *next;
        setDelay(ENTRY_DELAY);
        text->NextInitialize();
        image->NextInitialize();
        loadCard();
    }
}

void HintController::backScroll() {
    ScrollTextCustom* text = scrollText.Get();
    ScrollImageCustom* image = scrollImage.Get();
    if (!text || !image) return;
    if (std::optional<SaveData::IntPair> before = showableKey(zadovaKey, -1)) zadovaKey = *before;
    // Without this the carousel would go on walking backwards after a single press of the back
    // button.
    text->OnEndScroll = [this] { nextScroll(); };
    setDelay(ENTRY_DELAY);
    text->BackShowInitialize();
    image->BackShowInitialize();
    loadCard();
}

void HintController::OnClick_SkipBotton() {
    ScrollTextCustom* text = scrollText.Get();
    ScrollImageCustom* image = scrollImage.Get();
    // The area id stays 0 until Show has picked a follower, so a press before that is ignored.
    if (!text || !image || zadovaKey[0] == 0) return;
    // Replaces a backScroll that may still be waiting from the back button, so a skip leads
    // forward.
    text->OnEndScroll = [this] { nextScroll(); };
    text->Skip();
    image->Skip();
    StartCoroutine(changeInteractable());
}

void HintController::OnClick_BackBotton() {
    ScrollTextCustom* text = scrollText.Get();
    ScrollImageCustom* image = scrollImage.Get();
    if (!text || !image || zadovaKey[0] == 0) return;
    // The previous follower is not chosen here: zadovaKey changes only when the text's slide ends
    // and backScroll runs.
    text->OnEndScroll = [this] { backScroll(); };
    text->Back();
    image->Back();
    StartCoroutine(changeInteractable());
}

void HintController::Pause() {
    if (ScrollTextCustom* text = scrollText.Get()) text->Pause();
    if (ScrollImageCustom* image = scrollImage.Get()) image->Pause();
}

void HintController::Restart() {
    if (ScrollTextCustom* text = scrollText.Get()) text->Restart();
    if (ScrollImageCustom* image = scrollImage.Get()) image->Restart();
}

// Id 12 with Hair gives "Sprites/S5/Zadovas/12/Hair/2". A missing sprite is cached as null too, so
// it is looked up and warned about once until the next Show clears the dictionary.
std::shared_ptr<eng::Sprite> HintController::GetImage(ImagePattern pattern, int id) {
    auto& byId = zadovaImageDict[pattern];
    if (auto it = byId.find(id); it != byId.end()) return it->second;
    const std::string path = Format(imagePathFormat, id, patternName(pattern));
    std::shared_ptr<eng::Sprite> sprite =
        eng::Resources::Exists(path) ? eng::Resources::Load<eng::Sprite>(path) : nullptr;
    if (!sprite) eng::LogWarning("HintController: no follower layer ", path);
    byId[id] = sprite;
    return sprite;
}

eng::Routine HintController::changeInteractable() {
    for (auto& b : scrollButtons)
        if (eng::Button* button = b.Get()) button->SetInteractable(false);
    // Holds off a second press, which would replace OnEndScroll while the slide just started may
    // still be moving.
    co_await eng::Wait::Seconds(BUTTON_WAIT);
    // The handles are resolved again after the wait, since a button may be gone by then.
    for (auto& b : scrollButtons)
        if (eng::Button* button = b.Get()) button->SetInteractable(true);
}
