/*
 * Gives the game one shared vocabulary: fixed numbers, path pieces and enumerations whose values
 * also serve as keys in the master data. A path piece is joined with an id or a name to form a
 * resource path, and the enumerators are cast to int to be compared with table columns or shifted
 * into layer masks. The Name overloads lead back from a number to its text, which is how names
 * written in templates get registered and how messages name a key. The count constants bound the
 * loops over these enumerations, so enumerators, Name and counts have to change together.
 */
#pragma once
// Game-wide constants and the enumerations every subsystem shares. Times handed to a Timer are
// milliseconds; times handed to a tween are seconds. Nothing here holds state.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

struct ConstValue {
    // With the constructor deleted no object can be created, so the struct serves purely as a
    // scope for static members.
    ConstValue() = delete;

    static constexpr int LATEST_VERSION = 1;
    static constexpr float DEFAULT_CANVAS_X = 750.0f;
    static constexpr float DEFAULT_CANVAS_Y = 1334.0f;
    // Weapon id is appended directly, so the picture of weapon 7 is
    // Sprites/Common/Weapons/weapon_7. The path carries no file extension; the data check tries a
    // list of them when it looks for the file.
    inline static const std::string WEAPON_IMAGE_PATH = "Sprites/Common/Weapons/weapon_";
    inline static const std::string BULLET_IMAGE_PATH = "Sprites/Common/Bullets/bullet_";
    inline static const std::string DEFAULT_LOCALIZE = "Default";
    static constexpr int STAMINA_HEAL_INTERVAL = 300000;
    static constexpr float NO_PLAY_HP_HEAL_MAGNIFICATION = 0.01f;
    static constexpr int NO_PLAY_HP_HEAL_INTERVAL = 600000;
    inline static const std::string PLAYER_PROFILE_IMAGE_PATH = "Sprites/Common/Player_Profile/profile_";
    inline static const std::string PLAYER_BACKGROUND_IMAGE_PATH = "Sprites/Common/Player_BackGround/";
    // Completed with the tutorial number, as in tutorial_3. Tutorial 0 has a second picture, so
    // the data check also looks for tutorial_0_2.
    inline static const std::string TUTORIAL_IMAGE_PATH = "Sprites/Common/Tutorials/tutorial_";
    static constexpr float TUTORIAL_MIN_DISPLAY_TIME = 1.0f;
    inline static const std::string TEXT_LOCALIZE_TAG = "TextLocalize";
    inline static const std::string TEXT_CHANGE_FONT_SIZE_TAG = "ChangeFontSize";
    inline static const std::string TEXT_LOCALIZE_AND_CHANGE_FONT_SIZE_TAG = "LocalizeAndChangeFontSize";
    static constexpr float SWITCH_CHARAIMAGE_CHANGE_SPEED = 300.0f;
    // Followed by the character's image_path_play value, which gives a folder rather than a
    // picture. The pieces below start with a slash because they continue from that folder.
    inline static const std::string PLAYER_PLAY_IMAGE_PATH_1 = "Sprites/S5/Players/";
    // The numbered braces are places to be filled in before use; the text is not a usable path as
    // it stands.
    inline static const std::string PLAYER_PLAY_IMAGE_PATH_DEFAULT = "/Default{0}/{1}/{2}-";
    inline static const std::string PLAYER_PLAY_IMAGE_PATH_MACHINE_GUN = "/MachineGun{0}/{1}/{2}-";
    inline static const std::string PLAYER_PLAY_IMAGE_PATH_DEAD = "/GameOver/dead_";
    inline static const std::string BACKGROUND_IMAGE_PATH = "Sprites/S5/BG/";
    inline static const std::string EVALUATION_EFFECT_PATH = "Sprites/Common/evaluation_";
    static constexpr int CHANGE_SCENE_COUNT = 25;
    static constexpr int PLAYER_IMAGE_CHANGE_TIME = 500;
    static constexpr float SHAKE_SIZE_MAGNIFICATION = 2.0f;
    static constexpr float SHAKE_TIME = 1.0f;
    static constexpr int MAX_TOUCH_COUNT = 10;
    static constexpr float PLAYER_DIRECTION_HOLD = 0.5f;
    static constexpr float SOUND_EFFECT_LOOP_TIME = 0.35f;
    static constexpr float combo_TEXT_LOOP_TIME = 0.833f;
    static constexpr float combo_TEXT_FINISH_TIME = 5.0f;
    // Followed by the image_path text of an m_parts row, not by a number.
    inline static const std::string PARTS_IMAGE_PATH = "Sprites/S5/Parts/S5_parts_";
    inline static const std::string HAMMER_IMAGE_PATH = "Sprites/S5/Hammer/S5_hammer_";
    inline static const std::string HAMMER_TRAJECTORY_PATH = "Sprites/S5/Hammer/S5_swing_";
    static constexpr float ENEMY_DAMAGE_SHAKE_SIZE = 50.0f;
    inline static const std::string DOOR_IMAGE_PATH = "Sprites/S5/Gimmick/Door/";
    static constexpr float DEEP_SWAMP_HEIGHT = -0.1f;
    static constexpr int ENEMY_DAMAGE_RANDOM_MIN = 1;
    static constexpr int ENEMY_DAMAGE_RANDOM_MAX = 6;
    static constexpr float ENEMY_JUMPING_SPEED_MAGNIFICATION = 6.0f;
    static constexpr int DISPLAY_TARGET_CIRCLE_TIME = 1500;
    static constexpr int ROTATE_TARGET_CIRCLE_TIME = 1000;
    static constexpr float TOP_SPACE_SIZE = 150.0f;
    static constexpr float BOTTOM_SPACE_SIZE = 150.0f;
    static constexpr float BUTTON_SPACE_SIZE = 5.0f;
    static constexpr float REGENERATE_INTERVAL = 5000.0f;
    static constexpr int ZADOVA_DEAD_SCORE = -100;
    static constexpr float SCROLL_START = 0.4f;
    static constexpr int MAX_WEAPON_LV = 99;
    inline static const std::string BULLET_OBJ_NAME = "Bullet";
    static constexpr float MACHINEGUN_CONTINUATION_AUTO_ANGLE = 45.0f;
    static constexpr float MINE_LIFE_TIME = 60000.0f;
    static constexpr float EXPLOSION_RANGE = 120.0f;
    static constexpr float EXPLOSION_MAX_RANGE_TIME = 300.0f;
    static constexpr float EXPLOSION_LIFE_TIME = 750.0f;
    static constexpr int AUTO_TARGET_EXECUTE_MAX_COUNT = 60;
    static constexpr int START_POP_MAX_SLINGSHOT_BULLET = 10;
    // An enemy picture path is built in three pieces: this prefix, the image set's name, then a
    // suffix such as ENEMY_DEFAULT_PATH. Image set 12 gives Sprites/S5/Enemys/Enemy_12/default.
    inline static const std::string ENEMY_PARENT_PATH = "Sprites/S5/Enemys/Enemy_";
    inline static const std::string ENEMY_DEFAULT_PATH = "/default";
    inline static const std::string ENEMY_HIDE_PATH = "/hide";
    inline static const std::string ENEMY_START_ANIME_PATH = "/StartAnimations/startAnimation_";
    inline static const std::string ENEMY_BASE_PATH = "_base";
    static constexpr float INVINCIBLE_TIME = 1000.0f;

