/*
 * Turns one speech row into a talker. Init loads the speech, dresses the three images and settles
 * the gift in advance; SwitchValue shows the group at serifIndex, and closeAction, called back
 * when the text closes, hands over the gift and moves to the next group. StopGameFlag splits the
 * path: when set, the speech goes to the stage's message window; when clear, textController feeds
 * it to the balloon through Update. executeFlag blocks further taps from opening to closing.
 */
#include "gimmicks/TalkInfinite.h"

#include "core/AppData.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "gimmicks/GimmickParams.h"
#include "gimmicks/SpeechBalloon.h"
#include "player/ZadovaManager.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(TalkInfinite);

void TalkInfinite::setBalloon(bool show) { speech_balloon::SetShown(massageText.Get(), show); }

bool TalkInfinite::IsBalloonShown() const { return speech_balloon::IsShown(massageText.Get()); }

// Null for a missing row or key, which callers take as nothing to say. The pointer leads into
// serifData, so it must not be kept past a change to it.
const std::vector<std::string>* TalkInfinite::group(int index) const {
    if (!serifData) return nullptr;
    auto it = serifData->SerifList.find(index);
    return it == serifData->SerifList.end() ? nullptr : &it->second;
}

bool TalkInfinite::Init(IStage& controller, int floor, const GimmickEntity& row) {
    using T = ConstValue::GimmickTarget;
    gameController.Reset(&controller);
    floorId = floor;
    setBalloon(false);
    AppData* app = AppData::Instance();
    const auto serif = gimmick_params::FirstId(row, T::Serif);
    serifData = app && serif ? app->Db().GetSerifByKey(*serif) : std::nullopt;
    // A failed lookup ends Init here, before the look and the gift are set; with serifData empty,
    // SwitchValue ignores every tap.
    if (!serifData || serifData->SerifList.empty()) {
        eng::LogError("TalkInfinite m_gimmick [sequence_no=", row.SequenceNo, "]: no m_serif row ",
                      serif.value_or(0), "; the talker stays silent");
        serifData.reset();
        return false;
    }
    if (!serifData->StopGameFlag) {
        if (eng::Text* text = massageText.Get(); text && serifData->FontSize > 0)
            text->fontSize = serifData->FontSize;
        textController = std::make_unique<MyTextController>();
        // A looping talker starts group 0 at once and without a close callback, so this speech
        // never reaches closeAction. Its colliders go off because it speaks by itself.
        if (serifData->LoopFlag) {
            if (const auto* lines = group(0)) {
                textController->DisplayTextInit(*lines, app->SaveData().TextSpeed(), {}, 1000.0f, true, true);
                setBalloon(true);
            }
            for (auto* c : gameObject().GetComponents<eng::Collider2D>()) c->SetEnabled(false);
        }
    }
    // The look.
    imageId = gimmick_params::FirstId(row, T::ImageId).value_or(0);
    auto* followers = dynamic_cast<ZadovaManager*>(controller.Followers());
    using P = ZadovaManager::ImagePattern;
    // Without a ZadovaManager the images keep the sprites they have, but the colours below still
    // apply.
    if (followers) {
        if (auto* b = bodyImage.Get()) b->sprite = followers->GetDefaultImage(P::Body, imageId, 2);
        if (auto* h = hairImage.Get()) h->sprite = followers->GetDefaultImage(P::Hair, imageId, 2);
        if (auto* c = clothesImage.Get()) c->sprite = followers->GetDefaultImage(P::Clothes, imageId, 2);
    }
    eng::Color hair = ZadovaManager::GetDefaultHairColor(imageId);
    eng::Color clothes = ZadovaManager::GetDefaultClothesColor(imageId);
    // Row colours run from 0 to 255, and one colour serves both hair and clothes: 255, 51, 0
    // becomes 1, 0.2, 0. Fewer than three values leave the defaults for this image id.
    if (const auto* color = gimmick_params::Values(row, T::Color); color && color->size() >= 3) {
        hair = clothes = eng::Color{(*color)[0] / 255, (*color)[1] / 255, (*color)[2] / 255, 1};
    }
    if (auto* h = hairImage.Get()) h->color = hair;
    if (auto* c = clothesImage.Get()) c->color = clothes;
    if (auto rotation = gimmick_params::First(row, T::Rotation))
        for (auto* image : {bodyImage.Get(), hairImage.Get(), clothesImage.Get()})
            if (image) image->transform().SetLocalEulerAngles({0, 0, *rotation});
    // The gift.
    if (auto index = gimmick_params::FirstId(row, T::GetItem)) {
        if (auto items = controller.PoolItemRow(*index)) {
            giftRow = items;
            const bool rareTaken = !app || app->SaveData().IsGetRareItem(app->AreaId, app->StageId);
            // In a row of two or more ids the first is the rare item, chosen outright while the
            // stage's rare item is still to be had. Otherwise an id is drawn, and a negative draw
            // leaves the talker without a gift. Without AppData the rare item counts as taken.
            if (items->PopItemId.size() < 2 || rareTaken) {
                const int id = items->GetItemIdAtRandom([app] {
                    return app ? app->SaveData().GetBonusProbability(app->AreaId, app->StageId) : 0.0f;
                });
                if (id >= 0) getItemId = id;
            } else {
                getItemId = items->PopItemId.front();
                rareFlag = true;
            }
        }
    }
    return true;
}

