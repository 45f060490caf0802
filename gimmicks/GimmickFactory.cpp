#include "gimmicks/GimmickFactory.h"

#include <map>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "gimmicks/BgZombies.h"
#include "gimmicks/Boss4BeforeGimmick2.h"
#include "gimmicks/ChangeMask.h"
#include "gimmicks/CreateMachineGunEnemy.h"
#include "gimmicks/DarkMaskManager.h"
#include "gimmicks/Door.h"
#include "gimmicks/DummyOtariidae.h"
#include "gimmicks/FallTree.h"
#include "gimmicks/GetKey.h"
#include "gimmicks/GimmickParams.h"
#include "gimmicks/GimmickTree.h"
#include "gimmicks/KeyLine.h"
#include "gimmicks/Locker.h"
#include "gimmicks/MomoTaroStart.h"
#include "gimmicks/ObstacleFire.h"
#include "gimmicks/ObstacleFireRescueZadova.h"
#include "gimmicks/SafetyZoneDoor.h"
#include "gimmicks/SlideDoor.h"
#include "gimmicks/StageTexts.h"
#include "gimmicks/Statue.h"
#include "gimmicks/SwitchDarkMask.h"
#include "gimmicks/TalkInfinite.h"
#include "gimmicks/TeslaCoil.h"
#include "gimmicks/ZadovaTree.h"
#include "player/Servant.h"
#include "stage/IStage.h"

