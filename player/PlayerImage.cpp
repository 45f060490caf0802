// Sprites by direction and hit-point look, mirroring and the walking frames.
//
// The Normal set has sprites for the left-hand (1, 4, 7) and vertical (2, 8) directions only: a right-hand
// direction is drawn with its left-hand twin under a negative x scale of PlayerImage. The MachineGun set
// has every direction and is never mirrored.
#include <cmath>
#include <string>

#include "core/AppData.h"
#include "core/ConstValue.h"
#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "stage/IStage.h"
#include "stage/IWeaponManager.h"

namespace {
bool isRightHand(int key) { return key == 3 || key == 6 || key == 9; }
bool isLeftHand(int key) { return key == 1 || key == 4 || key == 7; }

const char* hpName(Player::imageHp hp) {
    switch (hp) {
        case Player::imageHp::pinch:
            return "pinch";
        case Player::imageHp::few:
            return "few";
        case Player::imageHp::normal:
            break;
    }
    return "normal";
}

std::string replaceAll(std::string format, const std::string& key, const std::string& value) {
    for (size_t at = format.find(key); at != std::string::npos; at = format.find(key, at + value.size()))
        format.replace(at, key.size(), value);
    return format;
}
}  // namespace

Player::staminaState Player::StaminaStateOf(float percent) {
    if (percent <= static_cast<float>(staminaState::pinch)) return staminaState::pinch;
    if (percent <= static_cast<float>(staminaState::few)) return staminaState::few;
    return staminaState::normal;
}

Player::imageHp Player::ImageHpOf(float percent) {
    if (percent <= static_cast<float>(imageHp::pinch)) return imageHp::pinch;
    if (percent <= static_cast<float>(imageHp::few)) return imageHp::few;
    return imageHp::normal;
}

Player::staminaState Player::nowStaminaState() const {
    AppData* app = AppData::Instance();
    return StaminaStateOf(app ? app->StaminaPercent() : 100.0f);
}

Player::imageHp Player::nowImageHp() const {
    const int max = MaxHp();
    return ImageHpOf(max > 0 ? NowHp / static_cast<float>(max) * 100.0f : 100.0f);
}

Player::ImageState Player::nowImagePattern() const {
    const bool machineGun =
        gameController && gameController->Weapons() && gameController->Weapons()->IsMachineGunImage();
    return machineGun ? ImageState::MachineGun : ImageState::Normal;
}

Player::ImageTurn Player::TurnFor(float playerRotate, ImageState pattern) {
    const int key = MyMath::AngleToTenKey(playerRotate);
    if (pattern == ImageState::Normal && isRightHand(key))
        return {MyLibrary::FlipHorizontalTenKey(key), true};
    return {key, false};
}

int Player::FacingTenKey() const {
    return imageMirrored ? MyLibrary::FlipHorizontalTenKey(directionTenKey) : directionTenKey;
}

int Player::nowPlayerImagePattern() {
    PlayerParts* p = parts.Get();
    const bool riding = p && p->CarObj && p->CarObj->gameObject().activeSelf();
    if (!charaImageTimerSlowry || !charaImageTimerHaste || riding) return 1;
    const bool fast = IsPlayerMoveTime();
    auto frameOf = [&] {
        return static_cast<int>((fast ? charaImageTimerHaste : charaImageTimerSlowry)->Count() % 2) + 1;
    };
    const int before = frameOf();
    const Timer::TimePoint now = Timer::Now();
    charaImageTimerSlowry->ResetCount(now);
    charaImageTimerHaste->ResetCount(now);
    const int frame = frameOf();
    if (frame != before && !FootChangeAction.empty())
        FootChangeAction.Invoke(p ? p->PlayerRigidbody.Get() : nullptr, static_cast<long>(frame));
    return frame;
}

void Player::setPlayerImage() {
    if (!playerImageDict) {
        playerImageDict.emplace();
        const PlayerEntity* row = PlayerData();
        if (row && row->ImagePathPlay) loadPlayerImage(*row->ImagePathPlay);
    }
    directionTenKey = DEFAULT_PLAYER_DIRECTION;
}

void Player::loadPlayerImage(const std::string& imagePath) {
    const std::string base = ConstValue::PLAYER_PLAY_IMAGE_PATH_1 + imagePath;
    for (int direction = 1; direction <= 9; ++direction) {
        for (imageHp hp : {imageHp::normal, imageHp::few, imageHp::pinch}) {
            if (isLeftHand(direction) || direction == 2 || direction == 8)
                loadPlayerImageByDirectionTenkey(direction, base, ImageState::Normal, hp);
            if (direction != 5) loadPlayerImageByDirectionTenkey(direction, base, ImageState::MachineGun, hp);
        }
    }
}

