#pragma once
// The game-wide state object: a scene component created in the first scene and kept until the game ends
// (SceneSingleton). Owns the persisted store (SaveData), the master-data reader (DbData) and the text
// localiser (Localize); carries what one screen hands to the next (area, stage, story, the chosen
// character, the boss hand-over), the owned characters, the live stamina and the two regeneration timers.
// Game code plays music and effects through it, so the player's sound switches apply everywhere.
//
// Start-up (InitialSetting, from the first frame): the regeneration timers from the stored base times, the
// owned characters, stamina, multi-touch off, the network time; then, frame by frame, the sound manager's
// volumes once it exists, and once both ad managers exist the banners hidden and the video-close handler
// registered.
//
// Operations are defined by topic: AppData.cpp (lifecycle, sound, queries), AppDataStamina.cpp
// (stamina and idle regeneration), AppDataWeaponSpec.cpp (weapon texts), AppDataResults.cpp (the end of a
// stage and its results), AppDataStory.cpp (which screen follows a stage choice and a result, the boss
// hand-over).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CharacterRows.h"
#include "core/ConstValue.h"
#include "core/DbData.h"
#include "core/IAppDataView.h"
#include "core/IOwnedCharacter.h"
#include "core/SaveData.h"
#include "core/SceneSingleton.h"
#include "core/Timer.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "services/LocalDateTime.h"

class IClearBonusPanel;
class Localize;
namespace eng {
class Scene;
class Sprite;
class Text;
}  // namespace eng

class AppData : public SceneSingleton<AppData>, public IAppDataView {
public:
    /// Creates SaveData, DbData and Localize, releases the input lock and subscribes to the changes of the
    /// active scene. Throws when the master-data file cannot be opened.
    AppData();
    ~AppData() override;

    /// The one persisted store.
    ::SaveData& SaveData() { return *saveData; }
    /// The one master-data reader.
    DbData& Db() { return *db; }
    ::Localize& Localize() { return *localize; }

    // Hand-over between screens.
    int AreaId = 0;   ///< 1..7 normal areas, 8 the event area
    int StageId = 0;  ///< 1..4 numbered stages, 0 the area's boss stage
    int StoryId = 0;
    std::optional<Timer> healStaminaTimer;   ///< 300000 ms, from SaveData.StaminaHealTime
    std::optional<Timer> healNoPlayHpTimer;  ///< 600000 ms, from SaveData.NoPlayHpHealTime
    bool RetryFlag = false;
    int ClearEvaluation = 0;
    bool DebugTimeStop = false;
    std::map<int, std::shared_ptr<eng::Sprite>> evaluationSpriteList;
    bool autoButtonFlag = false;
    /// Live stamina; written back to SaveData.StaminaPoint at the end of a stage.
    float Stamina = 0;
    // The boss hand-over.
    int KillCount = 0;
    std::optional<Timer> TimeLimitTimer;
    float Score = 0;
    std::vector<int> RescueSequenceNoList;
    int DeadCount = 0;
    int RescueMaxCount = 0;
    int AutoWeaponPattern = 0;
    /// The selected weapon slot carried from a stage into its boss part.
    std::optional<int> SelectedWeaponIndex;
    int SelectPlayerId = 0;
    /// The owned characters by player id (each a Player: player/OwnedPlayers.h gives the whole character).
    std::map<int, std::unique_ptr<IOwnedCharacter>> havePlayerDict;
    /// The level row of UserExp, looked up once; replaced at a level-up.
    std::optional<LvEntity> lvData;
    bool IsShowLeaderboard = false;
    eng::Event<bool> IsShowLeaderboardAction;
    /// Told each time a network time answer is taken (IsNetworkTime has just become or stayed true).
    eng::Event<> NetworkTimeAction;
    /// Network time minus device time, ms; empty while no offset has been measured.
    std::optional<int64_t> timeDifference;
    /// A time service is configured (its host is a setting). Without one no answer can ever come, so the
    /// regeneration does not wait for one and runs on the device clock. Read at every return to the game.
    bool timeServiceConfigured = true;
    /// What goes on once the one-time stick-mode question is closed (run and cleared by that question).
    std::function<void()> PuniConCheck;

