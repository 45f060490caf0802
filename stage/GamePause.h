#pragma once
// Base of every stage object that freezes with the game. On its first frame it subscribes its OnGamePause
// to the play controller's pause broadcast (the subclass's Init must have set gameController by then); the
// platform calls OnGamePause too when the app goes to or comes back from the background.
//
// Contract of an override of OnGamePause: call the base first; act only on true; pause every own Timer,
// zero the body's velocity, pause tweens, particles and looped sounds; then add the resume action to
// gameController->PauseRestartAction. Never resume on false: resumption comes only from the resume list.
// A resume action may run on something that is not paused (an object paused twice resumes twice).
//
// Own timers: a kind registers each timer member once in pausableTimers (its constructor); the base that
// runs the protocol for it pauses them in one call and resumes them in its resume action, or hands the
// whole timer part to pauseTimersUntilResume.
#include "core/PausableTimers.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class IStage;

class GamePause : public eng::Component {
public:
    eng::Handle<IStage> gameController;

    /// Whether the object listens to the pause broadcast.
    bool IsSubscribed() const { return subscriptionId != 0; }

    void Start() override { OnStart(); }
    void OnDestroy() override { OnRemoved(); }
    void OnApplicationPause(bool paused) override { OnGamePause(paused); }

protected:
    /// Subscribes to the pause broadcast; without a controller logs the error and subscribes nothing.
    virtual void OnStart();
    /// true on pause. Empty in the base.
    virtual void OnGamePause(bool pause);
    /// Unsubscribes while the controller exists.
    virtual void OnRemoved();
    /// Pauses the registered timers and, when that paused any, adds their resume to the controller's resume
    /// list (run only while this object exists).
    void pauseTimersUntilResume();

    /// The object's own timers that stop with play.
    PausableTimers pausableTimers;

private:
    int subscriptionId = 0;
};
