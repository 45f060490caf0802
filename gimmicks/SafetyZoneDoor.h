#pragma once
// The door of a shelter: the people behind it open only for one of their own, a follower under escort
// standing close to the player, and only when no zombie is about. Everyone else is turned away.
#include <optional>

#include "engine/render/Image.h"
#include "engine/scene/Handle.h"
#include "gimmicks/Gimmick.h"
#include "gimmicks/LengthSound.h"

class IStage;

class SafetyZoneDoor : public Gimmick {
public:
    inline static const std::string ZOMBIES_ABOUT_TEXT =
        "周りにゾンビがいるから開けてもらうわけにはいかないよ";
    inline static const std::string OPEN_TEXT = "ただいま、ぼくだよ！\n仲間をつれてきたよ。開けてくれ！";
    inline static const std::string REFUSED_TEXT =
        "ドアの向こうの人\n「きゃあ、ゾンビ！　え…人間なの？\n　う〜ん、信用できないわ……。\n　ここはメンバー"
        "じゃないと入れないのよ」";
    /// How near the player the escorted follower must stand, in section heights.
    static constexpr float NEAR_SECTIONS = 0.4f;

    eng::Handle<eng::Image> thisImage;
    bool executeFlag = false;
    LengthSound sound;
    eng::Handle<IStage> gameController;

    void Init(IStage& controller, int floor, std::optional<int> imageId, std::optional<int> se);
    void SwitchValue() override;
    void OnDestroy() override;
    static void Fields(eng::Schema<SafetyZoneDoor>& s) {
        AddFields(s);
        s("thisImage", &SafetyZoneDoor::thisImage);
    }
};