    /// Width and height of an enemy's hit area.
    static constexpr eng::Vec2 ENEMY_HIT_AREA_SIZE{130.0f, 210.0f};

    /// The target frame rate divided by 30 (integer division): 1 at 30 fps, 0 below 30, 2 at 60.
    /// Callers that divide by it must allow for 0.
    static int EXECUTE_PAR_FRAME();
    /// Share of the level's stamina a rewarded video gives on the given stage: 0.7 on the boss stage (0)
    /// and on stage 4, else 0.5. (AppData passes its StageId.)
    static float GainStaminaShowMovie(int stageId);
    /// The layer of the same kind on the asked floor (floor 1, or any other value for floor 2); layers
    /// without a twin are returned unchanged.
    static int GetFloorLayer(int baseLayer, int floor);

    // The values run from 0 to 15 without gaps. The name registration for templates loops over a
    // count of 16 written out at its call, so a scene added after Debug cannot be named in a
    // template until that count is raised as well.
    enum class SceneId {
        Logo = 0,
        Title = 1,
        Menu = 2,
        Stage = 3,
        Game = 4,
        Story = 5,
        Option = 6,
        Synthesis = 7,
        Equip = 8,
        StoryList = 9,
        NowLoading = 10,
        NextCircling = 11,
        EndRoll = 12,
        Review = 13,
        StartPuniConCheck = 14,
        Debug = 15,
    };

