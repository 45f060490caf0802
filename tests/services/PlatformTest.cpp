// The platform stand-ins as a run uses them: scripted by the data folder's platform.json, device facts,
// and the call record a headless run leaves behind.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/platform/DeviceScreen.h"
#include "engine/platform/PlatformLog.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "services/ADGBannerManager.h"
#include "services/ADGMovieManager.h"
#include "tests/services/ServicesTestSupport.h"

TEST(Platform, DataFolderFileScriptsTheStandIns) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    EXPECT_EQ(eng::DeviceScreen::dpi(), 160.0f);
    // The harness has already started with the defaults, as the 160 dpi above shows, so the new
    // file counts only after ReloadSettings. The temporary stream closes the file at the end of
    // this statement.
    std::ofstream(h.dataDir() / "platform.json")
        << R"({"device": {"dpi": 320, "orientation": "LandscapeRight", "reachability": "NotReachable",
                          "reachabilitySchedule": [[3, "ViaCarrier"]]},
               "video": {"watchMs": 42}})";
    auto* p = eng::Platform::Current();
    p->ReloadSettings();
    EXPECT_EQ(eng::DeviceScreen::dpi(), 320.0f);
    EXPECT_EQ(eng::DeviceScreen::orientation(), eng::DeviceScreen::Orientation::LandscapeRight);
    EXPECT_EQ(eng::Device::internetReachability(), eng::NetworkReachability::NotReachable);
    EXPECT_EQ(p->settings().Int("video", "watchMs", 0), 42);
    // The file has a "video" section without this key, so the merge goes down to single keys;
    // replacing the whole section would give the fallback 0.
    EXPECT_EQ(p->settings().Int("video", "loadDelayMs", 0), 1000);  // the defaults stay under the file
    // The schedule's entry [3, "ViaCarrier"] takes over from the fixed NotReachable within these
    // three frames.
    h.Frames(3);
    EXPECT_EQ(eng::Device::internetReachability(), eng::NetworkReachability::ViaCarrier);
}

TEST(Platform, BrokenSettingsAreReportedAndTheDefaultsStay) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // The object is not closed, so the text is not valid JSON and the file is refused as a whole,
    // with a single error.
    std::ofstream(h.dataDir() / "platform.json") << R"({"video": {"watchMs": "long"}, )";
    int errors = eng::Log::ErrorCount();
    auto* p = eng::Platform::Current();
    p->ReloadSettings();
    EXPECT_EQ(eng::Log::ErrorCount(), errors + 1);
    // 15000 is the built-in default. The fallback 0 would mean that the defaults had been lost
    // together with the broken file.
    EXPECT_EQ(p->settings().Int("video", "watchMs", 0), 15000);

    std::ofstream(h.dataDir() / "platform.json") << R"({"video": {"watchMs": "long"}})";
    p->ReloadSettings();
    // This time the file is valid, so its string hides the default of 15000 and the caller's
    // fallback is returned. The odd value 7 shows which of the two was used.
    EXPECT_EQ(p->settings().Int("video", "watchMs", 7),
              7);  // a wrong type gives the fallback, with a message
    EXPECT_EQ(eng::Log::ErrorCount(), errors + 2);
}

// The managers as the start-up scenes place them: the built templates, a headless run, and the record
// of every call in the data folder.
TEST(Platform, HeadlessRunOfTheTemplatesLeavesTheCallRecord) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    for (auto path : {"Templates/Services/ADGBannerManager", "Templates/Services/ADGMovieManager"}) {
        auto t = eng::Resources::Load<eng::Template>(path);
        ASSERT_TRUE(t) << path;
        t->Instantiate();
    }
    ASSERT_NE(ADGBannerManager::Instance(), nullptr);
    ASSERT_NE(ADGMovieManager::Instance(), nullptr);
    ADGBannerManager::Instance()->ShowADG(ADGBannerManager::ADGType::Bottom);
    // Long enough for the video to load, which takes 1000 ms by default, and for the interstitial
    // to open and close without a tap.
    h.Seconds(5);
    EXPECT_TRUE(ADGMovieManager::Instance()->IsLoaded());

    // The platform is still running here, so the record has to reach the file during the run and
    // not only at its end.
    auto text = eng::Device::ReadFile(h.dataDir() / "platform_calls.jsonl");
    ASSERT_TRUE(text);
    std::set<std::string> who;
    std::set<std::string> calls;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        auto e = nlohmann::json::parse(line);
        who.insert(e["who"].get<std::string>());
        calls.insert(e["call"].get<std::string>());
        EXPECT_TRUE(e.contains("frame") && e.contains("id") && e.contains("args") && e.contains("thread"));
    }
    EXPECT_TRUE(who.count("banner") && who.count("interstitial") && who.count("video") &&
                who.count("device"));
    // The last two names differ only in the case of one letter, and both must be present.
    for (auto c :
         {"initADG", "initInterADG", "showInterADG", "reply:ADGReceiveAd", "getVampInstance", "load",
          "event:onReceive", "reply:ADGInterstitialClose", "delivered:onReceive", "delivered:OnReceive"})
        EXPECT_TRUE(calls.count(c)) << c;
    // A call asked every frame is in the record only when its answer changes.
    std::map<std::string, std::vector<std::string>> answers;
    // A second stream, because the first one has been read to its end.
    std::istringstream again(*text);
    for (std::string line; std::getline(again, line);) {
        auto e = nlohmann::json::parse(line);
        // The key joins who, id and call, so the answers for one ad are not compared with those
        // for another. Only the first argument, the answer itself, is kept, in the order of the
        // record.
        if (e["call"] == "canCallADG" || e["call"] == "isReady")
            answers[e["who"].get<std::string>() + e["id"].get<std::string>() + e["call"].get<std::string>()]
                .push_back(e["args"][0].get<std::string>());
    }
    // With no polls in the record the loop below would check nothing and pass.
    EXPECT_FALSE(answers.empty());
    // Neighbours must differ: the answers A, B, A are fine, while A, A means that an unchanged
    // answer was recorded again.
    for (const auto& [poll, list] : answers)
        for (size_t i = 1; i < list.size(); ++i) EXPECT_NE(list[i], list[i - 1]) << poll;
    // Ids come from Settings/Ads.json.
    EXPECT_EQ(ADGBannerManager::Instance()->BottomBanner.AndroidLocationID, "48548");
    EXPECT_EQ(ADGMovieManager::Instance()->AndroidPlacementId, "59755");
}

// The record of the run before is kept once, as ".1"; an older one gives way.
TEST(Platform, ThePreviousRunsRecordIsKeptOnce) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    const auto file = h.dataDir() / "calls.jsonl";
    // The numbers 1 and 0 mark which run each file comes from, so the checks can tell which one
    // survived.
    std::ofstream(file) << "{\"run\": 1}\n";
    std::ofstream(h.dataDir() / "calls.jsonl.1") << "{\"run\": 0}\n";
    {
        // The inner scope ends the log before the files are read, so the new record has been
        // written out by then.
        eng::PlatformLog log(file);
        log.Record("device", "", "settings");
    }
    // Run 1 has moved to ".1" and run 0 is gone. The older file is replaced and not pushed on to
    // ".2", so the number of files does not grow.
    EXPECT_EQ(eng::Device::ReadFile(h.dataDir() / "calls.jsonl.1").value_or(""), "{\"run\": 1}\n");
    EXPECT_NE(eng::Device::ReadFile(file).value_or("").find("\"settings\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(h.dataDir() / "calls.jsonl.2"));
}
