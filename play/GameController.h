#pragma once
// The controller of the game scene: exactly one per play, placed in the scene. It builds the stage, owns the
// stage's managers, derives the game status from its flags on every read, and drives what happens once per
// frame: the step of the status (clear, game over, playing, stopped), then scrolling, culling, drawing
// order, the player's and the weapons' upkeep and the text window. Stage objects see it only as their
// stage (stage/IStage.h): they ask it for the status, subscribe to its pause broadcast, add score and
// register their canvases for drawing order; the operations marked override are that interface's.
//
// Stage coordinates: every stage position is a local position inside the floor containers, in canvas
// units; a stage is a stack of screen sections SceneSizeY high, the first starting at y = 150.
//
// The operations are defined by topic:
//   GameController.cpp        state, status, frame dispatch, the small operations
//   GameControllerStart.cpp   the start of a play (stage set-up, first section, the time limit's start)
//   GameControllerPause.cpp   the pause protocol, the pause panel, background and quit
//   GameControllerTime.cpp    the time limit, the zero-stamina dialog, the in-play videos
//   GameControllerLayout.cpp  coordinates, per-floor lists, layout, spawning of rows and items
//   GameControllerScroll.cpp  scrolling, culling, drawing order
//   GameControllerText.cpp    the text window and stage texts
//   GameControllerFloors.cpp  the player's body area, floors, the target circle (for stage objects)
//   GameControllerFollowers.cpp  the detour waypoints of each section
//   GameControllerClear.cpp   the clear sequence and the result (count-ups, stars, experience, bonuses)
//   GameControllerGameOver.cpp the game over (death, time over, retire) and the exits after it
//   GameControllerRide.cpp    the truck ride's boarding, the two-floor view, the swamp water image
//   GameControllerBoss.cpp    the boss presentations (halt, gauge fill, zoom, large name, the end of them)
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ConstValue.h"
#include "core/GimmickEntity.h"
#include "core/OrderedMap.h"
#include "core/RepeatedErrors.h"
#include "core/StageRows.h"
#include "core/TextController.h"
#include "core/TextSentencesData.h"
#include "core/Timer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenArgs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "play/GameStatusRule.h"
#include "screens/IGameStatusSource.h"
#include "services/AdAction.h"
#include "stage/IDetouringPosManager.h"
#include "stage/IEnemyManager.h"
#include "stage/IPlayerView.h"
#include "stage/IPopItem.h"
#include "stage/IStage.h"
#include "stage/IWeaponManager.h"
#include "stage/IZadovaManager.h"

class Boss3Panel;
class ExpGuage;
class Guage;
class InfoPanel;
class PopItem;
class Player;
class PartsManager;
class GimmickManager;
class PopItemManager;
class DarkMaskManager;
class Statue;

class GameController : public eng::Component, public IStage, public IGameStatusSource {
public:
    /// Milliseconds per time-limit tick.
    static constexpr float TIME_COUNT = 600;
    /// The key under which the game's sound effects are loaded.
    inline static const std::string isLoadedSeKey = "GameSe";

    GameController();
    ~GameController() override;

    // ---- owned objects (created by the start, released with the scene) ----
    std::unique_ptr<IWeaponManager> WeaponMgr;
    std::unique_ptr<IEnemyManager> EnemyMgr;
    std::unique_ptr<IZadovaManager> ZadovaMgr;
    std::unique_ptr<IDetouringPosManager> DetouringPosMgr;
    std::unique_ptr<PartsManager> PartsMgr;
    std::unique_ptr<GimmickManager> GimmickMgr;
    std::unique_ptr<PopItemManager> PopItemMgr;
    /// The darkness of the play (section masks and keyed rooms).
    std::unique_ptr<DarkMaskManager> DarkMaskMgr;
    std::unique_ptr<TextController> textController;
    IPlayerView* PlayerView() const override { return playerView; }
    IEnemyManager* Enemies() const override { return EnemyMgr.get(); }
    IWeaponManager* Weapons() const override { return WeaponMgr.get(); }
    IZadovaManager* Followers() const override { return ZadovaMgr.get(); }
    IDetouringPosManager* Detours() const override { return DetouringPosMgr.get(); }
    DarkMaskManager* DarkMasks() const override { return DarkMaskMgr.get(); }
    eng::GameObject& StageObject() const override { return gameObject(); }
    bool IsInDark() const override;
    eng::Vec3 StickCenter() const override;
    std::optional<int> StrikingFinger() const override;
    void SetWeaponButtonHeld(bool held) override;
    const std::vector<PartsEntity>* SectionParts(int sceneId) const override;
    void ShowHealText(const std::string& text) override;
    /// Replaces the character's play-time side (the player subsystem's character; not owned).
    void SetPlayerView(IPlayerView* view) { playerView = view ? view : standInPlayerView.get(); }

