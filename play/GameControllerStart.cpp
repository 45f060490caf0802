// The start of a play: the stage half (sounds, master data, managers, templates, the layout and the objects
// of section 1) and the common tail (the cover lifted, the stage music and start text, the time limit). The
// player choice, the stick-mode question, the tutorial image and the boss entrance join this sequence with
// the player's side and the boss presentation; until then the character chosen last plays at once, as on
// a retry.
#include <algorithm>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/GameFormat.h"
#include "core/Localize.h"
#include "core/MySceneController.h"
#include "core/SelectableController.h"
#include "core/SoundManager.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "gimmicks/DarkMaskManager.h"
#include "gimmicks/GimmickManager.h"
#include "gimmicks/PartsManager.h"
#include "gimmicks/PopItemManager.h"
#include "play/GameController.h"
#include "play/GetItemEffects.h"
#include "play/PlaySeams.h"
#include "play/StageStartSequence.h"
#include "player/DetouringPosManager.h"
#include "player/OwnedPlayers.h"
#include "player/WeaponManager.h"
#include "player/ZadovaManager.h"
#include "screens/Guage.h"
#include "services/AdManager.h"
#include "services/LocalNotificationUtil.h"

namespace {
bool isLoaded(ConstValue::SceneId id) { return eng::SceneManager::IsLoaded(static_cast<int>(id)); }
}  // namespace

eng::Routine GameController::waitStart() {
    co_await eng::Wait::NextFrame();
    co_await eng::Wait::Until([] { return isLoaded(ConstValue::SceneId::Game); });
    // The texts tagged for it follow the screen's aspect (the game passes no localisation file).
    if (AppData* app = AppData::Instance()) {
        eng::RectTransform* canvas = CanvasRect.Get();
        app->Localize().LocalizeText(std::nullopt, canvas ? &canvas->gameObject() : nullptr, false);
    }
    if (isLoaded(ConstValue::SceneId::NowLoading)) {
        MySceneController::CloseScene(ConstValue::SceneId::NowLoading);
        co_await eng::Wait::While([] { return isLoaded(ConstValue::SceneId::NowLoading); });
    }
    AppData* app = AppData::Instance();
    if (!app) {
        eng::LogError("GameController: no AppData in the game scene; the stage cannot start");
        co_return;
    }
    app->GCColect();
    co_await eng::Wait::NextFrame();

    AdManager::HideBanner(AdManager::BannerPosition::Bottom);
    AdManager::ShowBanner(AdManager::BannerPosition::Top);
    // The player half: the choice on a normal stage, or the same character again (StageStartSequence).
    if (StageStartSequence* sequence = StageStartSequence::Of(*this)) {
        co_await sequence->PlayerHalfAtStart();
    } else {
        // The player half: the character chosen last plays, else the first owned one (the choice dialog joins
        // here later). The character is its own play-time side.
        PlayerData = PlayingPlayer(*app);
        SetPlayerView(PlayerData);
        playerView->InitPlay(*this);
        setPlayerFlag = true;
        app->RetryFlag = false;
        SelectableController::IsPress = true;
        co_await eng::Wait::NextFrame();
    }

    // The game's effects, beside the music loaded at start-up.
    if (SoundManager* sound = SoundManager::Instance()) {
        auto paths = app->Db().GetResourcesPathByType(static_cast<int>(ConstValue::ResourcesPath::GameSe));
        sound->StartCoroutine(sound->LoadAsyncAll(isLoadedSeKey, paths, false));
        co_await eng::Wait::Until([] {
            SoundManager* s = SoundManager::Instance();
            if (!s) return true;
            auto& loaded = s->IsLoadedAsyncDict;
            auto done = [&](const std::string& key) {
                auto it = loaded.find(key);
                return it != loaded.end() && it->second;
            };
            // Music that was never asked for is not waited for.
            bool bgm = loaded.find("BGM") == loaded.end() || done("BGM");
            return bgm && done(isLoadedSeKey);
        });
    }
    app->GCColect();

    setStage();
    if (!stageData) co_return;
    setVariable();
    co_await loadTemplate();

    setSize();
    ZadovaMgr = std::make_unique<ZadovaManager>(*this, IsBossStage());
    DetouringPosMgr = DetouringPosManager::ForPlay(*this);
    setDetouringPos(1);
    setDetouringPos(2);

    co_await setGimmick(1);
    co_await PartsMgr->SetParts(1);
    co_await EnemyMgr->SetEnemy(1);
    co_await setPopItem(1);
    co_await EnemyMgr->CreateCirclingEnemy(2, 0);
    app->GCColect();
    co_await setPopSlingshotBullet();
    app->GCColect();

    controlDrawingOrder();
    initTakeOver();
    if (auto* t = descriptionShowMovieText.Get()) t->text = Format(t->text, app->ShowMovieGainStamina());

    setAtherFlag = true;
    if (setPlayerFlag) co_await beginStart();
}

