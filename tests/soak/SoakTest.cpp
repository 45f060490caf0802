// The soak: ten minutes of game time of seeded random touches on whatever the screens offer (a control that
// is up, a point anywhere, a drag that steers in play), from the logo on, through every screen the game
// has. After every change of screen the store is read back from its file whole: it reads without damage,
// and the progress it holds never goes back. Run by `make soak` under AddressSanitizer and LeakSanitizer
// (a crash or a leak fails it there); ZOMBIE_SOAK_SEED and ZOMBIE_SOAK_MINUTES change the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>

#include "core/AppData.h"
#include "core/MySceneController.h"
#include "core/SaveData.h"
#include "core/SceneRoute.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Toggle.h"
#include "tests/playthrough/Hand.h"
#include "tests/playthrough/PlayWalk.h"
#include "tests/playthrough/ScreenPoint.h"
#include "tests/screens/ScreenTestSupport.h"

namespace fs = std::filesystem;
using SceneId = ConstValue::SceneId;

namespace {

/// Game time the random touches may stay on one screen before the soak moves on to another.
constexpr long long kHoldSeconds = 40;

long long envNumber(const char* name, long long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoll(v) : fallback;
}

/// The store's file read back after a change of screen: it must read whole, and the progress it holds
/// (the furthest stage open, the experience, the keys of what was won) never goes back.
class StoreReadBack {
public:
    explicit StoreReadBack(fs::path data) : data_(std::move(data)) {}