namespace gimmick_factory {
namespace {
using T = ConstValue::GimmickTarget;
using G = ConstValue::GimmickId;
using H = Kind::Host;
using namespace gimmick_params;

/// A set-up that needs the kind's component C on its host.
template <class C, class F>
Kind::Init with(H host, F f) {
    return {host, [f](const SetUp& s) {
                if (C* c = s.host.GetComponent<C>())
                    f(*c, s);
                else
                    eng::LogError("m_gimmick [sequence_no=", s.row.SequenceNo, "]: the template of kind ",
                                  s.row.GimmickId, " has no ", typeid(C).name(), "; not set up");
            }};
}

std::vector<eng::GameObject*> doorEnemies(const SetUp& s) {
    std::vector<eng::GameObject*> out;
    if (!s.gc.Enemies()) return out;
    for (int k : IdsOrEmpty(s.row, T::EnemyAwake))
        out.push_back(s.gc.Enemies()->DoorTargetCheck(s.row.SceneId, k));
    return out;
}

void initDoor(Door& d, const SetUp& s) {
    d.Init(s.gc.DarkMasks(), IdsOrEmpty(s.row, T::DarkMask), doorEnemies(s), FirstId(s.row, T::ImageId),
           s.row.FloorId, IdsOrEmpty(s.row, T::Sound), s.gc);
}

void initLocker(Locker& l, const SetUp& s) {
    IStage* gc = &s.gc;
    l.Init(
        s.row,
        [gc](int key, eng::Vec3 pos) {
            return gc->Enemies() ? gc->Enemies()->CreateEnemyByKeyAndPos(key, pos) : 0;
        },
        [gc](const GimmickEntity& row) { gc->createGimmick(row); }, s.gc, s.row.FloorId);
}

void initDarkMask(const SetUp& s) {
    s.root.name = "Dark";
    eng::GameObject* tagged = FindTagged(s.root, "Image");
    eng::Image* mask = tagged ? tagged->GetComponent<eng::Image>() : nullptr;
    if (s.gc.DarkMasks())
        s.gc.DarkMasks()->Create(*FirstId(s.row, T::DarkMask), First(s.row, T::Flag) == 1.0f, mask);
    if (auto image = First(s.row, T::ImageId); image && mask) {
        mask->SetSpriteByPath(ConstValue::PARTS_IMAGE_PATH + std::to_string(static_cast<int>(*image)));
        mask->color = eng::Color::white();
    }
}

/// A kind with no set-up of its own: its template is only placed (what it requires still applies).
const Kind::Init placed{};

/// One row per kind: its id, the keys it needs, its set-up.
const std::vector<Kind>& rows() {
    static const std::vector<Kind> kinds = {
        {G::Door, {}, with<Door>(H::Root, initDoor)},
        {G::Zadova,
         {},
         {H::Root,
          [](const SetUp& s) {
              if (s.gc.Followers()) s.gc.Followers()->CreateZadova(s.root, s.gc.StageScale, s.gc, s.row);
          }}},
        {G::ChangeMask,
         {},
         with<ChangeMask>(H::FirstChild,
                          [](ChangeMask& c, const SetUp& s) {
                              c.Init(s.gc.DarkMasks(), IdsOrEmpty(s.row, T::DarkMask));
                          })},
        {G::SerifArea,
         {},
         with<SerifArea>(H::Root,
                         [](SerifArea& a, const SetUp& s) {
                             a.TargetPatternAndIdList = *s.row.TargetPatternAndIdList;
                             IStage* gc = &s.gc;
                             a.TrigerAction = [gc](const GimmickEntity::TargetList& list, bool dismiss) {
                                 return gc->serifAreaAction(list, dismiss);
                             };
                         })},
        {G::FallTree,
         {T::ExecuteTimeCount, T::Direction},
         with<FallTree>(H::Script,
                        [](FallTree& t, const SetUp& s) {
                            t.Init(s.gc, *FirstId(s.row, T::ExecuteTimeCount),
                                   FirstId(s.row, T::Direction) == 1, IdsOrEmpty(s.row, T::CreateEnemy),
                                   s.row.FloorId);
                        })},
        {G::GimmickTree,
         {},
         with<GimmickTree>(H::Script,
                           [](GimmickTree& t, const SetUp& s) { t.Init(s.gc, s.row.FloorId, s.row); })},
        {G::PikiminTree,
         {T::SequanceNo},
         with<ZadovaTree>(H::Script,
                          [](ZadovaTree& t, const SetUp& s) {
                              IStage* gc = &s.gc;
                              t.Init(
                                  s.gc, s.row.FloorId,
                                  [gc](const GimmickEntity& row) { gc->createGimmick(row); },
                                  *FirstId(s.row, T::SequanceNo));
                          })},
        {G::Boss4Before,
         {},
         with<Boss4BeforeGimmick2>(H::Script,
                                   [](Boss4BeforeGimmick2& g, const SetUp& s) {
                                       g.Init(s.gc, s.row.FloorId);
                                       s.gc.SpecialBgmFlag = true;
                                   })},
        // The closed and the open picture.
        {G::Locker, {T::ImageId}, with<Locker>(H::Root, initLocker)},
        {G::SlideDoor,
         {T::ImageId, T::Direction, T::Speed},
         with<SlideDoor>(H::Root, [](SlideDoor& d, const SetUp& s) { d.Init(s.row, s.row.FloorId, s.gc); })},
        {G::DarkMask, {T::DarkMask, T::Flag}, {H::Root, initDarkMask}},
        {G::ObstacleFire,
         {},
         with<ObstacleFire>(H::Script,
                            [](ObstacleFire& f, const SetUp& s) {
                                IStage* gc = &s.gc;
                                f.Init(
                                    s.gc, [gc] { gc->ResumeAfterStop(); }, s.row.FloorId,
                                    FirstId(s.row, T::SequanceNo));
                            })},
        {G::LockDoor, {}, with<LockDoor>(H::Script, initDoor)},
        {G::Servant,
         {},
         with<Servant>(H::Script,
                       [](Servant& c, const SetUp& s) {
                           if (!c.Init(s.gc, s.row.SequenceNo, s.row.FloorId)) {
                               eng::GameObject::Destroy(&s.root);
                               return;
                           }
                           s.gc.ServantList.emplace_back(&c);
                       })},
        {G::Escalator, {T::Speed}, placed},
        {G::DamageCar, {T::ImageId, T::CheckPattern}, placed},
        {G::DontCloseLocker, {T::ImageId}, with<DontCloseLocker>(H::Root, initLocker)},
        {G::Goal,
         {},
         with<Goal>(H::Script, [](Goal& g, const SetUp& s) { g.Init(s.gc, FirstId(s.row, T::ImageId)); })},
        {G::ChangeScale, {T::Direction}, placed},
        {G::SafetyZoneDoor,
         {},
         with<SafetyZoneDoor>(H::Root,
                              [](SafetyZoneDoor& d, const SetUp& s) {
                                  d.Init(s.gc, s.row.FloorId, FirstId(s.row, T::ImageId),
                                         FirstId(s.row, T::Sound));
                              })},
        {G::StopTimeLine,
         {T::Direction},
         with<StopTimeLine>(
             H::Root, [](StopTimeLine& l, const SetUp& s) { l.Init(s.gc, *FirstId(s.row, T::Direction)); })},
        {G::TeslaCoil,
         {},
         with<TeslaCoil>(H::Script,
                         [](TeslaCoil& c, const SetUp& s) {
                             auto anchors = Values(s.row, T::Position);
                             c.Init(s.gc, anchors ? std::optional(*anchors) : std::nullopt,
                                    FirstId(s.row, T::CheckPattern).value_or(0),
                                    First(s.row, T::ExecuteTimeCount).value_or(0));
                         })},
        {G::Signboard,
         {T::Serif},
         with<Signboard>(H::Script, [](Signboard& b, const SetUp& s) { b.Init(*FirstId(s.row, T::Serif)); })},
        {G::CreateMachineGunEnemy,
         {T::Count, T::CreateEnemy},
         with<CreateMachineGunEnemy>(H::Script,
                                     [](CreateMachineGunEnemy& c, const SetUp& s) {
                                         c.Init(s.gc, FirstId(s.row, T::Count).value_or(0),
                                                FirstId(s.row, T::CreateEnemy).value_or(0));
                                     })},
        {G::NormalCar, {T::ImageId}, placed},
        {G::SwitchDarkMask,
         {T::Flag, T::ImageId},
         with<SwitchDarkMask>(H::Script,
                              [](SwitchDarkMask& w, const SetUp& s) {
                                  w.Init(s.gc, s.row.FloorId, IdsOrEmpty(s.row, T::DarkMask),
                                         FirstId(s.row, T::Flag) == 1, *FirstId(s.row, T::ImageId));
                              })},
        {G::GetKey,
         {},
         with<GetKey>(H::Script, [](GetKey& k, const SetUp& s) { k.Init(s.gc, s.row.FloorId, s.row); })},
        {G::DummyOtariidae,
         {T::ImageId},
         with<DummyOtariidae>(H::Script,
                              [](DummyOtariidae& d, const SetUp& s) {
                                  d.Init(s.gc, s.row.FloorId, *FirstId(s.row, T::ImageId));
                              })},
        {G::ObstacleFireRescueZadova,
         {T::CreateZadova},
         with<ObstacleFireRescueZadova>(H::Script,
                                        [](ObstacleFireRescueZadova& f, const SetUp& s) {
                                            IStage* gc = &s.gc;
                                            f.Init(
                                                s.gc, [gc] { gc->ResumeAfterStop(); }, s.row.FloorId,
                                                Ids(s.row, T::CreateZadova),
                                                [gc](const GimmickEntity& row) { gc->createGimmick(row); });
                                        })},
        {G::BGZombies,
         {T::ImageId},
         with<BgZombies>(H::Script,
                         [](BgZombies& b, const SetUp& s) { b.Init(IdsOrEmpty(s.row, T::ImageId)); })},
        {G::TalkInfinite,
         {T::Serif},
         with<TalkInfinite>(H::Script,
                            [](TalkInfinite& t, const SetUp& s) { t.Init(s.gc, s.row.FloorId, s.row); })},
        {G::MomotaroStart,
         {},
         with<MomoTaroStart>(H::Script, [](MomoTaroStart& m, const SetUp& s) { m.Init(s.gc); })},
        {G::KeyLine,
         {T::Count, T::Serif},
         with<KeyLine>(H::Script,
                       [](KeyLine& l, const SetUp& s) {
                           l.Init(s.gc, s.row.FloorId, *FirstId(s.row, T::Count), *FirstId(s.row, T::Serif));
                       })},
        {G::KnockBackLine, {T::Direction, T::Speed, T::ExecuteTimeCount}, placed},
        {G::Statue,
         {T::SequanceNo},
         with<Statue>(H::Script,
                      [](Statue& t, const SetUp& s) {
                          int id = FirstId(s.row, T::SequanceNo).value_or(0);
                          t.Init(s.gc, id);
                          s.gc.StatueDict[id] = eng::Handle<Statue>(&t);
                      })},
        {G::ControllTeslaCoil,
         {T::SequanceNo},
         with<ControllTesla>(H::Script,
                             [](ControllTesla& c, const SetUp& s) {
                                 auto anchors = Values(s.row, T::Position);
                                 c.Init(s.gc, *FirstId(s.row, T::SequanceNo),
                                        anchors ? std::optional(*anchors) : std::nullopt);
                             })},
        {G::ControllTeslaCoilLine,
         {},
         with<ControllTeslaLine>(H::Script,
                                 [](ControllTeslaLine& l, const SetUp& s) {
                                     l.Init(s.gc.DarkMasks(), Ids(s.row, T::DarkMask),
                                            Ids(s.row, T::SequanceNo));
                                 })},
        {G::StartSerif,
         {T::Serif, T::ImageId},
         with<StartSerif>(H::Script,
                          [](StartSerif& t, const SetUp& s) {
                              t.Init(s.gc, *FirstId(s.row, T::Serif), *FirstId(s.row, T::ImageId));
                          })},
    };
    return kinds;
}

/// The rows by kind number; a kind listed twice is a mistake in the table, refused at the first look-up.
const std::map<int, const Kind*>& byId() {
    static const std::map<int, const Kind*> index = [] {
        std::map<int, const Kind*> out;
        for (const Kind& k : rows())
            if (!out.emplace(static_cast<int>(k.id), &k).second)
                throw std::logic_error("gimmick table: the kind " + std::string(ConstValue::Name(k.id)) +
                                       " has two rows");
        return out;
    }();
    return index;
}
}  // namespace

const Kind* Find(int gimmickId) {
    const auto& index = byId();
    auto it = index.find(gimmickId);
    return it == index.end() ? nullptr : it->second;
}

std::optional<ConstValue::GimmickTarget> MissingTarget(const GimmickEntity& row) {
    const Kind* kind = Find(row.GimmickId);
    return kind ? row.MissingTarget(kind->required) : std::nullopt;
}

eng::GameObject* FindTagged(eng::GameObject& root, const std::string& tag) {
    if (root.CompareTag(tag)) return &root;
    for (auto& child : root.children())
        if (eng::GameObject* found = FindTagged(*child, tag)) return found;
    return nullptr;
}

eng::GameObject* HostOf(eng::GameObject& root, Kind::Host host) {
    switch (host) {
        case Kind::Host::Root:
            return &root;
        case Kind::Host::Script:
            return FindTagged(root, "Script");
        case Kind::Host::FirstChild:
            return root.children().empty() ? nullptr : root.children().front().get();
    }
    return nullptr;
}

}  // namespace gimmick_factory
