// The headless touch script: parsing, bad lines reported with file and line and skipped, and
// the events arriving in their frames through --touches.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchScript.h"
#include "engine/scene/GameObject.h"

using namespace eng;
namespace fs = std::filesystem;

// The cases form one script and depend on their order, because the parser tracks which fingers are
// down. Finger 3, for example, has to go down in one case for the next to be rejected as a second
// press. Inserting a case also shifts the line numbers checked at the end.
TEST(InputScript, BadLinesAreReportedWithFileAndLineAndSkipped) {
    struct Case {
        std::string line;
        std::string error;  // empty: the line is good
    } cases[] = {
        {"1 0 Began 10 20", ""},
        {"  # a comment", ""},
        {"", ""},
        {"2 0 moved 11.5 20.25", ""},  // phase names in any case
        {"2 1 Began 0 0", ""},
        {"3 1 Ended 0 0", ""},
        {"3 0 Cancelled 1 1", ""},
        {"4 0 Began 1 2 3", "expected 'frame finger phase x y'"},
        {"4 0 Began 1", "expected 'frame finger phase x y'"},
        {"0 0 Began 1 2", "frame '0' is not a whole number from 1"},
        {"x 0 Began 1 2", "frame 'x' is not a whole number from 1"},
        {"4 -1 Began 1 2", "finger '-1' is not a whole number from 0"},
        {"4 0 Pressed 1 2", "unknown phase 'Pressed'"},
        {"4 0 Began 1 nan", "position '1 nan' is not two numbers"},
        {"4 0 Began 1e 2", "position '1e 2' is not two numbers"},
        {"5 2 Moved 1 2", "Moved of finger 2, which is not down"},
        {"5 3 Began 1 2", ""},
        {"6 3 Began 1 2", "finger 3 goes down again without lifting"},
        {"7 3 Ended 1 2\r", ""},
    };
    std::string text;
    // One newline per case makes the line number the case's index plus one, which the expected
    // errors below rely on.
    for (auto& c : cases) text += c.line + "\n";
    int errorsBefore = Log::ErrorCount();
    TouchScript s = TouchScript::Parse(text, "taps.txt");

    std::vector<std::string> expectedErrors;
    size_t good = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].error.empty()) {
            // Blank and comment lines are accepted but produce no event, so they are left out of
            // the count.
            if (!cases[i].line.empty() && cases[i].line.find('#') == std::string::npos) ++good;
        } else {
            expectedErrors.push_back("taps.txt:" + std::to_string(i + 1) + ": " + cases[i].error);
        }
    }
    ASSERT_EQ(s.errors().size(), expectedErrors.size());
    // rfind from position 0 is a prefix test, so a message may carry more text after the expected
    // part.
    for (size_t i = 0; i < expectedErrors.size(); ++i)
        EXPECT_EQ(s.errors()[i].rfind(expectedErrors[i], 0), 0u)
            << s.errors()[i] << "\nexpected " << expectedErrors[i];
    // Errors are logged as well as kept in the script, one log entry for each.
    EXPECT_EQ(Log::ErrorCount() - errorsBefore, static_cast<int>(expectedErrors.size()));

    ASSERT_EQ(s.events().size(), good);
    EXPECT_EQ(s.events()[1].phase, TouchPhase::Moved);
    EXPECT_EQ(s.events()[1].position, Vec2(11.5f, 20.25f));
    // The script's spelling "Cancelled" is accepted for the Canceled phase.
    EXPECT_EQ(s.events()[4].phase, TouchPhase::Canceled);
    // The last line ends in a carriage return, so this also shows that Windows line endings parse.
    EXPECT_EQ(s.events().back().line, 19);
}

