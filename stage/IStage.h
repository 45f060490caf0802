#pragma once
// What a stage object sees of the stage it lives on. The play controller implements it; enemies, bosses,
// gimmicks, weapons, followers and companions hold a handle to it and never the controller itself, so a
// new kind depends on this header and the managers' interfaces beside it only.
//
// It holds two things: the state the stage shares with its objects (the containers they are parented to,
// the player's rectangle, the HUD gauges they fill, the pause broadcast and the key-item count), and the
// operations they call (status, coordinates, per-floor drawing lists, score, texts, boss presentations,
// pick-ups). The types of the game folders above this one are only named here, never included; the engine
// types of the shared handles are included whole.
//
// Stage coordinates: every stage position is a local position inside the floor containers, in canvas
// units; a stage is a stack of screen sections SceneSizeY high, the first starting at y = SCENE_OFFSET_Y.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ConstValue.h"
#include "core/GimmickEntity.h"
#include "core/StageRows.h"
#include "core/TextSentencesData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Toggle.h"
#include "stage/IDetouringPosManager.h"
#include "stage/IEnemyManager.h"
#include "stage/IPlayerView.h"
#include "stage/IStatue.h"
#include "stage/IWeaponManager.h"
#include "stage/IZadovaManager.h"

class DarkMaskManager;
namespace eng {
class Sprite;
}
class Guage;
class Player;
class Servant;

class IStage {
public:
    /// Distance between the stage's bottom (and top) and the sections: the first section starts at y = 150.
    static constexpr float SCENE_OFFSET_Y = 150;

    virtual ~IStage() = default;

    // ---- shared state ----
    float DansitaScale = 0.75f;
    /// The chosen character (AppData's), and its play-time side.
    Player* PlayerData = nullptr;
    eng::Vec3 StageScale{1, 1, 1};
    /// The screen section the player is in, from 1.
    int NowScene = 1;
    bool startFlag = false;
    /// A swamp was made on this stage (the factory sets it): items dropped from then on check for water.
    bool IsCreateSwamp = false;
    bool StopFlag = false;
    bool GoalFlag = false;
    std::optional<std::vector<eng::Vec3>> GoalMovePoint;
    bool StopStaminaFlag = false;
    bool SpecialBgmFlag = false;
    /// The last boss has changed to its second form (the stage's music is then LastBoss2).
    bool IsLastBossChangeImage = false;
    /// Key items held: keys, extinguishers, lizard skins and kibidango alike.
    int KeyCount = 0;
    /// The dumpling event runs: a kibidango was picked up on this play (companions join for one).
    bool IsMomotaro = false;
    /// The companions of the play, in creation order (the gimmick factory appends; pause freezes them).
    std::vector<eng::Handle<Servant>> ServantList;
    ConstValue::BgmIndex NowPlayBgmIndex = ConstValue::BgmIndex::Game;
    /// The pause broadcast: only ever sent with true.
    eng::Event<bool> PauseButtonAction;
    /// The one-shot resume list: run once by the resume, then emptied.
    eng::Event<> PauseRestartAction;
    /// Run once when play begins.
    eng::Event<> StartAction;
    /// Actions bosses add while presenting: run once when WaitBossZoomOut ends the presentations.
    eng::Event<> BossAnimeAction;
    /// The last boss's statues by statue number (entered when the statue gimmicks are created).
    std::map<int, eng::Handle<IStatue>> StatueDict;
    std::optional<eng::Vec3> AutoLastTargetPos;

