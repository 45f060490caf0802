// Network time against a local HTTPS server whose certificate is made at test time (verification stays
// on: the client trusts only that test authority), and the exact reading of the answer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "services/NtpUtil.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/services/TlsTestServer.h"

using namespace std::chrono;
namespace fs = std::filesystem;

namespace {
// An empty component, needed because a coroutine is started on a component.
struct Holder : eng::Component {};

// Builds a wall-clock time without any time zone, so the expected Japan times below do not depend
// on the zone of the machine that runs the tests.
LocalDateTime at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return LocalDateTime(local_days(year(y) / mo / d)) + hours(h) + minutes(mi) + seconds(s);
}

// The count is kept apart from the time because two failures look different: an unusable answer
// calls back once with the minimum time, while a time-out or a lost connection does not call back
// at all.
struct Outcome {
    int calls = 0;
    LocalDateTime time{};
};

/// Runs one request to the end (the transfer goes on in real time between frames).
Outcome fetch(eng::HeadlessHarness& h) {
    Outcome out;
    auto* holder = eng::GameObject::Create("NetworkTimeHolder")->AddComponent<Holder>();
    auto handle = holder->StartCoroutine(NtpUtil::GetTimeStamp([&](LocalDateTime t) {
        ++out.calls;
        out.time = t;
    }));
    // A limit in real time, longer than the 10 s time-out of the resources' settings, which is the
    // longest one a request here runs with. A request that hangs then becomes a failed check
    // instead of a test that does not end.
    auto giveUp = steady_clock::now() + seconds(20);
    // Each turn needs both steps. The frame lets the coroutine look at the transfer, and the sleep
    // gives the network real time, which frames on the fake clock do not provide by themselves.
    while (handle.running() && steady_clock::now() < giveUp) {
        h.Frames(1);
        std::this_thread::sleep_for(milliseconds(2));
    }
    EXPECT_FALSE(handle.running()) << "the request did not end";
    // The callback writes to the local variable out by reference, so the coroutine must not
    // outlive this function. The holder is destroyed, and one more frame is run, before the
    // return.
    eng::GameObject::Destroy(&holder->gameObject());
    h.Frames(1);
    return out;
}
}  // namespace

TEST(NetworkTime, AnswersOfTheLocalServer) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    TlsTestServer server(h.dataDir());
    struct Case {
        const char* name;
        TlsTestServer::Reply reply;
        long timeoutMs;
        int expectedCalls;
        LocalDateTime expected;
    };
    // The value the callback gets when the server did answer but no time could be taken from the
    // answer.
    const LocalDateTime none = MinLocalDateTime();
    // A reply is the status, the body, a delay in milliseconds and, where given, a Date header.
    // The header is in GMT and Japan is nine hours ahead, so 00:05:03 becomes 09:05:03 and
    // 15:00:00 on 31 December becomes midnight on 1 January. The outcomes to keep apart are a
    // time, one call with the minimum time (a short 503), and no call (the time-out, or an
    // overlong body that has no usable header or comes with status 404).
    const Case cases[] = {
        {"good answer with a line break",
         {200, "Thu Dec 17 09:05:03 2026 JST\n", 0},
         5000,
         1,
         at(2026, 12, 17, 9, 5, 3)},
        {"wrong day name", {200, "Fri Dec 17 09:05:03 2026 JST", 0}, 5000, 1, none},
        {"status 503", {503, "Thu Dec 17 09:05:03 2026 JST", 0}, 5000, 1, none},
        {"empty body", {200, "", 0}, 5000, 1, none},
        {"slow reply past the time-out", {200, "Thu Dec 17 09:05:03 2026 JST", 3000}, 300, 0, none},
        {"an answer far longer than one line is cut off", {200, std::string(200000, 'x'), 0}, 5000, 0, none},
        {"a web page: its Date header, in Japan time",
         {200, "<html>hello</html>", 0, "Thu, 17 Dec 2026 00:05:03 GMT"},
         5000,
         1,
         at(2026, 12, 17, 9, 5, 3)},
        {"a web page whose Date header is a day later in Japan",
         {200, "<html></html>", 0, "Thu, 31 Dec 2026 15:00:00 GMT"},
         5000,
         1,
         at(2027, 1, 1, 0, 0, 0)},
        {"the time line wins over the Date header",
         {200, "Thu Dec 17 09:05:03 2026 JST", 0, "Fri, 01 Jan 2027 00:00:00 GMT"},
         5000,
         1,
         at(2026, 12, 17, 9, 5, 3)},
        {"a web page with a broken Date header", {200, "<html></html>", 0, "yesterday"}, 5000, 1, none},
        {"a long web page: cut off, its Date header read",
         {200, std::string(200000, 'x'), 0, "Thu, 17 Dec 2026 00:05:03 GMT"},
         5000,
         1,
         at(2026, 12, 17, 9, 5, 3)},
        {"a long error page",
         {404, std::string(200000, 'x'), 0, "Thu, 17 Dec 2026 00:05:03 GMT"},
         5000,
         0,
         none},
        {"status 503 with a Date header", {503, "busy", 0, "Thu, 17 Dec 2026 00:05:03 GMT"}, 5000, 1, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetReply(c.reply);
        // The port comes from the running server, and the certificate file is what makes the
        // client accept that server.
        NtpUtil::SetOptions(NtpUtil::Options{"127.0.0.1:" + std::to_string(server.port()), c.timeoutMs,
                                             server.caFile().string()});
        Outcome o = fetch(h);
        EXPECT_EQ(o.calls, c.expectedCalls);
        // Without a call, o.time still has its initial value and says nothing about the request,
        // so the time is compared only when a call is expected.
        if (c.expectedCalls) {
            EXPECT_EQ(o.time, c.expected);
        }
    }
    // None of the rows set a path, so this checks the default one.
    EXPECT_EQ(server.lastPath(), "/cgi-bin/time");

    // Another path on the host: any HTTPS site's front page tells the time by its Date header.
    server.SetReply({200, "<html></html>", 0, "Sat, 02 Jan 2027 01:00:00 GMT"});
    // The fourth field replaces the default path. The header's 01:00:00 GMT is 10:00:00 in Japan
    // on the same day.
    NtpUtil::Options page{"127.0.0.1:" + std::to_string(server.port()), 5000, server.caFile().string(), "/"};
    NtpUtil::SetOptions(page);
    Outcome o = fetch(h);
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.time, at(2027, 1, 2, 10, 0, 0));
    EXPECT_EQ(server.lastPath(), "/");
    // The options outlive the test, while the server and its certificate do not. Passing nullopt
    // drops the override, so that later tests read the settings files again.
    NtpUtil::SetOptions(std::nullopt);
}