TEST(InputScript, EventsAreOrderedByFrameAndAMissingFileIsReported) {
    // The Ended line stands first in the text yet gives no error: whether a finger is down is
    // judged in frame order, not in the order written.
    TouchScript s = TouchScript::Parse("3 0 Ended 1 1\n1 0 Began 1 1\n2 0 Moved 2 2\n", "f");
    ASSERT_EQ(s.errors().size(), 0u);
    ASSERT_EQ(s.events().size(), 3u);
    EXPECT_EQ(s.events()[0].line, 2);
    EXPECT_EQ(s.events()[2].line, 1);

    // A missing file does not throw; it gives an empty script with one error naming the path.
    TouchScript missing = TouchScript::Load("/nonexistent/taps.txt");
    ASSERT_EQ(missing.errors().size(), 1u);
    EXPECT_NE(missing.errors()[0].find("/nonexistent/taps.txt"), std::string::npos);
    EXPECT_TRUE(missing.events().empty());
}

namespace {
// Stores a copy of the touch list per update, so later frames cannot change what was recorded for
// earlier ones.
struct TouchRecorder : Component {
    std::vector<std::pair<long long, std::vector<Touch>>> frames;
    void Update() override { frames.push_back({Time::frameCount(), Input::touches()}); }
};
}  // namespace

TEST(InputScript, HeadlessRunFeedsEachLineInItsFrame) {
    fs::path file = fs::temp_directory_path() / ("touches-" + std::to_string(::getpid()) + ".txt");
    // Written before the harness starts, since the script's errors are checked below before any
    // frame is stepped. The broken line must not stop the lines after it from being played.
    std::ofstream(file)
        << "2 0 Began 100 200\n3 0 Moved 110 190\n3 1 Began 5 5\nbroken line\n5 0 Ended 110 190\n"
           "5 1 Ended 5 5\n";
    EngineOptions opts;
    opts.touchesFile = file.string();
    HeadlessHarness h({}, opts);
    auto* sys = h.engine().GetSystem<InputSystem>();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->script().errors().size(), 1u);
    auto* rec = GameObject::Create("rec")->AddComponent<TouchRecorder>();
    h.Frames(6);
    fs::remove(file);

    ASSERT_EQ(rec->frames.size(), 6u);
    EXPECT_TRUE(rec->frames[0].second.empty());
    ASSERT_EQ(rec->frames[1].second.size(), 1u);
    // Frames count from 1, so index 1 holds frame 2, the first with a scripted touch.
    EXPECT_EQ(rec->frames[1].first, 2);
    EXPECT_EQ(rec->frames[1].second[0].phase, TouchPhase::Began);
    EXPECT_EQ(rec->frames[1].second[0].position, Vec2(100, 200));
    ASSERT_EQ(rec->frames[2].second.size(), 2u);
    EXPECT_EQ(rec->frames[2].second[0].phase, TouchPhase::Moved);
    // The change since the previous frame: 110 - 100 = 10 and 190 - 200 = -10.
    EXPECT_EQ(rec->frames[2].second[0].deltaPosition, Vec2(10, -10));
    EXPECT_EQ(rec->frames[2].second[1].phase, TouchPhase::Began);
    // The script has nothing for frame 4, so a finger still down is reported as Stationary and
    // does not vanish.
    EXPECT_EQ(rec->frames[3].second[0].phase, TouchPhase::Stationary);
    ASSERT_EQ(rec->frames[4].second.size(), 2u);
    EXPECT_EQ(rec->frames[4].second[0].phase, TouchPhase::Ended);
    EXPECT_EQ(rec->frames[4].second[1].phase, TouchPhase::Ended);
    // An ended touch is visible in the frame of its Ended event and gone in the next.
    EXPECT_TRUE(rec->frames[5].second.empty());
}

// The step is fixed when the run is headless or a touch file is named. Only the options are
// examined: no engine starts, so the named file need not exist.
TEST(InputScript, AWindowReplayingAScriptStepsOnTheFixedFrameStepAsHeadlessDoes) {
    struct Case {
        bool headless;
        const char* touches;
        bool fixedStep;
    } cases[] = {
        {true, "", true},  // headless: the fake clock
        {true, "a.touches", true},
        {false, "", false},         // a window played by hand: the real clock
        {false, "a.touches", true}  // a window replaying a script: the same frames as headless
    };
    for (const Case& c : cases) {
        EngineOptions o;
        o.headless = c.headless;
        o.touchesFile = c.touches;
        EXPECT_EQ(o.fixedFrameStep(), c.fixedStep) << c.headless << " '" << c.touches << "'";
    }
}
