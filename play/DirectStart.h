#pragma once
// A test-only way into a stage: the game scene is started directly (without the menus) for one area and
// stage, with the character chosen last (else the first owned one). Used by the harness of the tests and by
// the program's --start-stage option.
#include <string>

namespace eng {
class Engine;
}

namespace DirectStart {
/// Parses "AREA-STAGE" ("1-1", "1-0" for the area's boss stage); false when it is not of that form.
bool ParseStageArgument(const std::string& text, int& areaId, int& stageId);
/// Starts the game scene for that stage; false with *error when the master data has no such stage.
bool StartGameScene(eng::Engine& engine, int areaId, int stageId, std::string* error = nullptr);
}  // namespace DirectStart
