#pragma once
// Electric hazards. A Tesla coil's lines hurt the player who touches them, steadily or on one tick out of
// `tempo`. A lit coil stays dark until the player crosses its trigger line, which lights the coils it
// names (by sequence number, in the play's registry of lit coils) and clears darkness.
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/Timer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "stage/GamePause.h"

class DarkMaskManager;

/// What both coil kinds share: the lines between two end points, their canvas and their buzz.
class TeslaLines : public GamePause {
public:
    eng::Handle<eng::Canvas> canvas;
    std::vector<eng::Handle<eng::LineRenderer>> lineRendererArray;
    eng::Handle<eng::RectTransform> startPos, endPos;
    eng::Handle<eng::AudioSource> audio;

    template <class T>
    static void AddLineFields(eng::Schema<T>& s) {
        s("canvas", &TeslaLines::canvas);
        s("lineRendererArray", &TeslaLines::lineRendererArray);
        s("startPos", &TeslaLines::startPos);
        s("endPos", &TeslaLines::endPos);
        s("audio", &TeslaLines::audio);
    }

protected:
    /// Sorting layer of the canvas; with anchors (x1, x2, y1, y2) the two end points move there.
    void setUpLines(const std::optional<std::vector<float>>& anchors);
    /// The lines follow the end points and draw just above the canvas.
    void layLines();
    void showLines(bool shown);
    /// The buzz's volume and reach (effects on only); false when effects are off.
    bool setUpAudio();
};

class TeslaCoil : public TeslaLines {
public:
    static constexpr float DAMAGE = 30;
    /// The blink tick (ms) of a row that gives a tempo but no time.
    static constexpr float DEFAULT_BLINK_TIME = 1000;
    int tempo = 0;
    std::optional<Timer> timer;
    eng::Handle<eng::Collider2D> thisCollider;

    TeslaCoil() { pausableTimers.Add(timer); }
    void Init(IStage& controller, const std::optional<std::vector<float>>& anchors, int tempoValue,
              float time);
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override { touching.insert(&other); }
    void OnTriggerExit2D(eng::Collider2D& other) override { touching.erase(&other); }
    /// Whether the lines are on (drawn and hurting).
    bool IsOn() const;

    static void Fields(eng::Schema<TeslaCoil>& s) {
        AddLineFields(s);
        s("thisCollider", &TeslaCoil::thisCollider);
    }

protected:
    void OnGamePause(bool pause) override;

private:
    void setOn(bool on);
    void muteBy(bool playing);
    std::set<eng::Collider2D*> touching;
};

class ControllTesla : public TeslaLines {
public:
    /// The lit coils of the play by sequence number.
    static std::map<int, eng::Handle<ControllTesla>>& TeslaDict();

    void Init(IStage& controller, int sequanceNo, const std::optional<std::vector<float>>& anchors);
    void LightUp();
    bool IsLit() const { return lit; }
    void Update() override { layLines(); }
    static void Fields(eng::Schema<ControllTesla>& s) { AddLineFields(s); }

protected:
    void OnRemoved() override;

private:
    bool lit = false;
};

class ControllTeslaLine : public eng::Component {
public:
    DarkMaskManager* darkMaskMgr = nullptr;
    std::optional<std::vector<int>> targetDarkMaskList;
    std::optional<std::vector<int>> targetTeslaList;
    bool isExecute = false;

    void Init(DarkMaskManager* manager, std::optional<std::vector<int>> darkMasks,
              std::optional<std::vector<int>> coils);
    void OnTriggerStay2D(eng::Collider2D& other) override;
    static void Fields(eng::Schema<ControllTeslaLine>&) {}
};