    // Numbering starts at 1, so a zero-initialised value matches no member here.
    enum class GameStatus {
        GameClear = 1,
        Hp0 = 2,
        TimeOver = 3,
        Retire = 4,
        Playing = 5,
        Stop = 6,
        Pause = 7,
        Default = 8,
        BossAnime = 9,
        BeforeStart = 10,
    };

    /// The member's name is the music clip's name.
    enum class BgmIndex {
        // Values run from 0 to 15 and BGM_INDEX_COUNT must stay one above the last. The data check
        // walks the range and expects an m_resources_path row of type 5 whose last path segment
        // equals the member's name, so renaming a member also means renaming its clip.
        Common = 0,
        Game = 1,
        RadioCassette = 2,
        Boss = 3,
        MachineGun = 4,
        Title = 5,
        PlayerSelect = 6,
        Synopsis = 7,
        KingZombieCastle = 8,
        Clear = 9,
        BossClear = 10,
        LastBoss = 11,
        BossDead = 12,
        Ending = 13,
        LastBoss2 = 14,
        Momotaro = 15,
    };

    /// The member's name is the sound-effect clip's name.
    enum class SeIndex {
        // Templates refer to these by name, through a map filled from 0 to SE_INDEX_COUNT - 1. A
        // member beyond that count would compile but could not be found by its name.
        Hammer = 0,
        ShotingMachineGun = 1,
        Slingshot = 2,
        GetItem = 3,
        GetMeat = 4,
        DropItem = 5,
        UseItem = 6,
        SwingWaveSword = 7,
        Wood = 8,
        SwingHammer = 9,
        WaveSword = 10,
        FewTime = 11,
        Fall = 12,
        Extinguisher = 13,
        ButtonPress = 14,
        CancelButtonPress = 15,
        LvUp = 16,
        Shocking = 17,
        DeadGameOver = 18,
        AtherGameOver = 19,
        Scroll = 20,
        SelectStage = 21,
        LaserGun = 22,
        HariboteSword = 23,
        SwingChainSaw = 24,
        EnemyBoice = 25,
        Clear = 26,
        BossClear = 27,
        BossDead = 28,
        LastBoss = 29,
        DamageTesla = 30,
        SpecialDamage = 31,
        RaidCar = 32,
        ChainSaw = 33,
        Katana = 34,
        Pistol = 35,
    };

    enum class GimmickSe { OpenDoor = 1, OpenLocker = 2, OpenTrash = 3, OpenSlideDoor = 4 };

    // The values are bit positions, not masks, and have to stay within 0 to 31 for LayerBit to
    // work. Most kinds that depend on the floor have one layer per floor, and the twins are not a
    // fixed distance apart: Player1F and Player2F are 8 and 11, Wall1F and Wall2F are 16 and 18.
    enum class GameLayer {
        UI = 5,
        Player1F = 8,
        Enemy1F = 9,
        Weapon = 10,
        Player2F = 11,
        Enemy2F = 12,
        Zadova2F = 13,
        SoftGimmick = 14,
        SideWall1F = 15,
        Wall1F = 16,
        SideWall2F = 17,
        Wall2F = 18,
        HitToCharacterOnly = 19,
        Zadova1F = 20,
        HitToPlayerOnly = 21,
        Swamp = 22,
        HitToHumanOnly = 23,
        HitToEnemyOnly = 24,
        CharaSwamp = 25,
        HitToBulletOnly = 26,
        BGWall2F = 27,
        HardGimmick2F = 28,
        HardGimmick1F = 29,
        TouchArea = 30,
        // Bit 31 is the sign bit of a 32-bit int, so LayerBit gives a negative number for this
        // layer. Test a mask with & and compare the result with 0 for inequality; a test for
        // greater than 0 would miss this layer.
        BGWall1F = 31,
    };
    /// The layer's bit in a physics query or collision mask.
    static constexpr int LayerBit(GameLayer l) { return 1 << static_cast<int>(l); }
    /// The layers of the stage objects a tap operates (gimmicks on either floor).
    static constexpr bool IsGimmickLayer(int layer) {
        // Takes the plain layer number, such as 29 for HardGimmick1F, and not the mask that
        // LayerBit returns. A number outside GameLayer simply gives false.
        return layer == static_cast<int>(GameLayer::SoftGimmick) ||
               layer == static_cast<int>(GameLayer::HardGimmick1F) ||
               layer == static_cast<int>(GameLayer::HardGimmick2F);
    }
    /// A player's or a follower's layer, on either floor.
    static constexpr bool IsHumanLayer(int layer) {
        // Also expects a layer number rather than a mask. Enemy layers are left out, so an enemy
        // on either floor gives false.
        return layer == static_cast<int>(GameLayer::Player1F) ||
               layer == static_cast<int>(GameLayer::Player2F) ||
               layer == static_cast<int>(GameLayer::Zadova1F) ||
               layer == static_cast<int>(GameLayer::Zadova2F);
    }

