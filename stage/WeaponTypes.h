#pragma once
// The weapon kinds as the master data numbers them (m_weapon.weapon_id), and the kinds of striking object.
// The weapon base exposes them as Weapon::WeaponType and Weapon::HitWeaponType; they live here so that
// whatever a weapon strikes (enemies, followers, stage objects) can name them without the weapon base.

enum class WeaponType : int {
    Slingshot = 1,
    Wood = 2,
    BrokeWood = 3,
    IronPipe = 4,
    BrokeIronPipe = 5,
    Bat = 6,
    BrokeBat = 7,
    MetalBat = 8,
    BrokeMetalBat = 9,
    SilverBat = 10,
    GoldBat = 11,
    Arrow = 12,
    Crossbow = 13,
    Pistol = 14,
    None = 15,
    MachineGun = 16,
    BalloonSword = 17,
    BrokeBalloonSword = 18,
    ShockWave = 19,
    BrokeShockWave = 20,
    Sword = 21,
    BrokeSword = 22,
    Shovel = 23,
    BrokeShovel = 24,
    Chainsaw = 25,
    BrokeChainsaw = 26,
    Bomb = 27,
    Mine = 28,
    LaserGun = 29,
    RadioCassette = 30,
    StarItem = 31,
    Portion = 32,
    BeautifulPortion1 = 33,
    BeautifulPortion2 = 34,
    ElitePortion = 35,
    MasterPortion = 36,
    BattlePortion = 37,
    Fabizombil = 38,
    Elixir = 39,
    Syrup = 40,
};

/// The kind of object that strikes: a flying bullet, a swing, an explosion, the laser beam, the chainsaw.
enum class HitWeaponType : int { Bullet = 0, Hammer = 1, Explosion = 2, Laser = 3, Chainsow = 4 };
