// zombie: the game's program. Parses the command line, starts the engine and scene 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Options.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "play/DirectStart.h"
#include "player/ZadovaColorController.h"

int main(int argc, char** argv) {
    AppOptions opts;
    std::string error;
    if (!ParseAppOptions(argc, argv, opts, error)) {
        if (!error.empty()) std::fprintf(stderr, "zombie: %s\n", error.c_str());
        std::fputs(AppUsage(), stderr);
        return 2;
    }
    if (opts.help) {
        std::fputs(AppUsage(), stdout);
        return 0;
    }
    // Set before the engine is constructed, so the chosen level already holds while it starts up.
    eng::Log::SetLevel(opts.logLevel);
    try {
        // Returns before an engine exists. The call sits inside the try so that an exception from
        // the check, such as a filesystem error, also ends in status 1.
        if (opts.checkData) return RunCheckData(opts);
        eng::Engine engine(opts.engine);
        // Tested first, so this tool wins when --start-stage is given as well.
        if (opts.followerColours) {
            if (!DontBuilds::ZadovaColorController::StartScene(engine, &error)) {
                std::fprintf(stderr, "zombie: --follower-colours: %s\n", error.c_str());
                return 2;
            }
        } else if (opts.startAreaId >= 0) {
            if (!DirectStart::StartGameScene(engine, opts.startAreaId, opts.startStageId, &error)) {
                std::fprintf(stderr, "zombie: --start-stage: %s\n", error.c_str());
                return 2;
            }
        } else {
            engine.StartScene(0);
        }
        engine.Run(opts.frames);
    } catch (const std::exception& e) {
        // The engine is local to the try block, so it has already been destroyed when this message
        // is logged.
        eng::LogError("zombie: ", e.what());
        return 1;
    }
    return 0;
}