TEST(NetworkTime, HttpDateTable) {
    struct Case {
        const char* text;
        std::optional<LocalDateTime> japan;
    };
    // The result is Japan time, GMT plus nine hours: 20:00:00 on the 17th is 05:00:00 on the 18th.
    // Second 60 is held at 59, so 23:59:60 on 31 December gives 08:59:59 on 1 January. The form is
    // fixed: a two-digit day, the zone GMT, and a day name that fits the date.
    const Case cases[] = {
        {"Thu, 17 Dec 2026 00:05:03 GMT", at(2026, 12, 17, 9, 5, 3)},
        {"Thu, 17 Dec 2026 20:00:00 GMT", at(2026, 12, 18, 5, 0, 0)},  // past midnight in Japan
        {"Thu, 31 Dec 2026 23:59:60 GMT", at(2027, 1, 1, 8, 59, 59)},  // a leap second
        {"Fri, 17 Dec 2026 00:05:03 GMT", std::nullopt},               // the wrong day name
        {"Thu, 17 Dec 2026 00:05:03 UTC", std::nullopt},
        {"Thu, 7 Dec 2026 00:05:03 GMT", std::nullopt},
        {"Thursday, 17-Dec-26 00:05:03 GMT", std::nullopt},
        {"Thu, 17 Dec 2026 24:05:03 GMT", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(NtpUtil::ParseHttpDate(c.text, error), c.japan);
        // The error text and the result go together: a refused date must leave a message, and an
        // accepted one must leave the text empty.
        EXPECT_EQ(error.empty(), c.japan.has_value());
    }
}

// The shipped settings name a public host; a run on the fake clock never asks it, only a peer on this
// machine, and an unusable path is refused like an unusable host.
TEST(NetworkTime, TheShippedHostAndWhatARunOnTheFakeClockAsks) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    NtpUtil::SetOptions(std::nullopt);
    const NtpUtil::Options shipped = NtpUtil::CurrentOptions();
    EXPECT_FALSE(shipped.host.empty());
    EXPECT_EQ(shipped.path, "/cgi-bin/time");
    EXPECT_EQ(NtpUtil::Url(shipped), "https://" + shipped.host + "/cgi-bin/time");
    struct Case {
        std::string host, path;
        bool asked;
    };
    // WillAsk judges the options without connecting, so nothing has to listen on port 8443. The
    // name 127.0.0.1.example.org begins like the loopback address but is a different host, so
    // comparing the beginning alone would not do. A path has to start with a slash and may not
    // carry a query.
    const Case cases[] = {
        {shipped.host, "/cgi-bin/time", false},
        {"127.0.0.1:8443", "/cgi-bin/time", true},
        {"localhost", "/", true},
        {"[::1]:443", "/cgi-bin/time", true},
        {"127.0.0.1.example.org", "/", false},
        {"127.0.0.1", "cgi-bin/time", false},
        {"127.0.0.1", "/time?x=1", false},
        {"", "/cgi-bin/time", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + c.path);
        NtpUtil::Options o;
        o.host = c.host;
        o.path = c.path;
        EXPECT_EQ(NtpUtil::WillAsk(o), c.asked);
    }
    // The loop above changed only local options, so this request still runs with the shipped
    // settings. The coroutine has to end by itself, without a callback.
    EXPECT_EQ(fetch(h).calls, 0);  // the shipped host, not asked
}