    // containers (floor n is element n - 1 of a per-floor list)
    eng::Handle<eng::RectTransform> CanvasRect;
    std::vector<eng::Handle<eng::RectTransform>> StageRectWorldList;
    std::vector<eng::Handle<eng::Transform>> BgPartsContainerList;
    std::vector<eng::Handle<eng::Transform>> BgItemContainerList;
    std::vector<eng::Handle<eng::Transform>> ShadowContainerList;
    eng::Handle<eng::Transform> OverLayObjContainer;
    eng::Handle<eng::Transform> HpGuageContainer;
    eng::Handle<eng::Transform> OverLayEffectContainer;
    eng::Handle<eng::Transform> PlayerEffectContainer;
    std::map<int, std::vector<eng::Handle<eng::Image>>> ImageinFloor;
    std::vector<eng::Handle<eng::Transform>> HpBarSortList;

    // the player's scene objects
    eng::Handle<eng::RectTransform> PlayerRect;
    eng::Handle<eng::Canvas> PlayerCanvas;
    eng::Handle<eng::Image> playerShadowImage;

    // the HUD that stage objects fill
    /// The cover: shown during loading and behind the pause panel; its first child is the loading display.
    eng::Handle<eng::GameObject> BlockPanel;
    eng::Handle<eng::Text> StaminaText;
    eng::Handle<Guage> StaminaGuage;
    eng::Handle<eng::Text> comboText;
    eng::Handle<Guage> comboGuage;
    eng::Handle<Guage> PlayerHpGuage;
    eng::Handle<Guage> RadioGuage;
    /// The radio's mark on its gauge (scaled to zero when the radio ends).
    eng::Handle<eng::Transform> RadioGuageSoundEffect;
    eng::Handle<Guage> BossHpGuage;
    /// The boss-death animator (its state "Default" is the rest after the flash).
    eng::Handle<eng::Animator> BossAnimeAnimator;
    eng::Handle<eng::Toggle> AutoAttackButton;

    // ---- the managers (null before the start made them) ----
    virtual IEnemyManager* Enemies() const = 0;
    virtual IWeaponManager* Weapons() const = 0;
    virtual IZadovaManager* Followers() const = 0;
    virtual IDetouringPosManager* Detours() const = 0;
    virtual DarkMaskManager* DarkMasks() const = 0;
    /// The character's play-time side.
    virtual IPlayerView* PlayerView() const = 0;
    /// The scene object the stage lives on (HUD pieces sit on it).
    virtual eng::GameObject& StageObject() const = 0;

    // ---- status ----
    /// The current status, computed on every call in a fixed precedence; never stored.
    virtual ConstValue::GameStatus NowGameStatus() const = 0;
    /// GameClear, Hp0, TimeOver or BossAnime.
    virtual bool IsGameEnd() const = 0;
    virtual bool IsBossStage() const = 0;
    virtual ConstValue::ScrollType StageScrollType() const = 0;
    virtual bool ShadowFlag() const = 0;
    /// The stage's floors (1 or 2).
    virtual int UseFloor() const = 0;
    /// Whether floorId is one of the stage's floors; otherwise reports the caller and the floor.
    virtual bool CheckFloorId(int floorId, const char* where) const = 0;
    /// Whether the stage's darkness covers the play now.
    virtual bool IsInDark() const = 0;
    virtual void SetStopTimeFlag(bool value) = 0;
    /// Ticks the time limit has counted in this play (0 before it started).
    virtual int64_t TimeLimitCount() const = 0;
    /// Clears the halt and resumes play (the end of a fire's extinguishing).
    virtual void ResumeAfterStop() = 0;

    // ---- coordinates ----
    /// Canvas height - 300.
    virtual float SceneSizeY() const = 0;
    virtual float CanvasWidth() const = 0;
    virtual float CanvasHeight() const = 0;
    /// 1.5 x SceneSizeY: the culling distance.
    virtual float StopObjLength() const = 0;
    /// (canvas width x x, (sceneId + y - 1) x SceneSizeY + 150, 0).
    virtual eng::Vec3 GetPos(float x, float y, int sceneId) const = 0;
    /// floor((pos.y - 150) / SceneSizeY) + 1; not clamped.
    virtual int GetNowPosSceneId(eng::Vec3 pos) const = 0;
    /// The player's height inside section NowScene as a fraction (0 at its bottom, 1 at its top).
    virtual float GetPlayerYByScenePos() const = 0;
    /// The centre of the stick (zero without one).
    virtual eng::Vec3 StickCenter() const = 0;
    /// The first finger whose touch strikes with the weapon (none while no touch does).
    virtual std::optional<int> StrikingFinger() const = 0;
    /// A weapon button is held: new touches do not test the world meanwhile.
    virtual void SetWeaponButtonHeld(bool held) = 0;
    /// The decorative parts of a section (its master-data rows); null when it has none.
    virtual const std::vector<PartsEntity>* SectionParts(int sceneId) const = 0;