void GameController::setStage() {
    AppData* app = AppData::Instance();
    StageEntity* stage = app ? app->GetNowStage() : nullptr;
    if (!stage) {
        eng::LogError("GameController: no m_stage row for area ", app ? app->AreaId : 0, " stage ",
                      app ? app->StageId : 0, "; the stage cannot start");
        return;
    }
    stageData = *stage;
    StageScale = {stageData->CharaScale, stageData->CharaScale, 1};
    if (auto* shadow = playerShadowImage.Get()) shadow->SetEnabled(stageData->ShadowFlag);
    if (auto* bg = backGroundImage.Get(); bg && stageData->ImageName)
        bg->SetSpriteByPath(ConstValue::BACKGROUND_IMAGE_PATH + *stageData->ImageName);

    sceneDataList = app->GetSceneList(stageData->PatternCount);
    if (sceneDataList.empty()) eng::LogError("GameController: the stage has no m_scene rows");

    PartsMgr = std::make_unique<PartsManager>(*this);
    int sections = static_cast<int>(sceneDataList.size());
    EnemyMgr = std::make_unique<EnemyManager>(*this, sections);
    if (app->AreaId == 2 && app->StageId == 3) sections = 6;
    if (app->AreaId == 8 && app->StageId == 1) sections = 9;
    EnemyMgr->SetCirclinPopEnemy(sections);
    PopItemMgr = std::make_unique<PopItemManager>();
    PopItemList.clear();
    GimmickMgr = std::make_unique<GimmickManager>();
    GimmickList.clear();
    DarkMaskMgr = std::make_unique<DarkMaskManager>(std::vector<eng::Image*>{}, stageData->DarknessPattern);
    KeyCount = 0;
    // The stage whose fires want extinguishers counts them on the screen.
    if (GetItemEffects* display = GetItemEffects::Of(*this))
        if (eng::Text* counter = display->extinguisherCount.Get()) {
            counter->gameObject().SetActive((app->AreaId == 3 && app->StageId == 4) ||
                                            (app->AreaId == 5 && app->StageId == 3));
            GetItemEffects::SetCount(counter, KeyCount);
        }
    for (auto& [sceneId, scene] : sceneDataList) setCreateData(sceneId, scene.PatternId);
    setCreateData(0, 1);
    StageStartSequence::SetBossName(bossName.Get(), app->AreaId, app->StageId);
    // Detour waypoints, the darkness masks and the counters of areas 3 and 8 join with their subsystems.
}

