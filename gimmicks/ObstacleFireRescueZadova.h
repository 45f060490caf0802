#pragma once
// A fire with a human trapped behind it calling for help in a balloon. Put out, the human walks out,
// becomes a follower and joins at once; the fire's place becomes a wall.
#include <memory>

#include "core/GimmickEntity.h"
#include "core/TextController.h"
#include "engine/anim/Animator.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "gimmicks/ObstacleFire.h"

class ObstacleFireRescueZadova : public ObstacleFire {
public:
    int zadovaSequence = 0;
    eng::Handle<eng::Animator> zadovaAnime;
    std::function<void(const GimmickEntity&)> createZadovaAction;
    std::vector<eng::Handle<eng::Image>> hairImageList;
    std::vector<eng::Handle<eng::Image>> clothesImageList;
    eng::Handle<eng::Transform> afterParent;
    eng::Handle<eng::Text> helpText;
    std::unique_ptr<TextController> textController;

    /// zadovaSequenceList: the follower's section-0 gimmick row (1-based); a missing row is reported and
    /// the fire burns as a plain one.
    void Init(IStage& controller, std::function<void()> restart, int floor,
              const std::optional<std::vector<int>>& zadovaSequenceList,
              std::function<void(const GimmickEntity&)> createAction);
    /// The balloon shows.
    bool IsBalloonShown() const;

    static void Fields(eng::Schema<ObstacleFireRescueZadova>& s) {
        AddFields(s);
        s("flame", &ObstacleFire::flame);
        s("canvas", &ObstacleFire::canvas);
        s("zadovaAnime", &ObstacleFireRescueZadova::zadovaAnime);
        s("hairImageList", &ObstacleFireRescueZadova::hairImageList);
        s("clothesImageList", &ObstacleFireRescueZadova::clothesImageList);
        s("afterParent", &ObstacleFireRescueZadova::afterParent);
        s("helpText", &ObstacleFireRescueZadova::helpText);
    }

protected:
    void afterExtinction() override;
    void OnFrame() override;
    void OnGamePause(bool pause) override;

private:
    eng::Routine walkOut();
    void setBalloon(bool show);
    std::optional<GimmickEntity> zadovaRow;
    bool walking = false;
};
