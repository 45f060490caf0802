#pragma once
// A human who only talks: every tap shows the next group of its speech (the last again and again), in its
// balloon or in the message window with its face; the first closed speech hands over its gift, if any.
#include <memory>
#include <optional>

#include "core/GimmickEntity.h"
#include "core/MyTextController.h"
#include "core/StageRows.h"
#include "core/TextRows.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "gimmicks/PauseGimmick.h"

class TalkInfinite : public PauseGimmick {
public:
    std::optional<SerifEntity> serifData;
    bool executeFlag = false;
    std::optional<int> getItemId;
    eng::Handle<eng::Image> bodyImage;
    eng::Handle<eng::Image> hairImage;
    eng::Handle<eng::Image> clothesImage;
    std::unique_ptr<MyTextController> textController;
    eng::Handle<eng::Text> massageText;
    int serifIndex = 0;
    bool rareFlag = false;
    int imageId = 0;
    /// The item row the gift was chosen from.
    std::optional<PopItemEntity> giftRow;

    /// False, reported, when the speech row is missing (the talker then stays silent).
    bool Init(IStage& controller, int floor, const GimmickEntity& row);
    void SwitchValue() override;
    void Update() override;
    /// The balloon shows.
    bool IsBalloonShown() const;

    static void Fields(eng::Schema<TalkInfinite>& s) {
        AddFields(s);
        s("bodyImage", &TalkInfinite::bodyImage);
        s("hairImage", &TalkInfinite::hairImage);
        s("clothesImage", &TalkInfinite::clothesImage);
        s("massageText", &TalkInfinite::massageText);
    }

protected:
    void OnGamePause(bool pause) override;

private:
    void closeAction();
    void setBalloon(bool show);
    const std::vector<std::string>* group(int index) const;
};
