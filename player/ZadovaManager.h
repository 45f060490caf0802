#pragma once
// The follower registry of a play: a plain object the play controller creates at the start of a play (one
// per play, discarded with it). It registers the followers made from gimmick rows, keeps them by sequence
// number and the rescued ones in rescue order, counts the dead and the followers that gimmicks still hold,
// carries the counts from a stage into its boss stage, scores them at a clear, feeds the rescued ones the
// player's trail, pauses them, makes them disband, and caches the sprites of every human figure (and the
// animal faces) of the stage.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"
#include "stage/IZadovaManager.h"

class Zadova;
namespace eng {
class Sprite;
}

class ZadovaManager : public IZadovaManager {
public:
    /// The sprite layers of a human figure; their names are path segments.
    enum class ImagePattern { Body = 0, Hair = 1, Clothes = 2 };
    static constexpr float TRAIL_STEP = 15;
    inline static const std::string imagePathFormat = "Sprites/S5/Zadovas/{0}/{1}/{2}";

    /// On a boss stage the counts handed over by the preceding stage are taken from AppData (and reset
    /// there).
    ZadovaManager(IStage& gameController, bool isBossStage);
    ~ZadovaManager() override;

    // ---- IZadovaManager ----
    void Pause() override;
    int RescueCount() const override;
    void SetDissolutionFlag(bool value) override { DissolutionFlag = value; }
    void DissolutionZadova() override;
    void SetMoveTargetPos() override;
    void CreateZadova(eng::GameObject& realZadova, eng::Vec3 stageScale, IStage& gc,
                      const GimmickEntity& gimmick) override;
    Zadova* GetNewZadova() override;
    void CreatedRescue(int areaSequenceNo) override;
    int GetRescueMaxCount() const override { return RescueMaxCount + GimmickCreateZadovaCount; }
    std::vector<int> RescueSequenceNoList() const override;
    int DeadCount() const override { return deadCount; }
    int AddScore() override;
    void ChangeGimmickCreateZadovaCount(int delta) override { GimmickCreateZadovaCount += delta; }
    void RescueNewZadova() override;
    std::vector<eng::Transform*> ZadovaBodyAreaList() const override;

    void SetDeadCount(int value) { deadCount = value; }
    /// The follower score of a clear in an area: rescued x per-follower score - dead x 100; 0 beyond area 7.
    static int ScoreOf(int areaId, int rescued, int zadovaScore, int dead);

    // ---- sprite caches (kept for the play; a missing file caches an empty sprite) ----
    /// The walking sprite of a layer for a direction; 3, 6 and 9 give those of 1, 4 and 7 (the caller
    /// mirrors the image).
    std::shared_ptr<eng::Sprite> GetDefaultImage(ImagePattern pattern, int bodyId, int directionTenKey);
    std::shared_ptr<eng::Sprite> GetDodgeImage(ImagePattern pattern, int bodyId);
    /// Message-window faces (also the companions' and the talkers').
    std::shared_ptr<eng::Sprite> GetFaceImage(ImagePattern pattern, int bodyId);
    /// The tints of a talking human without a colour of its own, by image id (black for other ids).
    static eng::Color GetDefaultHairColor(int imageId);
    static eng::Color GetDefaultClothesColor(int imageId);
    static const char* PatternName(ImagePattern pattern);

    // ---- registry state ----
    /// Every living, not disbanded follower by sequence number.
    std::map<int, eng::Handle<Zadova>> ZadovaList;
    int GimmickCreateZadovaCount = 0;
    int RescueMaxCount = 0;
    /// Rescued followers in rescue order (disbanded ones stay).
    std::vector<eng::Handle<Zadova>> RescueCaravanList;
    bool DissolutionFlag = false;
    int ZadovaSequenceNo = 0;

    // Used by the followers.
    void AddCaravan(Zadova& zadova);
    void RemoveCaravan(const Zadova& zadova);
    void RemoveZadova(int sequanceNo) { ZadovaList.erase(sequanceNo); }
    void AddDeadCount() { ++deadCount; }

private:
    std::shared_ptr<eng::Sprite> load(const std::string& path);

    IStage* gameController;
    /// On a boss stage: the area numbers rescued on the preceding stage.
    std::optional<std::vector<int>> rescueSequenceNoList;
    int deadCount = 0;
    eng::Vec3 beforeMoveTargetPos{};
    using Key = std::pair<int, int>;  // pattern, body id
    std::map<Key, std::array<std::shared_ptr<eng::Sprite>, 5>> zadovaImageList;
    std::map<Key, std::shared_ptr<eng::Sprite>> dodgeImageDict;
    std::map<Key, std::shared_ptr<eng::Sprite>> faceImageDict;
};