void Player::loadPlayerImageByDirectionTenkey(int direction, const std::string& imagePath, ImageState pattern,
                                              imageHp hpPattern) {
    AppData* app = AppData::Instance();
    const bool topLevel = app && app->LvData().LvUpExp <= 0;
    std::string part = pattern == ImageState::Normal ? ConstValue::PLAYER_PLAY_IMAGE_PATH_DEFAULT
                                                     : ConstValue::PLAYER_PLAY_IMAGE_PATH_MACHINE_GUN;
    part = replaceAll(part, "{0}", topLevel ? "-2" : "");
    part = replaceAll(part, "{1}", hpName(hpPattern));
    part = replaceAll(part, "{2}", std::to_string(direction));
    SpriteKeyMap& sprites = (*playerImageDict)[pattern][hpPattern];
    for (int frame = 1; frame <= 2; ++frame) {
        // A missing file leaves the entry empty: the image then shows no sprite.
        std::shared_ptr<eng::Sprite> sprite;
        try {
            sprite = eng::Resources::Load<eng::Sprite>(imagePath + part + std::to_string(frame));
        } catch (const std::exception& e) {
            eng::LogWarning("Player: ", e.what());
        }
        sprites[SpriteKey(direction, frame)] = std::move(sprite);
    }
}

std::shared_ptr<eng::Sprite> Player::currentSprite(std::optional<int> direction, std::optional<int> frame) {
    const int key = SpriteKey(direction.value_or(directionTenKey), frame ? *frame : nowPlayerImagePattern());
    if (!playerImageDict) return nullptr;
    auto set = playerImageDict->find(nowImagePattern());
    if (set == playerImageDict->end()) return nullptr;
    auto look = set->second.find(nowImageHp());
    if (look == set->second.end()) return nullptr;
    auto it = look->second.find(key);
    return it == look->second.end() ? nullptr : it->second;
}

void Player::setImageScaleX(bool negative) {
    imageMirrored = negative;
    PlayerParts* p = parts.Get();
    auto* image = p ? p->PlayerImage.Get() : nullptr;
    if (!image) return;
    eng::Transform& t = image->gameObject().transform();
    const eng::Vec3 scale = t.localScale();
    const float x = negative ? -std::fabs(scale.x) : std::fabs(scale.x);
    if (scale.x != x || scale.z != 1) t.SetLocalScale({x, scale.y, 1});
}

void Player::setSprite(const std::shared_ptr<eng::Sprite>& sprite) {
    PlayerParts* p = parts.Get();
    auto* image = p ? p->PlayerImage.Get() : nullptr;
    if (image && image->GetSprite() != sprite.get()) image->SetSprite(sprite);
}

void Player::setDeadSprite(const std::string& part) {
    const PlayerEntity* row = PlayerData();
    if (!row || !row->ImagePathPlay) return;
    std::shared_ptr<eng::Sprite> sprite;
    try {
        sprite =
            eng::Resources::Load<eng::Sprite>(ConstValue::PLAYER_PLAY_IMAGE_PATH_1 + *row->ImagePathPlay +
                                              ConstValue::PLAYER_PLAY_IMAGE_PATH_DEAD + part);
    } catch (const std::exception& e) {
        eng::LogWarning("Player: ", e.what());
    }
    setSprite(sprite);
}

void Player::ChangeImage(std::optional<float> playerRotate) {
    const ImageState pattern = nowImagePattern();
    if (playerRotate) {
        const ImageTurn turn = TurnFor(*playerRotate, pattern);
        setImageScaleX(turn.mirrored);
        directionTenKey = turn.key;
        setSprite(currentSprite());
        // The player's hammer and laser turn with it once the weapons carry them.
        return;
    }
    if (pattern == ImageState::MachineGun && imageMirrored && isLeftHand(directionTenKey)) {
        directionTenKey = MyLibrary::FlipHorizontalTenKey(directionTenKey);
        setImageScaleX(false);
    } else if (pattern == ImageState::Normal && isRightHand(directionTenKey)) {
        directionTenKey = MyLibrary::FlipHorizontalTenKey(directionTenKey);
        setImageScaleX(true);
    }
    setSprite(currentSprite());
}