    // ---- stage data ----
    std::optional<StageEntity> stageData;
    /// Screen sections by number from 1; the number of entries is the section count.
    OrderedMap<int, SceneEntity> sceneDataList;
    float score = 0;

    // ---- status flags ----
    bool setPlayerFlag = false;
    bool setAtherFlag = false;
    bool isTemplateLoadComplete = false;
    bool PauseFlag = false;
    bool retireFlag = false;
    bool saveFlag = false;
    bool zeroStaminaFlag = false;
    /// Boss presentations running (nestable; above 0 the status is BossAnime).
    int bossAnimeCount = 0;

    // ---- sequencing state ----
    std::optional<Timer> TimeLimitTimer;
    int timeLimit = 0;
    std::optional<Timer> clearProcessTimer;
    std::optional<Timer> gameOverProcessTimer;
    std::optional<Timer> endGetItemTimer;

    // ---- row lists (section -> rows not yet created, in creation order) ----
    std::map<int, std::vector<GimmickEntity>> GimmickList;
    std::map<int, std::vector<PopItemEntity>> PopItemList;

    // ---- per-floor drawing lists (floor 1 .. UseFloor) ----
    struct CanvasEntry {
        eng::Handle<eng::Transform> key;
        eng::Handle<eng::Canvas> canvas;
    };
    std::map<int, std::vector<CanvasEntry>> canvasList;
    std::map<int, std::vector<eng::Handle<eng::Transform>>> stageSortList;

    // ---- scene references ----
    eng::Handle<eng::GameObject> pausePanel;
    eng::Handle<eng::GameObject> retirePanel;
    eng::Handle<eng::Text> timeText;
    eng::Color fewTimeColor{1, 0.2f, 0.2f, 1};
    eng::Handle<eng::Animator> hurryAnime;
    /// The boss's name beside the boss gauge (set at the stage's set-up; disabled on stages without one).
    eng::Handle<eng::Text> bossName;
    /// The large boss name of the presentations (enabled while it shows).
    eng::Handle<eng::Text> BigBossNemeText;
    /// The flashing panel over the boss gauge of area 3.
    eng::Handle<Boss3Panel> boss3Panel;
    /// The flash of a Tesla coil's hit: hidden (scale 0) until a hit shakes it for a second.
    eng::Handle<eng::GameObject> teslaEffect;
    /// The HUD groups hidden while a presentation runs.
    std::vector<eng::Handle<eng::GameObject>> uiContainerArray;
    eng::Handle<eng::Animator> startInfoAnime;
    eng::Handle<eng::Text> startInfoText;
    /// Retry buttons of the game-over panels (made non-interactable after giving up at zero stamina).
    std::vector<eng::Handle<eng::Button>> retryButtonList;

    std::vector<eng::Handle<eng::RectTransform>> stageRectBackGroundList;
    eng::Handle<eng::RectTransform> stageRectWorldOverLay;
    std::vector<eng::Handle<eng::Transform>> BgBeforeItemContainerList;
    std::vector<eng::Handle<eng::Transform>> BgBeforeShadowContainerList;
    eng::Handle<eng::Transform> BgBeforeItemBeforeContainer;
    eng::Handle<eng::Transform> BeforeAllEffectContainer;
    eng::Handle<eng::Transform> BeforeUiContainer;
    eng::Handle<eng::Image> backGroundImage;
    eng::Handle<eng::Transform> StarItemEffect;

    // text window
    eng::Handle<eng::Text> textWindowValue;
    eng::Handle<eng::Animator> displayTextAnime;
    std::vector<eng::Handle<eng::Image>> faceWindows;
    std::optional<Timer> displayTextTimer;

