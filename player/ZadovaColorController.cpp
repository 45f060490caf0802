/*
 * Runs the colour tool's scene from opening to export. StartScene puts the scene in the build list
 * and starts it; Start then reads the rows and lays out one card for each in a horizontal strip.
 * The arrows move displayIndex, which drives both the scroll position and the buttons' state.
 * Commit joins the cards' lines in strip order. Cards fetch their sprites through the controller's
 * cache, so rows with the same image share them.
 */
#include "player/ZadovaColorController.h"

#include <algorithm>

#include "core/DbData.h"
#include "core/GameFormat.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Clipboard.h"

ENG_REGISTER_COMPONENT_AS(DontBuilds::ZadovaColorController, "ZadovaColorController");

namespace DontBuilds {

bool ZadovaColorController::StartScene(eng::Engine& engine, std::string* error) {
    // Outside the game's scene order: the scene joins the build list only when the tool is opened.
    if (!eng::Resources::Exists("Scenes/" + SceneName)) {
        if (error) *error = "the scene file Scenes/" + SceneName + ".json is missing";
        return false;
    }
    auto& scenes = eng::SceneManager::Instance();
    std::vector<std::string> build = scenes.buildList();
    auto it = std::find(build.begin(), build.end(), SceneName);
    if (it == build.end()) {
        build.push_back(SceneName);
        scenes.SetBuildList(build);
        // push_back may have invalidated the iterator, so it is taken again. With three scenes
        // already listed, the new one starts as index 3.
        it = build.end() - 1;
    }
    engine.StartScene(static_cast<int>(it - build.begin()));
    return true;
}

void ZadovaColorController::Start() {
    std::unique_ptr<DbData> db;
    try {
        // A failure to open the data ends up in the log panel and leaves the strip empty instead
        // of escaping from Start. The access lasts only for this method, which suffices because
        // each card copies its row.
        db = std::make_unique<DbData>();
    } catch (const std::exception& e) {
        LogAction(e.what());
        return;
    }
    auto tpl = eng::Resources::Load<eng::Template>(Template);
    eng::RectTransform* parent = CardParent.Get();
    if (!tpl || !parent) {
        LogAction("カードのテンプレートがありません : " + Template);
        return;
    }
    for (auto& [area, rows] : db->ZadovaDict())
        for (auto& [seq, row] : rows) {
            eng::GameObject* obj = tpl->Instantiate(parent);
            obj->transform().SetLocalScale({1, 1, 1});
            if (auto* rect = obj->rectTransform())
                rect->anchoredPosition = {CARD_WIDTH * static_cast<float>(zadovaList.size()), 0};
            auto* card = obj->GetComponent<ZadovaColorCard>();
            if (!card) continue;
            card->Init(*this, row);
            zadovaList.emplace_back(card);
        }
    // Wide enough for all cards and at least one card wide when there are none; the height is
    // kept.
    parent->sizeDelta = {CARD_WIDTH * static_cast<float>(std::max<size_t>(1, zadovaList.size())),
                         parent->sizeDelta.y};
    updateButtons();
}

void ZadovaColorController::ScrollButton(int addNum) {
    const int count = static_cast<int>(zadovaList.size());
    // With no cards the clamp below would get an upper bound of -1, under its lower bound.
    if (count == 0) return;
    displayIndex = std::clamp(displayIndex + addNum, 0, count - 1);
    // Maps the index to 0..1: the third of five cards gives 2 / 4 = 0.5. A single card would
    // divide by zero, so it gets 0.
    if (auto* view = scrollRect.Get())
        view->SetHorizontalNormalizedPosition(count > 1 ? static_cast<float>(displayIndex) / (count - 1) : 0);
    updateButtons();
}

// Each arrow is enabled only if a card lies that way; with no card or one card both are off.
void ZadovaColorController::updateButtons() {
    const int count = static_cast<int>(zadovaList.size());
    if (auto* b = Left.Get()) b->SetInteractable(displayIndex > 0);
    if (auto* b = Right.Get()) b->SetInteractable(displayIndex + 1 < count);
}

std::string ZadovaColorController::CommitText() const {
    std::string out;
    for (const auto& handle : zadovaList)
        if (const ZadovaColorCard* card = handle.Get()) card->Commit(out);
    return out;
}

void ZadovaColorController::Commit() {
    eng::Clipboard::SetText(CommitText());
    LogAction("結果をクリップボードにコピーしました");
}

void ZadovaColorController::LogAction(const std::string& text) {
    if (auto* log = LogText.Get()) log->text += "\n\n" + text;
    eng::LogInfo("ZadovaColor: ", text);
}

std::shared_ptr<eng::Sprite> ZadovaColorController::GetDefaultImage(ZadovaManager::ImagePattern pattern,
                                                                    int bodyId) {
    const auto key = std::make_pair(static_cast<int>(pattern), bodyId);
    auto it = zadovaImageDict.find(key);
    if (it == zadovaImageDict.end()) {
        const std::string path = Format(imagePathFormat, bodyId, ZadovaManager::PatternName(pattern));
        // A missing sprite is cached as nullptr too, so its path is checked only once.
        it = zadovaImageDict
                 .emplace(key,
                          eng::Resources::Exists(path) ? eng::Resources::Load<eng::Sprite>(path) : nullptr)
                 .first;
    }
    return it->second;
}

}  // namespace DontBuilds
