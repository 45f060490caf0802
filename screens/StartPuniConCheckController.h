#pragma once
// The one-time stick-mode question, loaded over the game scene before the first stage (by
// AppData::StartPuniConCheck). Its toggle stores the stick mode; its close button closes the scene and
// runs the close action the asker left (AppData::PuniConCheck).
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class StartPuniConCheckController : public eng::Component {
public:
    /// The toggle's label.
    eng::Handle<eng::Text> toggleText;

    /// The toggle's value: label "OFF" when on, "ON" when off (the stick mode reads the other way round);
    /// stored in SaveData.IsPuniCon and written to disk.
    void OnClick_PuniConToggle(bool value);
    void OnClick_CloseButton();

    static void Fields(eng::Schema<StartPuniConCheckController>& s) {
        s("toggleText", &StartPuniConCheckController::toggleText);
        s.Method("OnClick_PuniConToggle", &StartPuniConCheckController::OnClick_PuniConToggle);
        s.Method("OnClick_CloseButton", &StartPuniConCheckController::OnClick_CloseButton);
    }

    void Start() override;
};