    // zero stamina and videos
    eng::Handle<eng::Image> zeroStaminaPanel;
    eng::Handle<eng::GameObject> zeroStaminaDialog;
    eng::Handle<eng::Button> rejectionMovieButton;
    eng::Handle<eng::Button> showMovieButton;
    eng::Handle<eng::Text> descriptionShowMovieText;
    std::vector<eng::Handle<eng::Button>> confirmEnergyDrinkButtonArray;
    eng::Handle<eng::Text> confirmEnergyDrinkButtonText;
    std::string confirmEnergyDrinkButtonTextFormat = "エナジードリンクを飲む(残り{0}本)";
    eng::Handle<eng::GameObject> confirmEnergyDrinkPanel;
    eng::Handle<eng::Text> confirmEnergyDrinkText;
    std::string confrimEnergyDrinkFormat = "エナジードリンクを1本飲みますか？\n(残り{0}本)";
    eng::Handle<eng::GameObject> zeroStaminaPanelBeforePlay;
    eng::Handle<eng::Button> showMovieButtonBeforePlay;
    eng::Handle<eng::Text> descriptionShowMovieTextBeforePlay;
    eng::Handle<eng::Text> confirmEnergyDrinkButtonTextBeforePlay;
    eng::Handle<eng::GameObject> confirmGetPortionPanel;
    eng::Handle<eng::Text> getPortionText;
    eng::Handle<eng::Button> closeGetPortionButton;
    eng::Handle<eng::Button> getPortionButton;

    // ---- status (GameController.cpp) ----
    /// The current status, computed on every call in a fixed precedence; never stored.
    ConstValue::GameStatus NowGameStatus() const override;
    /// GameClear, Hp0, TimeOver or BossAnime.
    bool IsGameEnd() const override;
    bool IsBossStage() const override { return stageData && stageData->StageId == 0; }
    ConstValue::ScrollType StageScrollType() const override;
    bool ShadowFlag() const override { return stageData && stageData->ShadowFlag; }
    /// The stage's floors (1 or 2).
    int UseFloor() const override;
    /// score += value x (combo ? the weapons' combo multiplier : 1).
    void AddScore(float value, bool combo) override;
    /// Sets the combo text's alpha (tween step).
    void updatecomboTextA(float value) override;
    void updatecomboHashScale(float value);
    void completecomboHashScale();
    /// End of the hit-point gauge's shake: back to its rest position.
    void hpGuageOnCompleteAction() override;
    /// The player's local y (0 without a player rectangle).
    float PlayerLocalY() const;

    // ---- pause (GameControllerPause.cpp) ----
    void pause(bool pauseActionFlag);
    void restart();
    void showPausePanel(bool flag);
    void OnClick_PauseButton();
    void OnClick_RestartButton();
    /// The platform's background (true) and foreground (false).
    void OnGamePause(bool pauseStatus);
    /// The app quits.
    void OnAppQuit();

    // ---- time and stamina (GameControllerTime.cpp) ----
    void displayTime();
    void SetStopTimeFlag(bool value) override;
    bool stopTimeFlag() const { return stopTimeFlag_; }
    void zeroStaminaAction();
    void OnClick_RejectionMovieButton();
    void OnClick_ShowMovieButton();
    void OnClick_ConfirmEnergyDrinkButton(bool openFlag);
    void OnClick_UseEnergyDrinkButton();
    void OnClick_CloseZeroStaminaButton();
    void checkHealStamina();
    void adPrepareSuccess();
    void OnClick_ConfirmGetPortionPanelButton(bool flag);
    void OnClick_GetPortionButton();
    void OnClick_CloseGetPortionButton();