    /// Failures found in this read, "" when it held.
    std::string Check() {
        const fs::path file = eng::Prefs::Instance().file();
        if (!fs::exists(file)) return "";  // nothing stored yet
        std::string failures;
        {
            eng::Prefs fresh(file);  // the store as the next start of the game would read it
            if (!fresh.SavingProblem().empty())
                failures += "the store does not read: " + fresh.SavingProblem() + "\n";
            const int open = fresh.GetInt(SaveData::KEY_OPEN_STAGE, 11);
            if (open < openStage_)
                failures += "the furthest stage went back from " + std::to_string(openStage_) + " to " +
                            std::to_string(open) + "\n";
            openStage_ = std::max(openStage_, open);
            const std::string exp = fresh.GetString(SaveData::KEY_USER_EXP, "");
            const long long expValue = exp.empty() ? 0 : std::stoll(exp, nullptr, 16);
            if (expValue < userExp_)
                failures += "the experience went back from " + std::to_string(userExp_) + " to " + exp + "\n";
            userExp_ = std::max(userExp_, expValue);
        }
        for (const auto& entry : fs::directory_iterator(data_))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                failures += "the store was put aside as damaged: " + entry.path().string() + "\n";
        std::ifstream in(file);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return failures + "the store file is not whole\n";
        std::set<std::string> keys;
        for (const char* section : {"int", "float", "string"})
            if (j.contains(section))
                for (auto& [key, value] : j[section].items()) keys.insert(key);
        for (const std::string& key : kept_)
            if (!keys.count(key)) failures += "the key " + key + " was lost\n";
        for (const std::string* key :
             {&SaveData::KEY_OPEN_STAGE, &SaveData::KEY_USER_EXP, &SaveData::KEY_HAVE_PLAYER_ID,
              &SaveData::KEY_POSSESSION_WEAPONS, &SaveData::KEY_HIGH_SCORES, &SaveData::KEY_HIGH_EVALUATIONS,
              &SaveData::AGREE_CONDITIONS})
            if (keys.count(*key)) kept_.insert(*key);
        ++reads_;
        return failures;
    }
    int Reads() const { return reads_; }

private:
    fs::path data_;
    int openStage_ = 0;
    long long userExp_ = 0;
    std::set<std::string> kept_;
    int reads_ = 0;
};

/// The controls a player could tap now: buttons and toggles that are up and take taps.
std::vector<eng::Selectable*> offeredControls() {
    std::vector<eng::Selectable*> out;
    for (eng::Selectable* s : eng::GameObject::FindObjectsOfType<eng::Selectable>())
        if (playthrough::Offered(s) && (dynamic_cast<eng::Button*>(s) || dynamic_cast<eng::Toggle*>(s)))
            out.push_back(s);
    return out;
}

/// The screens outside play a player reaches from the menu, as they are built.
std::vector<SceneId> screensOutsidePlay() {
    std::vector<SceneId> out;
    for (SceneId id : {SceneId::Menu, SceneId::Stage, SceneId::Story, SceneId::Option, SceneId::Synthesis,
                       SceneId::Equip, SceneId::StoryList, SceneId::EndRoll, SceneId::NextCircling})
        if (SceneRoute::IsBuilt(id)) out.push_back(id);
    return out;
}

TEST(Soak, TenMinutesOfRandomTouchesAcrossEveryScreen) {
    const uint64_t seed = static_cast<uint64_t>(envNumber("ZOMBIE_SOAK_SEED", 20261227));
    const long long minutes = envNumber("ZOMBIE_SOAK_MINUTES", 10);
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    SelectableController::IsPress = false;
    h.engine().StartScene(static_cast<int>(SceneId::Logo));
    const long long frames = minutes * 60 * eng::Application::targetFrameRate();

    std::mt19937_64 random(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    auto point = [&] {
        return eng::Vec2{std::uniform_real_distribution<float>(0, 750)(random),
                         std::uniform_real_distribution<float>(0, 1334)(random)};
    };
    playthrough::Hand hand;
    StoreReadBack store(h.dataDir());
    std::map<std::string, long long> visited;  // screen -> frames spent on it
    std::string scene;
    long long sceneSince = 0, dragUntil = 0;
    int failures = 0, teleports = 0;
    const std::vector<SceneId> outside = screensOutsidePlay();
    std::set<std::string> built;
    {
        const auto& names = eng::SceneManager::Instance().buildList();
        for (size_t i = 0; i < names.size(); ++i)
            if (SceneRoute::IsBuilt(static_cast<SceneId>(i))) built.insert(names[i]);
    }

    std::set<std::string> entered;
    // What a frame shows: a change of screen reads the store back; every built screen that is up counts,
    // the ones loaded over another (the loading screen, the stick question) too.
    auto observe = [&](long long f) {
        const bool loading = MySceneController::IsLoadScene(SceneId::NowLoading);
        const std::string now = ActiveSceneName();
        if (!loading && now != scene) {
            scene = now;
            sceneSince = f;
            hand.ForgetTaps();
            const std::string problem = store.Check();
            if (!problem.empty()) {
                ++failures;
                ADD_FAILURE() << "after arriving at " << scene << " (frame " << f << "):\n" << problem;
            }
        }
        const auto& names = eng::SceneManager::Instance().buildList();
        for (size_t i = 0; i < names.size(); ++i)
            if (built.count(names[i]) && MySceneController::IsLoadScene(static_cast<SceneId>(i))) {
                ++visited[names[i]];
                entered.insert(names[i]);
            }
        return loading;
    };
    // Random touches seldom find the way into a stage, and the stick question comes only with the first one
    // (and never once the options screen set the stick): the first arrival at the menu goes through the
    // stage selection into stage 1-1 the way a player would, and the random touches take over again once
    // it plays.
    const std::string play = eng::SceneManager::Instance().buildList()[static_cast<size_t>(SceneId::Game)];
    const long long holdFrames = kHoldSeconds * eng::Application::targetFrameRate();

    for (long long f = 0; f < frames; ++f) {
        const bool loading = observe(f);
        if (f < dragUntil) {
            if (chance(0.1)) {
                const eng::Vec2 d = point() - eng::Vec2{375, 667};
                hand.Steer(point(), d);
            }
        } else {
            hand.Lift();
            if (!hand.Tapping() && chance(1.0 / 8)) {
                const double roll = std::uniform_real_distribution<double>(0, 1)(random);
                if (roll < 0.6) {
                    auto controls = offeredControls();
                    if (!controls.empty())
                        hand.Tap(playthrough::CentreOf(controls[pick(controls.size())]->gameObject()));
                } else if (roll < 0.85) {
                    hand.Tap(point());
                } else {
                    hand.Steer(point(), point() - eng::Vec2{375, 667});
                    dragUntil = f + 10 + static_cast<long long>(pick(90));
                }
            }
        }
        // A screen that holds the touches for a while is left for a screen not entered yet, else for the one
        // seen least, so that every screen gets its share.
        const bool toPlay = built.count(play) && !entered.count(play);
        if (!loading && (f - sceneSince > holdFrames || (toPlay && scene == "Menu")) && !outside.empty()) {
            SelectableController::IsPress = false;
            hand.Lift();
            ++teleports;
            if (toPlay) {
                MySceneController::ChangeScene(SceneId::Stage, true, ConstValue::BgmIndex::Common);
                playthrough::PlayWalk walk(h, seed);
                walk.Aim(1, 1);
                const long long start = f;
                walk.Until(
                    [&] {
                        observe(f);
                        ++f;
                        return entered.count(play) && !MySceneController::IsLoadScene(SceneId::NowLoading);
                    },
                    std::max(0LL, std::min(holdFrames * 2, frames - f)));
                sceneSince = f;
                std::printf("soak: walked into a stage in %lld frames\n", f - start);
                continue;
            }
            const auto& names = eng::SceneManager::Instance().buildList();
            SceneId next = outside.front();
            auto seen = [&](SceneId id) { return visited[names[static_cast<size_t>(id)]]; };
            for (SceneId id : outside)
                if (seen(id) < seen(next)) next = id;
            MySceneController::ChangeScene(next, true, ConstValue::BgmIndex::Common);
            sceneSince = f;
        }
        hand.BeforeFrame();
        h.Frames(1);
    }
    hand.Lift();
    h.Frames(2);
    const std::string last = store.Check();
    EXPECT_TRUE(last.empty()) << last;
    std::printf(
        "soak: seed %llu, %lld frames (%lld min of game time), %d store reads, %d moves to another screen\n",
        static_cast<unsigned long long>(seed), frames, minutes, store.Reads(), teleports);
    for (const auto& [name, n] : visited)
        std::printf("  %-18s %6.1f s\n", name.c_str(), n / 30.0);  // overlaps: shown together
    std::string notReached;
    for (const std::string& name : built)
        if (!entered.count(name)) notReached += " " + name;
    if (!notReached.empty()) std::printf("  not reached:%s\n", notReached.c_str());
    EXPECT_TRUE(notReached.empty()) << "screens never entered:" << notReached;
    EXPECT_EQ(failures, 0);
    EXPECT_GE(visited.size(), 4u) << "the touches stayed on too few screens";
}

}  // namespace