    /// The member's name is a drawing-order layer name.
    enum class SortingLayerFloor { ObjUnder = 1, ObjTop = 2 };

    /// The type column of m_resources_path.
    enum class ResourcesPath {
        // Together with an id this forms the lookup key: the same id may occur once under each
        // type, as with enemy template 3 and parts template 3. Paths of type EndRoll are stored
        // relative to Sprites/S14/, whereas the data check uses the other types' paths as written.
        Enemy = 1,
        Gimmcik = 2,
        Parts = 3,
        Item = 4,
        Bgm = 5,
        GameSe = 6,
        EndRoll = 7
    };

    // The data check accepts only 1 and 3 in a stage's scroll_type column.
    enum class ScrollType { Scroll = 1, Switching = 2, ScrollCar = 3 };

    enum class CanvasPattern {
        BackGround = 1,
        World = 2,
        WorldOverLay = 3,
        BgBeforeItem = 4,
        BgBeforeShadow = 5,
        BgBeforeItemBefore = 6,
    };

    enum class SwampPattern { None = 0, Shallow = 1, Deep = 2 };

    enum class StoryType { Before = 1, After = 2 };

    // For a story page the data check looks for a picture only when the value is ImageOnly or
    // TextAndImage, so an image path on a TextOnly page goes unchecked.
    enum class DisplayType { TextOnly = 1, ImageOnly = 2, TextAndImage = 3 };

    /// Element index in the saved tutorial state.
    enum class Tutorial { Equip = 4, Synthesis = 5, CirclingRank = 9 };

    enum class NotificationId { AllMax = 1 };

    /// Percent thresholds named for gauge states.
    enum class GuagePattern { Init = 0, Normal = 100, Few = 50, StaminaFew = 30, Pinch = 15 };

    /// Keys of a gimmick's parameter list.
    enum class GimmickTarget {
        DarkMask = 1,
        EnemyAwake = 2,
        // The numbers listed under this key are sequence_no values of the same stage's section-0
        // m_pop_enemy rows, not enemy ids.
        CreateEnemy = 3,
        // Lists serif_id values of m_serif.
        Serif = 4,
        ImageId = 5,
        CheckPattern = 6,
        DissolutionZadova = 7,
        ExecuteTimeCount = 8,
        Direction = 9,
        Position = 10,
        Rotation = 11,
        Speed = 12,
        GetItem = 13,
        CreateZadova = 14,
        Flag = 15,
        // What the number points at depends on the gimmick kind: for Zadova it is the sequence_no
        // of an m_zadova row in the same area, for Statue it is the statue's own number.
        SequanceNo = 16,
        Scale = 17,
        Color = 18,
        Weight = 19,
        Count = 20,
        Sound = 21,
        CirclingRank = 22,
    };