    // ---- layout and spawning (GameControllerLayout.cpp) ----
    /// Canvas height - 300.
    float SceneSizeY() const override;
    float CanvasWidth() const override;
    float CanvasHeight() const override;
    /// (canvas width x x, (sceneId + y - 1) x SceneSizeY + 150, 0).
    eng::Vec3 GetPos(float x, float y, int sceneId) const override;
    /// floor((pos.y - 150) / SceneSizeY) + 1; not clamped.
    int GetNowPosSceneId(eng::Vec3 pos) const override;
    /// The player's height inside section NowScene as a fraction (0 at its bottom, 1 at its top).
    float GetPlayerYByScenePos() const override;
    void AddCanvasList(int floorId, eng::Transform* key, eng::Canvas* value) override;
    void RemoveCanvasList(int floorId, eng::Transform* key) override;
    void MoveFloorCanvasList(int beforeFloor, int afterFloor, eng::Transform* key) override;
    void AddStageSortList(int floorId, eng::Transform* value) override;
    void RemoveStageSortList(int floorId, eng::Transform* value) override;
    void MoveFloorStageSortList(int beforeFloor, int afterFloor, eng::Transform* key);
    /// Whether floorId is one of the stage's floors; otherwise reports the caller and the floor.
    bool CheckFloorId(int floorId, const char* where) const override;
    /// The container a stage row (a part or a gimmick) of that canvas pattern is made in on that floor:
    /// none for a value that is no pattern, nullptr when the stage lacks the container or the floor.
    std::optional<eng::Transform*> RowContainer(ConstValue::CanvasPattern pattern,
                                                int floorId) const override;
    /// With shadows on the stage and on the row: the first object tagged "Shadow" below obj (obj itself
    /// excluded) moves into the floor's shadow container and its image is shown.
    void PlaceRowShadow(eng::GameObject& obj, bool rowShadow, int floorId) const override;
    void setSize();
    eng::Routine setGimmick(int sceneId);
    void setGimmick();
    eng::Routine setPopItem(int sceneId);
    void setPopItem();
    void createPopItem(const PopItemEntity& popItem);
    void createPopItem(bool maskFlag, int popItemId, eng::Vec3 createPos, bool displayTextFlag,
                       bool effectFlag);
    void DropAction(bool maskFlag, int popItemId, eng::Vec3 popPos, bool displayTextFlag, float hight,
                    int floorId, float rotation) override;
    eng::Routine setPopSlingshotBullet();
    /// The gimmick factory: creates the gimmick of a row (GameControllerGimmick.cpp).
    void createGimmick(const GimmickEntity& gimmick) override;
    /// Whether the row has every parameter its kind needs; otherwise reports the row and the key.
    bool CheckGimmickRow(const GimmickEntity& gimmick) const;
    /// The item a row gives: its first candidate while the stage's rare item is not taken (rare set),
    /// else the weighted draw; -1 for none.
    int ChoosePopItem(const PopItemEntity& row, bool& rare) const;
    /// The item drawn from item row index (1-based) of section 0, the rare one marked taken at once.
    int DrawPoolItem(int index) override;
    /// Gimmick row index (1-based) of section 0.
    std::optional<GimmickEntity> PoolGimmickRow(int index) const override;
    std::optional<PopItemEntity> PoolItemRow(int index) const override;
    void SetKibidangoCount() override;
    int64_t TimeLimitCount() const override { return TimeLimitTimer ? TimeLimitTimer->Count() : 0; }
    /// Clears the halt and resumes play (the end of a fire's extinguishing).
    void ResumeAfterStop() override;
    /// Play stops while a fire is put out: one key item is spent and the spray sounds.
    void Extinction(eng::Vec3 firePos) override;
    void EndExtinction() override;
    /// The flash of a Tesla coil's shock, not restarted while it runs.
    void TeslaAnime() override;
    /// Places the detour waypoints of a section once (GameControllerFollowers.cpp).
    void setDetouringPos(int sceneId);
    // ---- item pick-ups (GameControllerItems.cpp) ----
    /// An item picked up (or collected at the end): its effect.
    void PopItemTriggerAction(bool displayTextFlag, ConstValue::PopItem popItem,
                              eng::Transform* effect) override;
    /// Adds through the weapon manager; how much the saved possession really grew (0 when full).
    int getAddBulletCount(int weaponType, int addCount);
    /// The stage's music again unless loading shows or the radio plays (exitRadioFlag: the radio ended).
    void ChangeBgm(bool exitRadioFlag) override;

    // ---- what stage objects ask of the player and the floors (GameControllerFloors.cpp) ----
    /// The player's body area (null before the player is placed).
    eng::Transform* PlayerBodyAreaRect() const override;
    /// The raid truck is out (the player rides it).
    bool IsCarObjActive() const override;
    /// True on one-floor stages; else whether both stand under the same "Floor"-tagged object.
    bool CheckEqualFloor(const eng::Transform* a, const eng::Transform* b) const override;