TEST(NetworkTime, NetworkErrorsCallNothing) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    TlsTestServer server(h.dataDir());
    // A good answer is ready, so a missing callback comes from the connection or the options and
    // not from what the server says.
    server.SetReply({200, "Thu Dec 17 09:05:03 2026 JST", 0});
    struct Case {
        const char* name;
        NtpUtil::Options options;
    };
    // The second row reaches the same running server, but without naming its certificate file, so
    // only trust is missing. In the last row the slash and the question mark would end the host
    // early and turn the rest of the address into a query.
    const Case cases[] = {
        {"closed port",
         {"127.0.0.1:" + std::to_string(TlsTestServer::ClosedPort()), 3000, server.caFile().string()}},
        {"certificate of an authority we do not trust",
         {"127.0.0.1:" + std::to_string(server.port()), 3000, ""}},
        {"no host configured", {"", 3000, ""}},
        {"host that would change the address", {"example.invalid/evil?", 3000, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NtpUtil::SetOptions(c.options);
        EXPECT_EQ(fetch(h).calls, 0);
    }
    NtpUtil::SetOptions(std::nullopt);
}

// The game keeps running while the answer is on its way: frames go on between the request and the answer.
TEST(NetworkTime, FramesGoOnWhileTheAnswerIsPending) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    TlsTestServer server(h.dataDir());
    // The answer is held back for 800 ms. With a sleep of 5 ms per turn that leaves room for up to
    // about 160 frames, far above the 20 asked for below, so a slow machine still passes.
    server.SetReply({200, "Thu Dec 17 09:05:03 2026 JST", 800});
    NtpUtil::SetOptions(
        NtpUtil::Options{"127.0.0.1:" + std::to_string(server.port()), 5000, server.caFile().string()});
    int calls = 0;
    auto* holder = eng::GameObject::Create("NetworkTimeHolder")->AddComponent<Holder>();
    auto handle = holder->StartCoroutine(NtpUtil::GetTimeStamp([&](LocalDateTime) { ++calls; }));
    int framesWhilePending = 0;
    auto giveUp = steady_clock::now() + seconds(20);
    while (handle.running() && steady_clock::now() < giveUp) {
        h.Frames(1);
        // Counts the frames after which the callback has not yet run; the frame that delivers the
        // answer is left out.
        framesWhilePending += calls == 0 ? 1 : 0;
        std::this_thread::sleep_for(milliseconds(5));
    }
    EXPECT_EQ(calls, 1);
    // A poll that waited for the whole transfer would end it within the first frame or two.
    EXPECT_GT(framesWhilePending, 20);
    NtpUtil::SetOptions(std::nullopt);
}