void GameController::setCreateData(int sceneId, int patternId) {
    AppData* app = AppData::Instance();
    PartsMgr->LoadPatsData(sceneId, patternId);
    EnemyMgr->LoadPopEnemyListFirst(sceneId, patternId);
    EnemyMgr->LoadDelayPopEnemyList(sceneId);
    auto items = app->GetPopItemList(sceneId, patternId);
    std::stable_sort(items.begin(), items.end(), [](auto& a, auto& b) {
        return a.PopPositionY != b.PopPositionY ? a.PopPositionY < b.PopPositionY
                                                : a.SequenceNo < b.SequenceNo;
    });
    if (!items.empty()) PopItemList[sceneId] = std::move(items);
    auto gimmicks = app->GetGimmickList(sceneId, patternId);
    std::erase_if(gimmicks, [this](const GimmickEntity& g) { return !CheckGimmickRow(g); });
    std::stable_sort(gimmicks.begin(), gimmicks.end(), [](auto& a, auto& b) {
        return a.SceneAnchorMinY != b.SceneAnchorMinY ? a.SceneAnchorMinY < b.SceneAnchorMinY
                                                      : a.SequenceNo < b.SequenceNo;
    });
    if (!gimmicks.empty()) GimmickList[sceneId] = std::move(gimmicks);
}

void GameController::setVariable() {
    NowScene = 1;
    canvasList.clear();
    stageSortList.clear();
    ImageinFloor.clear();
    for (int floor = 1; floor <= UseFloor(); ++floor) {
        canvasList[floor];
        stageSortList[floor];
        ImageinFloor[floor];
    }
    bool area2Boss = stageData && stageData->AreaId == 2 && stageData->StageId == 0;
    int playerFloor = area2Boss && UseFloor() >= 2 ? 2 : 1;
    if (area2Boss && StageRectWorldList.size() >= 2 && StageRectWorldList[1] && PlayerRect)
        PlayerRect->SetParent(StageRectWorldList[1].Get(), true);
    if (PlayerRect) AddCanvasList(playerFloor, PlayerRect.Get(), PlayerCanvas.Get());
    textController = std::make_unique<TextController>();
    WeaponMgr = std::make_unique<WeaponManager>(*this);
    touchActionDict.clear();
    notDrawingObjList.clear();
}

eng::Routine GameController::loadTemplate() {
    co_await eng::Wait::NextFrame();
    co_await EnemyMgr->LoadUseTemplateAndEnemyEntity();
    co_await PartsMgr->LoadTemplate();
    co_await GimmickMgr->LoadUseTemplate(GimmickList);
    co_await PopItemMgr->LoadTemplate(PopItemList);
    if (AppData* app = AppData::Instance()) app->GCColect();
    isTemplateLoadComplete = true;
}

void GameController::initTakeOver() {
    AppData* app = AppData::Instance();
    if (IsBossStage() && app) {
        score = app->Score;
        app->Score = 0;
    } else {
        score = 0;
    }
}

eng::Routine GameController::beginStart() {
    co_await eng::Wait::NextFrame();
    bool area2Boss = stageData && stageData->AreaId == 2 && stageData->StageId == 0;
    playerView->SetNowFloor(area2Boss && UseFloor() >= 2 ? 2 : 1);
    // The floor-change handler, the player's shadow and the darkness masks' place join with the player's
    // side; so do the stick-mode question and the tutorial image.
    eng::Handle<StageStartSequence> sequence(StageStartSequence::Of(*this));
    if (sequence) sequence->PlaceOnFloor();
    co_await eng::Wait::NextFrame();
    if (sequence && sequence->AskPuniConCheck()) co_return;  // the question's close continues the start
    co_await tutorialCheck();
}

eng::Routine GameController::tutorialCheck() {
    if (StageStartSequence* sequence = StageStartSequence::Of(*this)) co_await sequence->tutorialCheck();
    co_await waitBossAnime();
}