void TalkInfinite::SwitchValue() {
    if (executeFlag || !serifData) return;
    const auto* lines = group(serifIndex);
    IStage* gc = gameController.Get();
    if (!lines || !gc) return;
    executeFlag = true;
    // The callback can run after this component is gone, so it holds a handle and checks it
    // instead of capturing this.
    eng::Handle<TalkInfinite> self(this);
    auto close = [self] {
        if (TalkInfinite* t = self.Get()) t->closeAction();
    };
    if (!serifData->StopGameFlag) {
        AppData* app = AppData::Instance();
        textController = std::make_unique<MyTextController>();
        textController->DisplayTextInit(*lines,
                                        app ? std::optional(app->SaveData().TextSpeed()) : std::nullopt,
                                        close, 1000.0f, true, false);
        setBalloon(true);
        return;
    }
    std::vector<SpriteColor> faces;
    auto* followers = dynamic_cast<ZadovaManager*>(gc->Followers());
    using P = ZadovaManager::ImagePattern;
    const std::pair<eng::Image*, P> layers[] = {
        {hairImage.Get(), P::Hair}, {clothesImage.Get(), P::Clothes}, {bodyImage.Get(), P::Body}};
    for (auto [image, pattern] : layers) {
        if (!image) continue;
        // Image ids 5 and 6 take a separate face sprite but keep the layer's current colour; the
        // others reuse the layer as it stands.
        if ((imageId == 5 || imageId == 6) && followers)
            faces.emplace_back(followers->GetFaceImage(pattern, imageId), image->color);
        else
            faces.emplace_back(*image);
    }
    gc->DisplayTextWindow(TextSentencesData(*lines, faces, close), false);
}

void TalkInfinite::closeAction() {
    executeFlag = false;
    IStage* gc = gameController.Get();
    AppData* app = AppData::Instance();
    if (getItemId && gc) {
        int item = *getItemId;
        // Two talkers of a stage may both have chosen the rare item: only the first to hand it over gives
        // it; the other gives a draw of its row instead.
        if (rareFlag && app && giftRow && app->SaveData().IsGetRareItem(app->AreaId, app->StageId)) {
            rareFlag = false;
            item = giftRow->GetItemIdAtRandom(
                [app] { return app->SaveData().GetBonusProbability(app->AreaId, app->StageId); });
        }
        // rareFlag was cleared above if another talker came first, so a substitute draw does not
        // record the rare item again.
        if (rareFlag && item >= 0 && app) app->SaveData().ChangeRareItem(app->AreaId, app->StageId);
        if (item >= 0) gc->PopItemTriggerAction(true, static_cast<ConstValue::PopItem>(item), nullptr);
        // Cleared even when the draw was negative, so later closings give nothing.
        getItemId.reset();
    }
    if (serifData && !serifData->StopGameFlag) setBalloon(false);
    // With groups 0, 1 and 2 the index goes 0, 1, 2 and then stays at 2. A gap in the keys also
    // holds it at the last group before the gap.
    if (group(serifIndex + 1)) ++serifIndex;
}

void TalkInfinite::Update() {
    if (!textController || !IsBalloonShown()) return;
    if (auto shown = textController->DisplayText()) {
        if (eng::Text* text = massageText.Get()) text->text = *shown;
    }
}

void TalkInfinite::OnGamePause(bool pause) {
    PauseGimmick::OnGamePause(pause);
    if (!pause || !textController) return;
    textController->Pause();
    // The text is restarted from the stage's restart list, not from this method; the handle covers
    // a talker removed during the pause.
    if (IStage* gc = gameController.Get()) {
        eng::Handle<TalkInfinite> self(this);
        gc->PauseRestartAction.Add([self] {
            if (auto* t = self.Get(); t && t->textController) t->textController->Restart();
        });
    }
}
