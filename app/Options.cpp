/*
 * Turns the command line into an AppOptions in one pass from left to right. Plain flags set their
 * field at once, while options with a value take the next argument, check it and store it. The
 * first bad argument ends the pass with false and a message in error; fields set before it keep
 * their new values. A repeated option overwrites the earlier one, so the last wins.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "play/DirectStart.h"

namespace {
// Accepts s only when the whole string is one decimal number that fits a long long. For "12x" the
// scan stops at the x, so p is not end and the result is false; an empty string, a leading blank
// or a plus sign fails as well.
bool parseNumber(const char* s, long long& out) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

const char* AppUsage() {
    return "usage: zombie [options]\n"
           "  --headless          no window; a fake clock steps exactly one frame per loop\n"
           "  --frames N          run N frames, then quit cleanly\n"
           "  --touches FILE      touch script: one 'frame finger phase x y' per line (in a window too,\n"
           "                      replayed on the fixed frame step as headless)\n"
           "  --screenshot FILE   headless: save the last frame as PNG\n"
           "  --data-dir DIR      player data folder (default $XDG_DATA_HOME/zombie)\n"
           "  --assets DIR        folder holding resources/ and the master data (default: beside the "
           "program)\n"
           "  --seed N            seed of the random generator\n"
           "  --log-level L       debug, info, warning, error or off\n"
           "  --check-data        check the master data and resources, print every problem, exit\n"
           "  --start-stage A-S   start straight in the game scene on area A, stage S (0: the boss stage)\n"
           "  --follower-colours  open the developer tool for the followers' hair and clothes tints\n"
           "  --help              this text\n";
}

bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the value, and the loop's own ++i then steps past it. Whatever comes next
        // is taken, even another option: "--seed --help" fails because "--help" is not a number.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            out.engine.headless = true;
        } else if (a == "--window") {
            out.engine.headless = false;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--check-data") {
            out.checkData = true;
        } else if (a == "--follower-colours") {
            out.followerColours = true;
        } else if (a == "--frames" || a == "--seed") {
            const char* v = value(a.c_str());
            long long n;
            if (!v) return false;
            // n may still be uninitialised when parseNumber fails, so the sign test has to come
            // second.
            if (!parseNumber(v, n) || n < 0) {
                error = a + " needs a non-negative integer, got '" + v + "'";
                return false;
            }
            if (a == "--frames")
                out.frames = n;
            else
                out.engine.seed = static_cast<uint64_t>(n);
        } else if (a == "--data-dir" || a == "--assets" || a == "--touches" || a == "--screenshot") {
            const char* v = value(a.c_str());
            if (!v) return false;
            // An empty argument is refused here because an empty assetsDir means "not given" to
            // RunCheckData, which would then quietly use the default folder.
            if (!*v) {
                error = a + " needs a non-empty value";
                return false;
            }
            if (a == "--data-dir")
                out.engine.dataDir = v;
            else if (a == "--assets")
                out.engine.assetsDir = v;
            else if (a == "--touches")
                out.engine.touchesFile = v;
            else
                out.engine.screenshotFile = v;
        } else if (a == "--start-stage") {
            const char* v = value(a.c_str());
            if (!v) return false;
            // main enters the stage directly when startAreaId is zero or more; without this option
            // it keeps its default of -1.
            if (!DirectStart::ParseStageArgument(v, out.startAreaId, out.startStageId)) {
                error = std::string("--start-stage needs AREA-STAGE (for example 1-1), got '") + v + "'";
                return false;
            }
        } else if (a == "--log-level") {
            const char* v = value(a.c_str());
            if (!v) return false;
            if (!eng::Log::ParseLevel(v, out.logLevel)) {
                error = std::string("unknown log level '") + v + "'";
                return false;
            }
        } else {
            // There are no positional arguments, so a bare word ends here too.
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}
