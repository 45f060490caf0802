#pragma once
// What the play controller asks of the chosen character during a play (the character's play-time side:
// sprites, timers, body, the swing it carries). The character of the player subsystem implements it; until
// then the play controller drives a stand-in that only keeps the calls' order (play/PlaySeams.h).
#include <optional>

class IStage;

class IPlayerView {
public:
    virtual ~IPlayerView() = default;

    /// The floor the character stands on (1 or 2).
    virtual int nowFloor() const = 0;
    /// Moves the character to a floor (its layers, weapon canvases and drawing-order entry follow).
    virtual void SetNowFloor(int floor) = 0;
    /// Binds the character to this play (after the choice, before the stage's first frame).
    virtual void InitPlay(IStage& gameController) = 0;
    /// Starts the character's own timers when play begins.
    virtual void StartTimer() = 0;
    /// Per-frame sprite update; with a rotation the character first turns to face it (degrees).
    virtual void ChangeImage(std::optional<float> rotate = std::nullopt) = 0;
    /// Per-frame upkeep of the character (after scrolling and drawing order).
    virtual void UpdateValue() = 0;
    /// Freezes and resumes the character's timers (the pause protocol).
    virtual void Pause() = 0;
    virtual void Restert() = 0;
    /// Freezes and resumes the character's swing.
    virtual void PauseSwingHammer() = 0;
    virtual void RestartSwingHammer() = 0;
    /// Zeroes the velocity of the character's body.
    virtual void StopBody() = 0;
    /// Refreshes the character's stamina balloons after a refill.
    virtual void ChangeDisplayStaminaSerif() = 0;
    /// The stage ends as lost for the character (hit points restored, timers dropped).
    virtual void GameOver() = 0;
};
