/*
 * Parses an "area-stage" text and opens the game scene on that stage.
 */
#include "play/DirectStart.h"

#include <charconv>

#include "core/AppData.h"
#include "engine/app/Engine.h"

namespace DirectStart {

// "12-3" gives 12 and 3. Both numbers must use up their whole part, so "1-2x" fails, as does
// "1--2" through its negative second number. areaId may already be written when the result is
// false.
bool ParseStageArgument(const std::string& text, int& areaId, int& stageId) {
    auto dash = text.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 >= text.size()) return false;
    auto number = [](const char* b, const char* e, int& out) {
        auto [p, ec] = std::from_chars(b, e, out);
        return ec == std::errc() && p == e && out >= 0;
    };
    const char* s = text.data();
    return number(s, s + dash, areaId) && number(s + dash + 1, s + text.size(), stageId);
}

bool StartGameScene(eng::Engine& engine, int areaId, int stageId, std::string* error) {
    // AppData is looked up after the scene starts, so a failure below leaves that scene running.
    engine.StartScene(static_cast<int>(ConstValue::SceneId::Game));
    AppData* app = AppData::Instance();
    if (!app) {
        if (error) *error = "the game scene holds no AppData";
        return false;
    }
    app->AreaId = areaId;
    app->StageId = stageId;
    if (!app->GetNowStage()) {
        if (error)
            *error = "the master data has no stage " + std::to_string(areaId) + "-" + std::to_string(stageId);
        return false;
    }
    return true;
}

}  // namespace DirectStart