    // ---- the truck ride, the two-floor view and the swamp water image (GameControllerRide.cpp) ----
    void RaidCar(eng::GameObject& obj, std::shared_ptr<eng::Sprite> faceWindow) override;
    void moveFloorAction(int playerFloor) override;
    eng::Routine PlayerSwampAction(ConstValue::SwampPattern nextSwampPattern, bool exitFlag,
                                   eng::Color swampColor, bool poisonFlag) override;
    void ChangeWaterImage(eng::Image* waterImage, eng::Image* shadowImage,
                          ConstValue::SwampPattern& beforeSwampPattern,
                          ConstValue::SwampPattern nextSwampPattern, bool exitFlag, eng::Color swampColor,
                          bool poisonFlag) override;
    /// The truck ride's climb: 45 section heights plus 150 above the stage's bottom, in RIDE_SECONDS.
    static constexpr float RIDE_SECONDS = 117;
    static constexpr float RIDE_BOARD_DISTANCE = 20;
    static constexpr const char* RIDE_CALL =
        "おじさん「カモン！　荷台に乗りな！\n店まで飛ばすぜ！\n他の車にぶつかるなよ！」";
    /// Where the ride ends (local y of the player's rectangle).
    float RideTargetY() const;
    /// The automatic attack goes on with a new target: the circle's timers cleared, its animation restarted
    /// and its holder moved to pos.
    void RestartTargetCircle(eng::Vec3 pos) override;
    /// No target: the circle and the error mark back to "Default".
    void ResetTargetCircle() override;

    // ---- scrolling, culling, drawing order (GameControllerScroll.cpp) ----
    /// 1.5 x SceneSizeY: the culling distance.
    float StopObjLength() const override { return 1.5f * SceneSizeY(); }
    void changeSceneCheck();
    void scrollStage(float scrollStart);
    void controlObjActiveSelf();
    void controlDrawingOrder();
    /// Whether obj is switched off by culling now.
    bool IsCulled(const eng::Transform* obj) const override;
    /// Negative puts a first: the dying player last, then higher first, equal heights left to right.
    int StageSort(const eng::Transform& a, const eng::Transform& b) const;
    static int hpBarSort(const eng::Transform& a, const eng::Transform& b);

    // ---- text window (GameControllerText.cpp) ----
    void DisplayTextWindow(const std::vector<std::string>& displayText,
                           std::function<void()> textWindowCloseAction, bool shouldInserted) override;
    void DisplayTextWindow(TextSentencesData textSentencesData, bool shouldInserted) override;
    void startDisplayText(const std::string& text);
    void checkDisplayText();
    void OnClick_NextTextButton();
    bool serifAreaAction(const GimmickEntity::TargetList& targets, bool dissolutionZadovaFlag) override;
    /// Whether the window's scale is (1, 1, 1) / 0.
    bool IsTextWindowOpen() const;
    bool IsTextWindowClosed() const;

    // ---- the clear and its result (GameControllerClear.cpp) ----
    enum class clearProcess {
        clearAnime = 0,
        displayTime = 1,
        displayKillCount = 2,
        displayRescueCount = 3,
        evaluationTherd = 4,
        evaluationSecond = 5,
        evaluationFirst = 6,
        waitEvaluation = 7,
        expGuage = 8,
        displayBonus = 9,
        displayLvUp = 10,
        closeBonus = 11,
        finished = 12,
    };
    clearProcess clearProcessState = clearProcess::clearAnime;
    eng::Handle<eng::GameObject> clearPanel;
    eng::Handle<eng::Text> gameClearText;
    eng::Handle<eng::Animator> gameClearAnime;
    eng::Handle<eng::GameObject> resultTime;
    eng::Handle<eng::Text> resultTimeValueText;
    eng::Handle<eng::GameObject> resultKillCount;
    eng::Handle<eng::Text> resultKillCountValueText;
    eng::Handle<eng::GameObject> resultRescueCount;
    eng::Handle<eng::Text> resultRescueCountValueText;
    /// The stars' container; each star image is shown and scaled through its parent, the star holder.
    eng::Handle<eng::GameObject> evaluation;
    std::vector<eng::Handle<eng::Image>> evaluationEffectList;
    /// Shown through its parent.
    eng::Handle<ExpGuage> expGuage;
    eng::Handle<InfoPanel> infoPanel;
    eng::Handle<eng::GameObject> pleaseThouch;
    /// Time-limit ticks left at the clear: the time line's value, as stored and scored.
    int ClearTimeCount() const { return clearTimeCount; }
    /// Prepares the stars (their holders shown, their sprites set) and picks the first star step.
    void initEvaluation();
    /// The last star's animation ended.
    void endEvaluation();
    /// The experience gauge finished counting up.
    void addExpComplete(int serialId, float value);
    /// The result's tap area: skips the running count-up or star animation, or leaves at the end.
    void OnClick_NextButton();
    void OnClick_CloseLvUpWindowButton();
    void OnClick_CloseGetBonusWindowButton();

