/*
 * Pressing starts a burst, and UpdateValue then turns an elapsed interval into one bullet and one
 * unit of stock. Releasing only arms a second timer, so the burst outlives the press until that
 * timer runs out, the game ends or the stock is empty. A set effectTimer marks a running burst,
 * and stopBurst clears the sound and both timers together.
 */
#include "player/weapons/MachineGun.h"

#include "player/weapons/ShootingAim.h"
#include "stage/IStage.h"

ConstValue::SeIndex MachineGun::firingSe() const {
    switch (weapon->OptionType) {
        case 2:
            return ConstValue::SeIndex::ShotingMachineGun;
        case 4:
            return ConstValue::SeIndex::LaserGun;
        default:
            logBulletOption();
            return ConstValue::SeIndex::ShotingMachineGun;
    }
}

void MachineGun::pointerDownValue(UseWeaponPattern usePattern) {
    if (IsPointerDown) return;
    IsPointerDown = true;
    pattern = usePattern;
    isPlaySe = true;
    weapon_sound::Play(firingSe(), true);
    const float interval = Interval();
    // Backdated by one interval, so with 100 ms the timer starts at now - 100 and the first bullet
    // need not wait.
    effectTimer.emplace(Timer::Now() - static_cast<Timer::TimePoint>(interval), interval);
    // A new press within the release delay cancels the pending stop.
    delayStopTimer.reset();
}

void MachineGun::PointerUp() {
    if (!IsPointerDown) return;
    IsPointerDown = false;
    if (effectTimer && !delayStopTimer) delayStopTimer.emplace(STOP_DELAY);
}

void MachineGun::stopBurst() {
    weapon_sound::Stop(firingSe());
    isPlaySe = false;
    effectTimer.reset();
    delayStopTimer.reset();
}

void MachineGun::UpdateValue() {
    Weapon::UpdateValue();
    if (!effectTimer) return;
    if ((delayStopTimer && delayStopTimer->CheckElapd()) || (gameController && gameController->IsGameEnd())) {
        stopBurst();
        return;
    }
    if (!effectTimer->CheckElapd() || !isPlaying()) return;
    holdAim(pattern);
    shooting_aim::FireBullet(*this, pattern, SPEED);
    ChangeBulletStock(-1);
    if (IsEmpty()) {
        emptyDisplay();  // Stop, and the special gauge emptied at once
        stopBurst();
    }
}

void MachineGun::Pause() {
    Weapon::Pause();
    if (isPlaySe) weapon_sound::Pause(firingSe());
}

void MachineGun::Restart() {
    Weapon::Restart();
    if (isPlaySe) weapon_sound::Play(firingSe(), true);
}
