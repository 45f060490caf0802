#pragma once
// The program's command line.
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

struct AppOptions {
    AppOptions() {
        engine.headless = false;
        engine.drawCapturedFrameOnly = true;  // --screenshot saves the last frame: only that one is drawn
    }
    eng::EngineOptions engine;
    long long frames = -1;
    eng::LogLevel logLevel = eng::LogLevel::Info;
    bool help = false;
    bool checkData = false;
    /// --start-stage AREA-STAGE: straight into the game scene (tests and checks).
    int startAreaId = -1, startStageId = -1;
    /// --follower-colours: the developer tool for the followers' tints instead of the game.
    bool followerColours = false;
};

/// false with a message on a bad option (the program then prints the usage and exits 2).
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* AppUsage();
/// --check-data: checks the master data and the resource tree; the exit status.
int RunCheckData(const AppOptions& opts);
