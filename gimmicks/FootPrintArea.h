#pragma once
// Ground that leaves footprints behind moving bodies: the player's at each of its footsteps while it is on
// the area, any other body's every FOOT_INTERVAL ms (the first at once), left and right in turn.
#include <map>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "engine//physics/Rigidbody2D.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "stage/GamePause.h"

class FootPrintArea : public GamePause {
public:
    static constexpr float FOOT_INTERVAL = 750;

    /// The two footprint templates, [0] and [1].
    std::vector<std::string> footTemplateArray;
    /// The non-player bodies on the area with their timers.
    std::map<eng::Rigidbody2D*, std::pair<eng::Handle<eng::Rigidbody2D>, Timer>> targetDict;
    bool isAdd = false;

    void Init(IStage& stage);
    void createFootPrint(eng::Rigidbody2D* body, long count);
    void restart();
    /// Footprints made so far (for the play's look-ups).
    int FootPrintCount() const { return made; }

    void OnTriggerStay2D(eng::Collider2D& other) override;
    void OnTriggerExit2D(eng::Collider2D& other) override;
    void Update() override;
    static void Fields(eng::Schema<FootPrintArea>& s) {
        s("footTemplateArray", &FootPrintArea::footTemplateArray);
    }

protected:
    void OnGamePause(bool pause) override;
    void OnRemoved() override;

private:
    bool isPlayerRect(const eng::GameObject& obj) const;
    void detachPlayer();
    int footListener = 0;
    int made = 0;
};
