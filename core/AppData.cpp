/*
 * Ties the master tables, the saved player data and the engine's services together for the rest of
 * the game. The constructor builds the data objects; Start then launches a coroutine that sets up
 * timers and characters, waits for the sound and ad managers and hides the banners. Sound requests
 * pass through here so that the saved on/off flags are checked before SoundManager is reached.
 * Stage, story and follower lookups depend on the current AreaId, StageId and StoryId, and the
 * player's level row is looked up once and then kept in lvData.
 */
#include "core/AppData.h"

#include <cmath>

#include "core/Localize.h"
#include "core/SelectableController.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceScreen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "services/AdManager.h"
#include "services/LocalNotificationUtil.h"
#include "services/NtpUtil.h"
#include "services/SocialUtil.h"

ENG_REGISTER_COMPONENT(AppData);

AppData::AppData() {
    // The tables come first because SaveData is constructed with a reference to them.
    db = std::make_unique<DbData>();
    saveData = std::make_unique<::SaveData>(*db, *this);
    localize = std::make_unique<::Localize>();
    SelectableController::IsPress = false;
    // The lambda holds a bare this; the second argument names the owner under which OnDestroy and
    // the destructor remove it, so the event cannot call a dead object.
    sceneChangedId = eng::SceneManager::Instance().activeSceneChanged.Add(
        [this](eng::Scene* before, eng::Scene* now) { changeScene(before, now); }, this);
}

AppData::~AppData() { eng::SceneManager::Instance().activeSceneChanged.RemoveOwner(this); }

void AppData::OnDestroy() { eng::SceneManager::Instance().activeSceneChanged.RemoveOwner(this); }

void AppData::AwakeAtOnce() {
    // The game's diagnostic messages are switched off; warnings and errors still show. A debug level asked
    // for on the command line stays.
    if (eng::Log::Level() == eng::LogLevel::Info) eng::Log::SetLevel(eng::LogLevel::Warning);
}

// Clears the shared press flag, so that one left set in the old scene does not carry over into the
// new one.
void AppData::changeScene(eng::Scene*, eng::Scene*) { SelectableController::IsPress = false; }

void AppData::Start() { StartCoroutine(InitialSetting()); }

void AppData::Update() {
    eng::Scene* active = eng::SceneManager::GetActiveScene();
    // Having no active scene counts as being outside the game scene, so the periodic clean-up runs
    // then too.
    if (!active || active->buildIndex() != static_cast<int>(ConstValue::SceneId::Game))
        UnLoadMemoryInUpdate();
}

void AppData::buildPlayers() {
    const auto& hp = SaveData().PlayerHp();
    for (int id : SaveData().HavePlayerId()) {
        auto it = hp.find(id);
        // A character without a saved value starts at the full hit points for the current level.
        float nowHp = it != hp.end() ? it->second : static_cast<float>(GetMaxHp(id));
        havePlayerDict.insert_or_assign(id, IOwnedCharacter::Make(id, nowHp));
    }
}

eng::Routine AppData::InitialSetting() {
    healStaminaTimer.emplace(SaveData().StaminaHealTime(),
                             static_cast<float>(ConstValue::STAMINA_HEAL_INTERVAL));
    healNoPlayHpTimer.emplace(SaveData().NoPlayHpHealTime(),
                              static_cast<float>(ConstValue::NO_PLAY_HP_HEAL_INTERVAL));
    buildPlayers();
    Stamina = static_cast<float>(SaveData().StaminaPoint());
    eng::Input::SetMultiTouchEnabled(false);
    // Startup takes the same path as a return from pause, which registers for notifications and
    // asks for the network time.
    OnGamePause(false);

    SoundManager* sound = nullptr;
    while (!(sound = SoundManager::Instance())) co_await eng::Wait::NextFrame();
    // The saved volume is scaled by 0.8 on its way to the sound manager, as in ChangeBgmVolume: a
    // saved 0.5 plays at 0.4.
    sound->ChangeBGMVolume(SaveData().BgmVolume() * 0.8f);
    sound->ChangeSeVolume(SaveData().SeVolume() * 0.8f);

    // Checked in this frame first; the step after the wait always comes a frame later.
    for (;;) {
        bool both = ADGBannerManager::Instance() && ADGMovieManager::Instance();
        co_await eng::Wait::NextFrame();
        if (both) break;
    }
    co_await eng::Wait::NextFrame();
    AdManager::HideBanner(AdManager::BannerPosition::Bottom);
    AdManager::HideBanner(AdManager::BannerPosition::Top);
    AdManager::SetDelegate(MovieCallBack::onClose, AdAction<>([this] { adCloseCommon(); }), true);
}

void AppData::adCloseCommon() {
    eng::DeviceScreen::SetOrientation(eng::DeviceScreen::Orientation::Portrait);
    ResumBgm();
}