    /// The container a stage row (a part or a gimmick) of that canvas pattern is made in on that floor:
    /// none for a value that is no pattern, nullptr when the stage lacks the container or the floor.
    virtual std::optional<eng::Transform*> RowContainer(ConstValue::CanvasPattern pattern,
                                                        int floorId) const = 0;
    /// With shadows on the stage and on the row: the first object tagged "Shadow" below obj (obj itself
    /// excluded) moves into the floor's shadow container and its image is shown.
    virtual void PlaceRowShadow(eng::GameObject& obj, bool rowShadow, int floorId) const = 0;

    // ---- per-floor drawing order ----
    virtual void AddCanvasList(int floorId, eng::Transform* key, eng::Canvas* value) = 0;
    virtual void RemoveCanvasList(int floorId, eng::Transform* key) = 0;
    virtual void MoveFloorCanvasList(int beforeFloor, int afterFloor, eng::Transform* key) = 0;
    virtual void AddStageSortList(int floorId, eng::Transform* value) = 0;
    virtual void RemoveStageSortList(int floorId, eng::Transform* value) = 0;
    /// Whether obj is switched off by culling now.
    virtual bool IsCulled(const eng::Transform* obj) const = 0;

    // ---- the player and the floors ----
    /// The player's body area (null before the player is placed).
    virtual eng::Transform* PlayerBodyAreaRect() const = 0;
    /// The raid truck is out (the player rides it).
    virtual bool IsCarObjActive() const = 0;
    /// True on one-floor stages; else whether both stand under the same "Floor"-tagged object.
    virtual bool CheckEqualFloor(const eng::Transform* a, const eng::Transform* b) const = 0;
    /// The truck is boarded: play halts, the driver calls (faceWindow), the player walks to the truck (obj)
    /// and then rides it up the stage; obj is removed at the boarding.
    virtual void RaidCar(eng::GameObject& obj, std::shared_ptr<eng::Sprite> faceWindow) = 0;
    /// The player's floor changed to playerFloor: what of each floor shows follows it.
    virtual void moveFloorAction(int playerFloor) = 0;
    /// Run on the swamp that calls it: once the player is placed and can be operated, the player's water
    /// image, shadow and swamp poison follow next (only deeper entering, only shallower leaving).
    virtual eng::Routine PlayerSwampAction(ConstValue::SwampPattern nextSwampPattern, bool exitFlag,
                                           eng::Color swampColor, bool poisonFlag) = 0;
    /// The water image rule of the player (and of anything with a water image and a shadow): nothing unless
    /// the pattern deepens entering or gets shallower leaving; then the scale, the images and before follow
    /// next, and with poisonFlag the player's swamp poison starts (pattern 0 when vaccinated).
    virtual void ChangeWaterImage(eng::Image* waterImage, eng::Image* shadowImage,
                                  ConstValue::SwampPattern& beforeSwampPattern,
                                  ConstValue::SwampPattern nextSwampPattern, bool exitFlag,
                                  eng::Color swampColor, bool poisonFlag) = 0;
    /// The automatic attack goes on with a new target at pos.
    virtual void RestartTargetCircle(eng::Vec3 pos) = 0;
    /// No target: the circle and the error mark back to "Default".
    virtual void ResetTargetCircle() = 0;