    // ---- game over, retire and exits (GameControllerGameOver.cpp) ----
    enum class deadProcess { changeDirection = 0, panelActive = 1, end = 2 };
    deadProcess gameOverState = deadProcess::changeDirection;
    eng::Handle<eng::GameObject> endpanel;
    eng::Handle<eng::Animator> gameOverAnime;
    eng::Handle<eng::Image> timeOverPanel;
    eng::Handle<eng::Text> timeOverText;
    /// Zoom step of a death: keeps the character's picture sharp while the stage scales up.
    void gameOverUpdate(float value);
    /// Fade step of the time-over panel, and its end (the buttons appear).
    void timeOverAnime(float value);
    void completeTimeOverAnime();
    void OnClick_ConfirmRetireButton();
    void OnClick_CloseRetireButton();
    void OnClick_RetireButton();
    void OnClick_RetryButton();
    void OnClick_MenuButton();
    void OnClick_StageButton();

    // ---- boss presentations (GameControllerBoss.cpp) ----
    float bossZoomMagnification() const { return 2.25f; }
    /// Opens a presentation: the first one halts play (pause when it has begun) and hides the HUD groups.
    void BossAnimeStart() override;
    /// Closes one presentation (the count only).
    void BossAnimeEnd() override;
    /// The boss gauge: the first call shows it empty with maximum maxHp inside a presentation that the end
    /// of its first fill closes (in area 3 a second one for the flashing panel); later calls return it as it
    /// is.
    Guage* InitBossHpGuage(float maxHp) override;
    /// Zooms in on pos by bossZoomMagnification / bossScale: at once before play has begun, else over time
    /// seconds inside a presentation that the end of the zoom closes.
    void BossZoomAnime(eng::Transform* pos, eng::Vec3 bossScale, std::optional<float> time) override;
    /// Back to the normal view over 1 s, inside a presentation.
    void bossZoomOut();
    /// Waits until no presentation runs, zooms out, brings the HUD back, resumes play and runs
    /// BossAnimeAction.
    eng::Routine WaitBossZoomOut() override;
    /// The boss's name shown large: grows in 0.25 s, shakes 3 s, shrinks in 0.4 s, then is disabled.
    void DisplayBossName() override;
    /// A boss's entrance waits while play is paused or the cover is shown.
    bool IsBossEntranceHeld() const override { return PauseFlag || (BlockPanel && BlockPanel->activeSelf()); }
    /// The large name shows.
    bool IsBossNameShowing() const override { return BigBossNemeText && BigBossNemeText->enabled(); }
    /// The summoned boss has come out: the slowed music ends and the stage music plays from its start.
    void Boss4Start() override;
    /// On a boss stage: whether its boss stands, or will be brought out by the stage's summoning gimmick.
    bool BossStageHasBoss() const;
    /// A boss stage without its boss says so and lets the player leave (as a retire), instead of running
    /// until the time is up.
    void checkBossStage();
    /// Whether the stage view is zoomed on a boss now.
    bool IsBossZoomed() const { return bossZoom.has_value(); }

    // ---- start (GameControllerStart.cpp) ----
    eng::Routine waitStart();
    /// The common tail: floors, then the stick-mode question (whose close continues with tutorialCheck),
    /// else tutorialCheck at once.
    eng::Routine beginStart();
    /// The stage's tutorial image when one is due, then waitBossAnime.
    eng::Routine tutorialCheck();
    /// The boss entrance, the stage music and start text, then setStartTimer.
    eng::Routine waitBossAnime();
    void setStartTimer();
    ConstValue::BgmIndex defaultBgm() const override;
    void bgmPlay(bool restart) override;
    /// The stick-mode question closed: the start goes on with tutorialCheck.
    void OnClick_ClosePuniConCheck();