eng::Routine GameController::waitBossAnime() {
    playerView->ChangeImage();
    if (WeaponMgr) WeaponMgr->UpdateValue();
    co_await eng::Wait::NextFrame();
    if (AppData* app = AppData::Instance()) app->GCColect();
    co_await eng::Wait::NextFrame();
    if (auto* block = BlockPanel.Get()) {
        if (block->transform().childCount() > 0)
            block->transform().GetChild(0)->gameObject().SetActive(false);
        block->SetActive(false);
    }
    SoundManager* sound = SoundManager::Instance();
    if (sound) sound->StopBGM(true);
    // The boss of a boss stage begins its entrance in the first frame without the cover (its gauge may have
    // filled meanwhile): one frame for it, then its presentations are waited for and the view zoomed out.
    if (IsBossStage()) co_await eng::Wait::NextFrame();
    if (bossAnimeCount > 0 || IsBossZoomed()) co_await WaitBossZoomOut();
    if (sound) sound->StopSe(std::string(ConstValue::Name(ConstValue::SeIndex::LastBoss)));
    NowPlayBgmIndex = defaultBgm();
    bgmPlay(false);
    if (stageData && stageData->StartInfo && !stageData->StartInfo->empty()) {
        if (auto* t = startInfoText.Get()) t->text = *stageData->StartInfo;
        if (auto* anime = startInfoAnime.Get(); anime && anime->HasState("Show")) {
            anime->Play("Show");
            co_await eng::Wait::While([this] {
                eng::Animator* a = startInfoAnime.Get();
                return a && AnimatorUtil::IsPlay(*a, "Show");
            });
        }
    }
    // The input lock taken for the start is released where the tutorial check would release it.
    SelectableController::IsPress = false;
    setStartTimer();
    checkBossStage();
}

void GameController::OnClick_ClosePuniConCheck() { StartCoroutine(tutorialCheck()); }

void GameController::setStartTimer() {
    AppData* app = AppData::Instance();
    if (auto* combo = comboGuage.Get(); combo && app)
        combo->AnimationTime = app->LvData().comboTime / 1000.0f;
    if (EnemyMgr)
        if (const SceneEntity* scene = sceneDataList.Find(NowScene))
            EnemyMgr->PopTimerList.insert_or_assign(NowScene,
                                                    Timer(static_cast<float>(scene->EnemyPopInterval)));
    playerView->StartTimer();
    if (IsBossStage() && app && app->TimeLimitTimer) {
        // The hand-over is taken once: a later boss stage started afresh gets a timer of its own.
        TimeLimitTimer = app->TimeLimitTimer;
        app->TimeLimitTimer.reset();
        TimeLimitTimer->Restart();
        timeLimit = stageData->AreaId < 7 ? 400 : 600;
    } else {
        TimeLimitTimer.emplace(TIME_COUNT);
        timeLimit = IsBossStage() ? (stageData && stageData->AreaId < 7 ? 400 : 600) : 300;
    }
    if (app && app->DebugTimeStop) {
        TimeLimitTimer->Pause();
        stopTimeFlag_ = true;
    }
    displayTime();
    eng::Input::SetMultiTouchEnabled(true);
    if (app) app->SaveData().AutoSaveFlag = false;
    LocalNotificationUtil::CancelLocalNotification(static_cast<int>(ConstValue::NotificationId::AllMax));
    // The auto-attack toggle is set from the carried state with the weapon HUD.
    AdManager::HideBanner(AdManager::BannerPosition::Bottom);
    AdManager::ShowBanner(AdManager::BannerPosition::Top);
    if (!StartAction.empty()) StartAction.Invoke();
    startFlag = true;
}

ConstValue::BgmIndex GameController::defaultBgm() const {
    using B = ConstValue::BgmIndex;
    int area = stageData ? stageData->AreaId : 0;
    if (IsBossStage()) {
        if (area == 7) return IsLastBossChangeImage ? B::LastBoss2 : B::LastBoss;
        return B::Boss;
    }
    if (WeaponMgr && WeaponMgr->IsMachineGunBgm()) return B::MachineGun;
    if (area == 7) return B::KingZombieCastle;
    if (IsMomotaro) return B::Momotaro;
    return B::Game;
}

void GameController::bgmPlay(bool restart) {
    AppData* app = AppData::Instance();
    if (!app) return;
    if (SpecialBgmFlag)
        app->BgmPlay(ConstValue::BgmIndex::Boss, false, 0.5f);
    else
        app->BgmPlay(NowPlayBgmIndex, restart, 1.0f);
}