    // Sound pass-throughs (the saved switches apply).
    void BgmPlay(ConstValue::BgmIndex bgmIndex, bool restart = false, float pitch = 1.0f,
                 const std::string& path = "");
    void BgmPause(ConstValue::BgmIndex bgmIndex, bool isForcePause = false);
    void ResumBgm();
    void PlaySe(const std::string& name, bool loop = false, float delay = 0, bool restart = false,
                const std::string& path = "");
    void PlaySe(ConstValue::SeIndex se, bool loop = false, float delay = 0, bool restart = false,
                const std::string& path = "");
    /// The effect volume stage objects give their own sources: SeVolume, 0 while effects are off.
    float GetSeVolume();
    void BgmOption(bool bgmPlayFlag);
    void SeOption(bool sEPlayFlag);
    void ChangeBgmVolume(float volume);
    void ChangeSeVolume(float volume);

    // Queries and services.
    LvEntity& LvData() override;
    int GetMaxHp(int playerId, std::optional<int> lv = std::nullopt) override;
    bool IsNormalStage();
    StageEntity* GetNowStage();
    StoryEntity* GetStory();
    ZadovaEntity* GetZadova(int pikminareaSequenceNo);
    float SpeedInSwamp(ConstValue::SwampPattern swampPattern) const;
    /// "Sprites/Common/evaluation_" + key, loaded on first use and cached.
    std::shared_ptr<eng::Sprite> GetEvalueationSprite(int key);
    /// Fills the two texts describing a weapon at a level (or hides their parents).
    void SetWeaponSpec(int weaponId, int lv, eng::Text* attackPoint, eng::Text* attackInterval);
    /// A garbage collection and the unloading of resources nothing refers to (the flag has no effect).
    void GCColect(bool isShowMemory = false);
    /// Frame count % 30 == 0: garbage collection; == 15: unloading of unreferenced resources.
    void UnLoadMemoryInUpdate();
    /// Asks the one-time stick-mode question over the game scene; its close runs onClose. False (and onClose
    /// kept nowhere) when it was asked before.
    bool StartPuniConCheck(std::function<void()> onClose);
    /// Signs in to the game service; on success IsShowLeaderboard and IsShowLeaderboardAction(true).
    void Authentication();

    // The end of a stage (AppDataResults.cpp).
    /// The whole clear, on its first frame: the next stage unlocked, score, stars (ClearEvaluation), the
    /// clear bonuses (listed on infoPanel when given), records, leaderboards, experience, the rescued
    /// followers and their recipes, then GameEnd; the store is flushed.
    void GameClear(bool autoButtonFlag, float score, const std::vector<int>& rescueSequenceNoList,
                   int rescueMax, int timeCount, float totalDamage, int killCount,
                   IClearBonusPanel* infoPanel, float maxHp);
    /// Ends every stage: the auto-attack state kept for the next one, multi-touch off, the stamina stored,
    /// the held gains committed (a clear) or dropped (gameOverFlag), regeneration caught up, the store
    /// flushed and the full-recovery notification scheduled.
    void GameEnd(bool autoButtonFlag, bool gameOverFlag);
    /// Reports the area's score sum (this clear's score in the stage's own cell) and the grand total to the
    /// leaderboards; areas 1 to 7 only.
    void SendScore(const StageEntity& stage, int64_t score);
    /// Adds experience (nothing at the last level); a level-up refills every character and the stamina.
    void addUserExp(int64_t score);
    bool changeHighScore(const StageEntity& stageData, int64_t value);
    bool changeHighTime(const StageEntity& stageData, int value);
    bool changeKillCount(const StageEntity& stageData, int value);

