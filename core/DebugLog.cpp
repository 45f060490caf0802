/*
 * Registers a log listener for the object's lifetime; its lambda captures this, so the destructor
 * must unregister it before the object is gone.
 */
#include "core/DebugLog.h"

#include "core/GameFormat.h"
#include "engine/core/Log.h"

DebugLog::DebugLog() {
    listener = eng::Log::AddListener([this](eng::LogLevel level, const std::string& message) {
        if (level != eng::LogLevel::Error || !DisplayLogAction) return;
        DisplayLogAction(Format("<color=red>{0}</color>\n{1}", message, std::string()));
    });
}

DebugLog::~DebugLog() { eng::Log::RemoveListener(listener); }