    static void Fields(eng::Schema<GameController>& s);

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override { OnGamePause(paused); }
    void OnApplicationQuit() override { OnAppQuit(); }
    /// While enabled, a loaded video enables the video buttons (with the game-wide state present).
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The boarding of the truck obj (RaidCar).
    eng::Routine waitRaidCar(eng::Handle<eng::GameObject> obj, std::shared_ptr<eng::Sprite> faceWindow);
    // frame dispatch
    RepeatedErrors frameErrors_{"play controller"};
    void playingStep();
    void stoppedStep();
    void buttonUpkeep();
    /// One step of the clear and of the game-over sequence.
    void gameClearProcess();
    void gameOverProcess();
    // the clear
    void clearFirstFrame();
    void clearStep();
    void clearMusic();
    /// The pick-up items lying in the item containers.
    std::vector<PopItem*> itemsLying() const;
    /// Boss stage: one item cleared away with the pick-up sound every 200 ms.
    void collectItems();
    /// Shows a result line with its value text.
    void showLine(eng::GameObject* line, eng::Text* text, const std::string& value);
    void animateStar(int index, bool last);
    void stopStars();
    std::string rescueLine() const;
    int rescueMaxCount() const;
    // the game over
    void gameOverFirstFrame(ConstValue::GameStatus status);
    void deathStep();
    void writeDeathPicture();
    void zoomOnBody();
    GameStatusFlags statusFlags() const;
    /// The status the frame would have without the cover panel.
    ConstValue::GameStatus statusBeneathCover() const;

    // boss presentations
    struct BossZoom {
        struct Start {
            eng::Handle<eng::Transform> t;
            eng::Vec3 position;
        };
        std::vector<Start> starts;
        eng::Vec3 target;
        eng::Vec3 centre;
        float magnification = 1;
    };
    std::optional<BossZoom> bossZoom;
    /// Moves the zoom's centre so that the zoomed stage still covers the whole screen (no void beyond its
    /// edges shows).
    void keepZoomInsideStage(BossZoom& zoom) const;
    /// The zoom of the stage containers at value v (1 none, bossZoom->magnification full).
    void applyBossZoom(float v);
    /// The zoom tweened from one value to another over time seconds; done runs at its end.
    void tweenBossZoom(float from, float to, float time, std::function<void(GameController&)> done);
    eng::Routine displayBossName();
    int bossGuageCompleteId = 0;

    // start
    void setStage();
    void setVariable();
    void setCreateData(int sceneId, int patternId);
    eng::Routine loadTemplate();
    void initTakeOver();

    // time and stamina
    eng::Routine waitZeroStaminaAnime();
    void onCloseMovie();
    void fullHealStamina();
    void onCloseGetPortion();
    eng::Routine getPortion();
    void showStamina(float stamina);

    // spawning
    eng::Routine waitDrop(bool maskFlag, int popItemId, eng::Vec3 popPos, bool displayTextFlag, float hight,
                          int floorId, float rotation, int frameCount);
    eng::Transform* containerOf(const std::vector<eng::Handle<eng::Transform>>& list, int floorId) const;

    // touches while stopped (the touch dispatch of play comes with the stick)
    enum class TouchAction { None, Move };
    void notTouch();
    void restController();

    // text window
    void advanceText();

    IPlayerView* playerView = nullptr;
    std::unique_ptr<IPlayerView> standInPlayerView;
    int clearTimeCount = 0;
    /// The star animation's parameters (built by initEvaluation).
    eng::TweenArgs evaluationHash;
    bool stopTimeFlag_ = false;
    std::optional<Timer> teslaShakeTimer;
    eng::Vec3 hpGuagePos{};
    std::map<int, TouchAction> touchActionDict;
    struct CulledEntry {
        eng::Handle<eng::Transform> obj;
        bool wasActive = false;
    };
    std::unordered_map<const eng::Transform*, CulledEntry> notDrawingObjList;
    /// The sort keys of one floor, reused every frame.
    struct SortItem {
        eng::Transform* t;
        float x, y;
        bool player;
    };
    std::vector<SortItem> sortScratch;
    AdAction<> adPrepared;
    AdAction<> closeMovieAction;
    AdAction<> closePortionAction;
};