    // ---- score, texts, sounds ----
    /// score += value x (combo ? the weapons' combo multiplier : 1).
    virtual void AddScore(float value, bool combo) = 0;
    /// Sets the combo text's alpha (tween step).
    virtual void updatecomboTextA(float value) = 0;
    /// End of the hit-point gauge's shake: back to its rest position.
    virtual void hpGuageOnCompleteAction() = 0;
    virtual void DisplayTextWindow(const std::vector<std::string>& displayText,
                                   std::function<void()> textWindowCloseAction, bool shouldInserted) = 0;
    virtual void DisplayTextWindow(TextSentencesData textSentencesData, bool shouldInserted) = 0;
    virtual bool serifAreaAction(const GimmickEntity::TargetList& targets, bool dissolutionZadovaFlag) = 0;
    /// The rising "+n" over the player after a heal.
    virtual void ShowHealText(const std::string& text) = 0;
    virtual ConstValue::BgmIndex defaultBgm() const = 0;
    virtual void bgmPlay(bool restart) = 0;
    /// The stage's music again unless loading shows or the radio plays (exitRadioFlag: the radio ended).
    virtual void ChangeBgm(bool exitRadioFlag) = 0;

    // ---- rows, items and gimmicks ----
    /// The gimmick factory: creates the gimmick of a row.
    virtual void createGimmick(const GimmickEntity& gimmick) = 0;
    /// Gimmick row index (1-based) of section 0.
    virtual std::optional<GimmickEntity> PoolGimmickRow(int index) const = 0;
    /// Item row index (1-based) of section 0 as it stands (nothing drawn); none, reported, when absent.
    virtual std::optional<PopItemEntity> PoolItemRow(int index) const = 0;
    /// The dumpling counter shows KeyCount (and comes into view).
    virtual void SetKibidangoCount() = 0;
    /// The item drawn from item row index (1-based) of section 0, the rare one marked taken at once.
    virtual int DrawPoolItem(int index) = 0;
    virtual void DropAction(bool maskFlag, int popItemId, eng::Vec3 popPos, bool displayTextFlag, float hight,
                            int floorId, float rotation) = 0;
    /// An item picked up (or collected at the end): its effect.
    virtual void PopItemTriggerAction(bool displayTextFlag, ConstValue::PopItem popItem,
                                      eng::Transform* effect) = 0;
    /// Play stops while a fire is put out: one key item is spent and the spray sounds.
    virtual void Extinction(eng::Vec3 firePos) = 0;
    virtual void EndExtinction() = 0;
    /// The flash of a Tesla coil's shock, not restarted while it runs.
    virtual void TeslaAnime() = 0;

    // ---- boss presentations ----
    /// Opens a presentation: the first one halts play and hides the HUD groups.
    virtual void BossAnimeStart() = 0;
    /// Closes one presentation (the count only).
    virtual void BossAnimeEnd() = 0;
    /// The boss gauge, shown empty with maximum maxHp by the first call.
    virtual Guage* InitBossHpGuage(float maxHp) = 0;
    /// Zooms in on pos by the boss zoom / bossScale (at once before play has begun, else over time seconds).
    virtual void BossZoomAnime(eng::Transform* pos, eng::Vec3 bossScale, std::optional<float> time) = 0;
    /// Waits until no presentation runs, zooms out, brings the HUD back, resumes play and runs
    /// BossAnimeAction.
    virtual eng::Routine WaitBossZoomOut() = 0;
    /// The boss's name shown large.
    virtual void DisplayBossName() = 0;
    /// A boss's entrance waits while play is paused or the cover is shown.
    virtual bool IsBossEntranceHeld() const = 0;
    /// The large name shows.
    virtual bool IsBossNameShowing() const = 0;
    /// The summoned boss has come out: the slowed music ends and the stage music plays from its start.
    virtual void Boss4Start() = 0;
};