void AppData::OnGamePause(bool pause) {
    // Only the return from a pause has work to do.
    if (pause) return;
    LocalNotificationUtil::RegisterForNotifications(true, false);
    // Without a network the earlier time difference is dropped rather than kept in use.
    if (!IsNetwork()) timeDifference.reset();
    bool configured = NtpUtil::WillAsk(NtpUtil::CurrentOptions());
    // Warns only when the state changes from configured to not configured, so repeated resumes do
    // not repeat the message.
    if (!configured && timeServiceConfigured)
        eng::LogWarning(
            "no network time service is asked (Settings/NetworkTime host; a run on the fake clock asks only "
            "this "
            "machine): no login bonus, and stamina and hit points "
            "regenerate on the device clock");
    timeServiceConfigured = configured;
    // The answer can come many frames later; the handle gives null if this object has gone by
    // then, and the time is ignored.
    eng::Handle<AppData> self(this);
    StartCoroutine(NtpUtil::GetTimeStamp([self](LocalDateTime t) {
        if (AppData* app = self.Get()) app->setNetworkTime(t);
    }));
}

// ---- sound ----

void AppData::BgmPlay(ConstValue::BgmIndex bgmIndex, bool restart, float pitch, const std::string& path) {
    if (!SaveData().PlayBgmFlag()) return;
    if (SoundManager* s = SoundManager::Instance())
        s->PlayBGM(std::string(ConstValue::Name(bgmIndex)), restart, pitch, path);
}

void AppData::BgmPause(ConstValue::BgmIndex bgmIndex, bool isForcePause) {
    if (!SaveData().PlayBgmFlag()) return;
    if (SoundManager* s = SoundManager::Instance())
        s->PauseBGM(std::string(ConstValue::Name(bgmIndex)), isForcePause);
}

void AppData::ResumBgm() {
    if (!SaveData().PlayBgmFlag()) return;
    if (SoundManager* s = SoundManager::Instance()) s->ResumBGM();
}

void AppData::PlaySe(const std::string& name, bool loop, float delay, bool restart, const std::string& path) {
    if (!SaveData().PlaySeFlag()) return;
    if (SoundManager* s = SoundManager::Instance()) s->PlaySE(name, loop, delay, restart, path);
}

void AppData::PlaySe(ConstValue::SeIndex se, bool loop, float delay, bool restart, const std::string& path) {
    PlaySe(std::string(ConstValue::Name(se)), loop, delay, restart, path);
}

// Gives 0 while effects are switched off, otherwise the saved volume without the 0.8 scaling.
float AppData::GetSeVolume() { return SaveData().PlaySeFlag() ? SaveData().SeVolume() : 0.0f; }

void AppData::BgmOption(bool bgmPlayFlag) {
    // The choice is saved even when there is no sound manager yet to act on it.
    SaveData().SetPlayBgmFlag(bgmPlayFlag);
    SoundManager* s = SoundManager::Instance();
    if (!s) return;
    if (!bgmPlayFlag)
        s->StopBGM(true);
    else
        s->PlayBGM(std::string(ConstValue::Name(ConstValue::BgmIndex::Common)));
}

void AppData::SeOption(bool sEPlayFlag) {
    // Stored before the click is played, because PlaySe reads this same flag and would stay silent
    // otherwise.
    SaveData().SetPlaySeFlag(sEPlayFlag);
    if (sEPlayFlag) PlaySe(ConstValue::SeIndex::ButtonPress, false, 0, true);
}

void AppData::ChangeBgmVolume(float volume) {
    if (volume == SaveData().BgmVolume()) return;
    SaveData().SetBgmVolume(volume);
    if (SoundManager* s = SoundManager::Instance()) s->ChangeBGMVolume(volume * 0.8f);
}

void AppData::ChangeSeVolume(float volume) {
    if (volume == SaveData().SeVolume()) return;
    SaveData().SetSeVolume(volume);
    if (SoundManager* s = SoundManager::Instance()) s->ChangeSeVolume(volume * 0.8f);
    // Plays a click at the new volume so the player can hear the change; an unchanged value has
    // already returned above.
    if (SaveData().PlaySeFlag()) PlaySe(ConstValue::SeIndex::ButtonPress, false, 0, true);
}

// ---- queries ----

LvEntity& AppData::LvData() {
    // Looked up once and then reused, so a change of the saved experience alone does not alter the
    // row returned here.
    if (!lvData) {
        lvData = Db().GetLvDataByExp(SaveData().UserExp());
        if (!lvData) {
            // More experience than the table covers: the highest level there is.
            for (int lv = 1; auto row = Db().GetLvDataByKey(lv); ++lv) lvData = row;
            if (!lvData) {
                eng::LogError("m_lv has no rows: the level is unknown");
                // An empty row is stored so that the reference returned below is valid even with
                // an empty table.
                lvData.emplace();
            }
        }
    }
    return *lvData;
}

