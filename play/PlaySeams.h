#pragma once
// Stand-ins for the parts of a play that other subsystems provide (the character's play-time side, the
// weapons). Each keeps the contract of its interface with the least behaviour
// a stage needs to run: nothing is created, nothing moves, nothing is counted beyond what the interface
// stores. The play controller uses them until the real ones are handed to it.
#include "stage/IPlayerView.h"
#include "stage/IWeaponManager.h"

/// The character's play-time side: no sprites, timers or body of its own yet.
class StandInPlayerView : public IPlayerView {
public:
    int nowFloor() const override { return floor; }
    void SetNowFloor(int value) override { floor = value; }
    void InitPlay(IStage&) override {}
    void StartTimer() override {}
    void ChangeImage(std::optional<float>) override {}
    void UpdateValue() override {}
    void Pause() override {}
    void Restert() override {}
    void PauseSwingHammer() override {}
    void RestartSwingHammer() override {}
    void StopBody() override {}
    void ChangeDisplayStaminaSerif() override {}
    void GameOver() override {}
    int floor = 1;
};

/// No weapons: no combo (multiplier 1), set-up complete at once; stock goes to the saved possession.
class StandInWeaponManager : public IWeaponManager {
public:
    void ChangeStock(int weaponId, int count) override;
    int GetWeapon(int, int, bool) override { return 0; }
    float comboScoreMagnification() const override { return 1; }
    void UpdateValue() override {}
    void Pause() override {}
    void Restart() override {}
    void StopGuage() override {}
    void GameOver() override {}
    bool CompleteFlag() const override { return true; }
};