// The settings: the data folder's file names the host over the resources' shipped one, a relative
// certificate file is found beside that file, and what cannot work is a warning naming it.
TEST(NetworkTime, TheDataFolderSettingsNameTheHostAndTheCertificateBesideThem) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    fs::create_directories(h.dataDir() / "certs");
    TlsTestServer server(h.dataDir() / "certs");
    server.SetReply({200, "Thu Dec 17 09:05:03 2026 JST", 0});
    NtpUtil::SetOptions(std::nullopt);
    // The stream is a temporary, so the file is closed and complete when the statement ends,
    // before the settings are read. Each write replaces the whole file.
    auto writeSettings = [&](const std::string& json) {
        std::ofstream(h.dataDir() / NtpUtil::kDataFolderSettings) << json;
    };
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    // The path is written relative to the data folder, for example with the certs folder in front,
    // so it resolves only if the reader joins it to the folder of the settings file and not to the
    // working directory.
    const std::string ca = fs::relative(server.caFile(), h.dataDir()).string();
    writeSettings("{\"host\": \"" + host + "\", \"caFile\": \"" + ca + "\"}");
    NtpUtil::Options o = NtpUtil::CurrentOptions();
    EXPECT_EQ(o.host, host);
    EXPECT_EQ(fs::path(o.caFile), h.dataDir() / ca);
    // The file written above has no timeoutMs, so the value falls through to the layer below:
    // settings are merged key by key, not file by file.
    EXPECT_EQ(o.timeoutMs, 10000);  // from the resources' file
    EXPECT_EQ(fetch(h).calls, 1);
    // A time-out out of range is held within the limits, with a warning (1e30 once became 5 ms).
    for (auto [given, used] : {std::pair<std::string, long>{"1e30", NtpUtil::kMaxTimeoutMs},
                               {"-5", NtpUtil::kMinTimeoutMs},
                               {"0", NtpUtil::kMinTimeoutMs},
                               {"2500", 2500}}) {
        SCOPED_TRACE(given);
        writeSettings("{\"host\": \"" + host + "\", \"timeoutMs\": " + given + "}");
        const int warnings = eng::Log::WarningCount();
        // The file changes on each turn and nothing asks for a reload, so CurrentOptions has to
        // read it again on every call.
        EXPECT_EQ(NtpUtil::CurrentOptions().timeoutMs, used);
        // The three values that are pulled to a limit must each add a warning, and 2500, which is
        // within the limits, must not.
        EXPECT_EQ(eng::Log::WarningCount() > warnings, given != "2500");
    }
    writeSettings("{\"host\": \"" + host + "\", \"caFile\": \"" + ca + "\"}");

    struct Case {
        std::string name, settings, logged;
    };
    // Each row fails at a different stage: the check of the host name, the look-up of the
    // certificate file, and the connection to a server whose certificate is not accepted. The last
    // column is the text that lets a reader of the log tell them apart.
    const Case cases[] = {
        {"invalid host", "{\"host\": \"a b\"}", "invalid host"},
        {"missing certificate file", "{\"host\": \"" + host + "\", \"caFile\": \"none.pem\"}", "none.pem"},
        {"refused certificate", "{\"host\": \"" + host + "\", \"caFile\": \"\"}", "certificate refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.settings);
        const int warnings = eng::Log::WarningCount();
        // Googletest allows one capture of stderr at a time, so it is ended right after the
        // request, before the checks and before the next row begins.
        testing::internal::CaptureStderr();
        Outcome got = fetch(h);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(got.calls, 0);
        EXPECT_GT(eng::Log::WarningCount(), warnings);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

TEST(NetworkTime, ParseTable) {
    struct Case {
        const char* text;
        std::optional<LocalDateTime> time;
    };
    // Blanks around the line are accepted, but the inside must match exactly, down to single
    // spaces and two-digit fields. 7 December 2026 is a Monday, so the row with the padded day is
    // refused for its padding and not for its day name. 29 February is accepted in 2024, a leap
    // year, and refused in 2027.
    const Case cases[] = {
        {"Thu Dec 17 09:05:03 2026 JST", at(2026, 12, 17, 9, 5, 3)},
        {"  \tThu Dec 17 09:05:03 2026 JST\r\n", at(2026, 12, 17, 9, 5, 3)},
        {"Mon Feb 29 23:59:59 2027 JST", std::nullopt},  // no 29 February in 2027
        {"Thu Feb 29 00:00:00 2024 JST", at(2024, 2, 29, 0, 0, 0)},
        {"Thu Dec 7 09:05:03 2026 JST", std::nullopt},   // a single-digit day
        {"Mon Dec  7 09:05:03 2026 JST", std::nullopt},  // a day padded with a space
        {"Thu Dec 17 9:05:03 2026 JST", std::nullopt},
        {"Thu Dec 17 24:00:00 2026 JST", std::nullopt},
        {"Thu Dec 17 09:05:03 2026 UTC", std::nullopt},
        {"Thu Dec 17 09:05:03 2026 JST extra", std::nullopt},
        {"Thu Dec 17 09:05:03  2026 JST", std::nullopt},
        {"Thu Xyz 17 09:05:03 2026 JST", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto t = NtpUtil::ParseTime(c.text, error);
        EXPECT_EQ(t, c.time);
        EXPECT_EQ(error.empty(), c.time.has_value());
    }
}