// Uses the current level when none is given. An unknown character or level gives 0, not an error.
int AppData::GetMaxHp(int playerId, std::optional<int> lv) {
    const PlayerEntity* player = Db().PlayerList().Find(playerId);
    if (!player) return 0;
    if (!lv) return player->MaxHpAt(LvData().Hp);
    auto row = Db().GetLvDataByKey(*lv);
    return row ? player->MaxHpAt(row->Hp) : 0;
}

bool AppData::IsNormalStage() { return Db().AreaList().Contains(AreaId); }

StageEntity* AppData::GetNowStage() {
    // Null if either the area or the stage within it is missing, so callers must check.
    auto* area = Db().StageList().Find(AreaId);
    return area ? area->Find(StageId) : nullptr;
}

StoryEntity* AppData::GetStory() { return Db().StoryList().Find(StoryId); }

ZadovaEntity* AppData::GetZadova(int pikminareaSequenceNo) {
    auto* area = Db().ZadovaDict().Find(AreaId);
    return area ? area->Find(pikminareaSequenceNo) : nullptr;
}

// Gives a factor to multiply a speed by: 200 becomes 160 in shallow swamp and 100 in deep.
float AppData::SpeedInSwamp(ConstValue::SwampPattern swampPattern) const {
    switch (swampPattern) {
        case ConstValue::SwampPattern::Shallow:
            return 0.8f;
        case ConstValue::SwampPattern::Deep:
            return 0.5f;
        default:
            return 1.0f;
    }
}

std::shared_ptr<eng::Sprite> AppData::GetEvalueationSprite(int key) {
    auto it = evaluationSpriteList.find(key);
    if (it == evaluationSpriteList.end())
        it = evaluationSpriteList
                 .emplace(key, eng::Resources::Load<eng::Sprite>(ConstValue::EVALUATION_EFFECT_PATH +
                                                                 std::to_string(key)))
                 .first;
    return it->second;
}

void AppData::GCColect(bool) {
    eng::Resources::RequestGC();
    eng::Resources::UnloadUnusedAssets();
}

void AppData::UnLoadMemoryInUpdate() {
    long long frame = eng::Time::frameCount();
    // The two jobs alternate 15 frames apart, so they never share a frame: collection at frame 60,
    // unloading at 75, collection again at 90.
    if (frame % 30 == 0)
        eng::Resources::RequestGC();
    else if (frame % 30 == 15)
        eng::Resources::UnloadUnusedAssets();
}

// Opens the check scene over the current one, the first time only. True means it is opening and
// onClose has been stored; false means onClose was dropped, so the caller has to carry on by
// itself.
bool AppData::StartPuniConCheck(std::function<void()> onClose) {
    if (SaveData().ConfirmPuniCon()) return false;
    SelectableController::IsPress = true;
    SaveData().SetConfirmPuniCon(true);
    PuniConCheck = std::move(onClose);
    eng::SceneManager::LoadSceneAsync(static_cast<int>(ConstValue::SceneId::StartPuniConCheck),
                                      eng::LoadSceneMode::Additive);
    // Written out at once, so the confirmation does not wait for a later save.
    eng::Prefs::Instance().Save();
    return true;
}

void AppData::Authentication() {
    eng::Handle<AppData> self(this);
    // Set before the request starts, so the handler is in place when success is reported. It holds
    // a handle because the static callback can outlive this object.
    SocialUtil::OnAuthenticationSuccess = [self] {
        AppData* app = self.Get();
        if (!app) return;
        app->IsShowLeaderboard = true;
        if (!app->IsShowLeaderboardAction.empty()) app->IsShowLeaderboardAction.Invoke(true);
    };
    SocialUtil::Authentication();
}

// ---- developer operations ----

void AppData::DebugInit() {
    saveData = std::make_unique<::SaveData>(*db, *this);
    // The cached level came from the old save data's experience, so it is dropped and looked up
    // afresh on next use.
    lvData.reset();
    autoButtonFlag = false;
}

void AppData::DebugFullHeal() {
    // The characters in memory and the saved hit points are separate copies, so both are healed.
    for (auto& [id, player] : havePlayerDict) player->NoGameChangeHp();
    SaveData().AllHpFullHeal();
}

void AppData::DebugLvUp(int lv) {
    // The cached row is replaced by hand because LvData() would go on returning the old one after
    // the experience changes.
    if (auto row = Db().GetLvDataByKey(lv)) lvData = row;
    SaveData().SetUserExp(Db().GetNecessaryExp(lv));
}