    // Which screen follows (AppDataStory.cpp).
    /// After choosing a stage: its story before play when one is due, else the game scene.
    void BeforeStoryCheck();
    /// After a result: the story after the stage when one is due, the ending after the last boss, or the
    /// stage selection.
    void AfterStoryCheck();
    /// The last numbered stage hands its running play over to the area's boss stage: the time limit paused
    /// where it stands, kills, score, followers and the weapons' state kept, the held gains still held.
    void ChangeBossScene(const std::vector<int>& rescueSequenceNoList, int deadCount, int rescueMaxCount,
                         bool autoButtonFlag, Timer timeLimitTimer, int killCount, float score,
                         int autoWeaponPattern);
    /// The stage being played is the last numbered stage of a normal area (its clear leads to the boss).
    bool IsNextBossFlag();
    /// A retry of a boss stage plays the area's last numbered stage again.
    void RetryBoss();

    // The rows of the stage being played (AreaId, StageId), for the stage builder.
    /// The screen sections of one map pattern by section id: in a normal area the held pattern of
    /// patternCount; in the event area a random pattern whose sections after the first pop faster and
    /// hold more, by the event area's fill (MomotaroMagnification).
    DbData::Map<SceneEntity> GetSceneList(int patternCount);
    std::vector<PartsEntity> GetPartsList(int sceneId, int patternId);
    std::vector<PopEnemyEntity> GetPopEnemyListFirst(int sceneId, int patternId);
    std::vector<PopEnemyEntity> GetPopEnemyListDelay(int sceneId);
    PopEnemyEntity GetPopEnemyByKey(int sceneId, int sequenceNo);
    std::vector<PopItemEntity> GetPopItemList(int sceneId, int patternId);
    std::vector<GimmickEntity> GetGimmickList(int sceneId, int patternId);
    DbData::Map<DetouringPosEntity> GetDetouringPosList(int sceneId, int patternId);

    // Developer operations.
    void DebugInit();
    void DebugFullHeal();
    void DebugLvUp(int lv);

    // Stamina and idle regeneration.
    bool IsNetwork() const;
    bool IsNetworkTime() const { return timeDifference.has_value(); }
    /// Online, a time service configured, and its answer not yet in: the regeneration waits.
    bool IsWaitingForNetworkTime() const;
    /// Device time plus the network offset when known, else the device time (ms).
    Timer::TimePoint NetworkTime() override;
    bool CheckHealStamina();
    bool CheckHealNoPlayHp();
    void ChangeStamina(float addValue);
    void StaminaFullHeal();
    float StaminaPercent();
    bool IsStaminaMax();
    std::string StaminaText();
    int ShowMovieGainStamina();
    std::string GetCompleteHealTimeText();
    void SetNotification(ConstValue::NotificationId notificationId);
    /// Seconds until stamina is full (0 when it is).
    int staminaFullHealTime();
    /// Seconds until every owned character is at full hit points (0 when all are).
    int hpFullHealTime();

    /// The network-time answer (Japan time as the service writes it): the smallest date-time (the service
    /// failed) clears the offset, any other value stores its moment minus the device time.
    void setNetworkTime(LocalDateTime networkTime);
    /// Runs whenever a rewarded video closes: portrait again, music resumed.
    void adCloseCommon();

    /// The start-up routine (started from the first frame).
    eng::Routine InitialSetting();

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override { OnGamePause(paused); }
    void OnDestroy() override;

protected:
    void AwakeAtOnce() override;
    /// The app goes to the background (true) or returns (false): on return the network time is asked.
    void OnGamePause(bool pause);

private:
    void changeScene(eng::Scene* before, eng::Scene* now);
    int levelStamina();
    void buildPlayers();

    std::unique_ptr<DbData> db;
    std::unique_ptr<::SaveData> saveData;
    std::unique_ptr<::Localize> localize;
    int sceneChangedId = 0;
};