    /// m_gimmick.gimmick_id; there is no 22, 37 or 42.
    enum class GimmickId {
        Door = 1,
        // A row of this kind has to carry CreateEnemy, Serif and SequanceNo in its parameter list,
        // or the data check reports it.
        Zadova = 2,
        Pitfalls = 3,
        ChangeMask = 4,
        SerifArea = 5,
        GimmickTree = 6,
        FallTree = 7,
        Swamp = 8,
        PikiminTree = 9,
        MovingFloor = 10,
        Boss4Before = 11,
        Locker = 12,
        SlideDoor = 13,
        DarkMask = 14,
        Servant = 15,
        OneWayBulletWall = 16,
        DanjoArea = 17,
        ObstacleFire = 18,
        ObstacleFireRescueZadova = 19,
        LockDoor = 20,
        Escalator = 21,
        DamageCar = 23,
        BGZombies = 24,
        DontCloseLocker = 25,
        Goal = 26,
        TalkInfinite = 27,
        RaidCar = 28,
        ChangeScale = 29,
        Boss2Wall = 30,
        SafetyZoneDoor = 31,
        StopTimeLine = 32,
        Food = 33,
        DeliveryFood = 34,
        FootPrint = 35,
        TeslaCoil = 36,
        Signboard = 38,
        CreateMachineGunEnemy = 39,
        NormalCar = 40,
        SwitchDarkMask = 41,
        GetKey = 43,
        DummyOtariidae = 44,
        KeyLine = 45,
        KnockBackLine = 46,
        MomotaroStart = 47,
        Statue = 48,
        ControllTeslaCoil = 49,
        ControllTeslaCoilLine = 50,
        StartSerif = 51,
    };

    /// Pick-up item kinds, 0 to 46 without gaps.
    enum class PopItem {
        // Zero is a real item, so a column that may mean no item needs a negative number for that;
        // m_enemy.drop_item is checked in this way.
        Bag = 0,
        SlingshotBullet = 1,
        SlingshotBullet5 = 2,
        Wood = 3,
        Hammer = 4,
        Apple = 5,
        Meat = 6,
        MachineGun = 7,
        PictureBook = 8,
        Portion = 9,
        CrossBowArrow = 10,
        CrossBowArrow10 = 11,
        Extinguisher = 12,
        Key = 13,
        Pistol = 14,
        PistolBullet5 = 15,
        ArrowAndBullet10 = 16,
        ArrowBullet10 = 17,
        IronPipe = 18,
        ArrowBullet = 19,
        Strawberry = 20,
        Orange = 21,
        Peach = 22,
        Melon = 23,
        Lemon = 24,
        Grape = 25,
        Dorian = 26,
        PistolBullet25 = 27,
        RotApple = 28,
        RotLemon = 29,
        RotOrange = 30,
        RotPeach = 31,
        RotGrape = 32,
        EquipBullet = 33,
        Drink = 34,
        RadioCassette = 35,
        Lizard = 36,
        Bomb = 37,
        Star = 38,
        BrokeWood = 39,
        Portion1 = 40,
        Portion3 = 41,
        BrokeIronPipe = 42,
        MasterPortion = 43,
        Kibidango = 44,
        BalloonSword = 45,
        MomotaroPeach = 46,
        // Weapons lying in the stage that no other item gives.
        LaserGun = 47,
        ShockWaveSword = 48,
        Mine = 49,
        Chainsaw = 50,
        BattlePortion = 51,
        Fabizombil = 52,
        Elixir = 53,
        // The last value, on which POP_ITEM_COUNT depends. New kinds belong after it without a
        // gap, because an item number is accepted by range alone.
        Syrup = 54,
    };

    /// Member names as text (clip names, layer names, names in messages); "" for a value without a member.
    static std::string_view Name(SceneId v);
    // The overload is chosen by the enumeration's type, so a plain number has to be cast to the
    // right enumeration first: 1 is Game as a BgmIndex but ShotingMachineGun as a SeIndex.
    static std::string_view Name(GameStatus v);
    static std::string_view Name(BgmIndex v);
    static std::string_view Name(SeIndex v);
    static std::string_view Name(GimmickSe v);
    static std::string_view Name(GameLayer v);
    static std::string_view Name(SortingLayerFloor v);
    static std::string_view Name(ResourcesPath v);
    static std::string_view Name(GimmickTarget v);
    static std::string_view Name(GimmickId v);
    static std::string_view Name(PopItem v);

    // These counts are written by hand and each equals the last member's value plus one: 15 + 1
    // here, 35 + 1 and 54 + 1 below. A count left too low would hide the newest members from the
    // loops and range checks that use it.
    static constexpr int BGM_INDEX_COUNT = 16;
    static constexpr int SE_INDEX_COUNT = 36;
    static constexpr int POP_ITEM_COUNT = 55;
    /// Whether a gimmick kind number names a member of GimmickId.
    static bool IsGimmickId(int value);
};
