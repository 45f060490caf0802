/*
 * Keeps a table that ties a gimmick kind to the parameter keys it needs, the place of its
 * component and the function that sets it up. Find looks a kind up through an index built on first
 * use, HostOf turns the kind's host choice into an object, and the kind's run function then
 * receives both in a SetUp. Set-ups dereference their required keys without a test, so
 * MissingTarget and BadValue belong before run. Several set-ups store callbacks holding a raw
 * pointer to the stage controller, which must therefore outlive those gimmicks.
 */
#include "gimmicks/GimmickFactory.h"

#include <map>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "gimmicks/BgZombies.h"
#include "gimmicks/Boss4BeforeGimmick2.h"
#include "gimmicks/Cars.h"
#include "gimmicks/ChangeMask.h"
#include "gimmicks/CreateMachineGunEnemy.h"
#include "gimmicks/DanjoArea.h"
#include "gimmicks/DarkMaskManager.h"
#include "gimmicks/Door.h"
#include "gimmicks/DummyOtariidae.h"
#include "gimmicks/Escalator.h"
#include "gimmicks/FallTree.h"
#include "gimmicks/Food.h"
#include "gimmicks/FootPrintArea.h"
#include "gimmicks/GetKey.h"
#include "gimmicks/GimmickParams.h"
#include "gimmicks/GimmickTree.h"
#include "gimmicks/KeyLine.h"
#include "gimmicks/KnockBackLine.h"
#include "gimmicks/Locker.h"
#include "gimmicks/MomoTaroStart.h"
#include "gimmicks/MovingFloor.h"
#include "gimmicks/ObstacleFire.h"
#include "gimmicks/ObstacleFireRescueZadova.h"
#include "gimmicks/OneWayWall.h"
#include "gimmicks/Pitfalls.h"
#include "gimmicks/SafetyZoneDoor.h"
#include "gimmicks/SlideDoor.h"
#include "gimmicks/StageTexts.h"
#include "gimmicks/Statue.h"
#include "gimmicks/Swamp.h"
#include "gimmicks/SwitchDarkMask.h"
#include "gimmicks/TalkInfinite.h"
#include "gimmicks/TeslaCoil.h"
#include "gimmicks/ZadovaTree.h"
#include "player/Player.h"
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
    // The host choice is stored beside the function because it has to be resolved first: run
    // expects s.host to be the object that carries C already. f is copied into the closure and
    // lives as long as the table.
    return {host, [f](const SetUp& s) {
                // f gets a reference and so needs no null test of its own. A template without C is
                // logged with the row's SequenceNo and stays placed without set-up.
                if (C* c = s.host.GetComponent<C>())
                    f(*c, s);
                else
                    eng::LogError("m_gimmick [sequence_no=", s.row.SequenceNo, "]: the template of kind ",
                                  s.row.GimmickId, " has no ", typeid(C).name(), "; not set up");
            }};
}

// Asks the enemy manager for one object per EnemyAwake id, in the order of the ids and within the
// row's SceneId. Ids 3 and 5 give two entries; no manager or no key gives an empty list.
std::vector<eng::GameObject*> doorEnemies(const SetUp& s) {
    std::vector<eng::GameObject*> out;
    if (!s.gc.Enemies()) return out;
    for (int k : IdsOrEmpty(s.row, T::EnemyAwake))
        out.push_back(s.gc.Enemies()->DoorTargetCheck(s.row.SceneId, k));
    return out;
}

// Serves both the Door and the LockDoor rows, so LockDoor has to stay convertible to Door&. No key
// is required here: absent lists arrive empty and an absent ImageId arrives as nullopt.
void initDoor(Door& d, const SetUp& s) {
    d.Init(s.gc.DarkMasks(), IdsOrEmpty(s.row, T::DarkMask), doorEnemies(s), FirstId(s.row, T::ImageId),
           s.row.FloorId, IdsOrEmpty(s.row, T::Sound), s.gc);
}

// Serves both the Locker and the DontCloseLocker rows, so DontCloseLocker has to stay convertible
// to Locker&. The locker gets two callbacks, one that creates an enemy at a position and one that
// places another gimmick row.
void initLocker(Locker& l, const SetUp& s) {
    IStage* gc = &s.gc;
    l.Init(
        s.row,
        [gc](int key, eng::Vec3 pos) {
            // The manager is looked up when the callback runs, not at set-up. Without one the
            // answer is 0.
            return gc->Enemies() ? gc->Enemies()->CreateEnemyByKeyAndPos(key, pos) : 0;
        },
        [gc](const GimmickEntity& row) { gc->createGimmick(row); }, s.gc, s.row.FloorId);
}

// Works on the root directly instead of through with, because this kind's table row asks for no
// component.
void initDarkMask(const SetUp& s) {
    s.root.name = "Dark";
    // The search includes the root itself. If nothing is tagged, or the tagged object has no
    // Image, mask stays null: Create still receives it, but the picture step below is skipped.
    eng::GameObject* tagged = FindTagged(s.root, "Image");
    eng::Image* mask = tagged ? tagged->GetComponent<eng::Image>() : nullptr;
    if (s.gc.DarkMasks())
        s.gc.DarkMasks()->Create(*FirstId(s.row, T::DarkMask), First(s.row, T::Flag) == 1.0f, mask);
    // ImageId is optional, and without it the template keeps its own sprite and colour. The cast
    // to int matters for the path: std::to_string on the float 12 would end it in "12.000000"
    // instead of "12".
    if (auto image = First(s.row, T::ImageId); image && mask) {
        mask->SetSpriteByPath(ConstValue::PARTS_IMAGE_PATH + std::to_string(static_cast<int>(*image)));
        mask->color = eng::Color::white();
    }
}

/// A key whose first value must be above zero.
std::optional<std::string> positiveValue(const GimmickEntity& row, T key) {
    // An absent or empty key passes, since presence is MissingTarget's task. A value of 0 or -1 is
    // refused and 0.5 passes. The text is the tail of a sentence whose subject the caller
    // supplies.
    if (auto v = First(row, key); v && *v <= 0)
        return "has " + std::string(ConstValue::Name(key)) + " (key " +
               std::to_string(static_cast<int>(key)) + ") " + std::to_string(*v) + ", which must be above 0";
    return std::nullopt;
}

// Stops at the first problem it finds, in the order route, walls, speed.
std::optional<std::string> checkMovingFloor(const GimmickEntity& row) {
    const std::vector<float>* route = Values(row, T::Position);
    // The route is a flat list of coordinate pairs. Four values make two points and pass; two
    // values are a single point and five leave half a pair, so both are refused.
    if (!route || route->size() < 4 || route->size() % 2 != 0)
        return "has a route (Position, key 10) of " + std::to_string(route ? route->size() : 0) +
               " values: it needs pairs, at least two points";
    // The set-up reads walls.at(0) and walls.at(1), and a single value would make the second call
    // throw. The required list alone can't prevent that, as it only asks for a list that isn't
    // empty.
    const std::vector<float>* walls = Values(row, T::CheckPattern);
    if (!walls || walls->size() < 2) return "needs two wall rows (CheckPattern, key 6)";
    // Compares the values before they are truncated, so 15.5 is refused although it would become
    // 15. Values after the second are tested too, though the set-up doesn't read them.
    for (float w : *walls)
        if (w < 0 || w > 15)
            return "has a wall row (CheckPattern, key 6) " + std::to_string(w) + " outside 0 to 15";
    return positiveValue(row, T::Speed);
}

std::optional<std::string> checkEscalator(const GimmickEntity& row) {
    // Only exact equality is refused; a minimum above the maximum passes.
    if (row.SceneAnchorMinY == row.SceneAnchorMaxY)
        return "has no length (scene_anchor_min_y equals scene_anchor_max_y)";
    return positiveValue(row, T::Speed);
}

std::optional<std::string> checkFood(const GimmickEntity& row) {
    // FirstId truncates before the range test, so 4.9 counts as type 4 and passes, while 0.5
    // becomes 0 and is refused.
    auto type = FirstId(row, T::CheckPattern);
    if (type && (*type < 1 || *type > 4))
        return "has the food type (CheckPattern, key 6) " + std::to_string(*type) + " outside 1 to 4";
    // Read as a float, unlike the type above, so a weight of 0.5 is kept and passes.
    if (auto w = First(row, T::Weight); w && *w <= 0) return "has a weight (Weight, key 19) not above 0";
    return std::nullopt;
}

// Covers the direction and the time. An absent direction passes here because it is a required key
// and MissingTarget reports it.
std::optional<std::string> checkKnockBack(const GimmickEntity& row) {
    auto d = FirstId(row, T::Direction);
    if (d && (*d < 1 || *d > 4))
        return "has the direction (Direction, key 9) " + std::to_string(*d) + " outside 1 to 4";
    return positiveValue(row, T::ExecuteTimeCount);
}

// Gives the DamageCar and NormalCar rows the same optional type to pass on.
std::optional<eng::Color> rowColor(const GimmickEntity& row) { return row.GetColor(); }

/// A kind with no set-up of its own: its template is only placed (what it requires still applies).
const Kind::Init placed{};

/// One row per kind: its id, the keys it needs, its set-up.
const std::vector<Kind>& rows() {
    // Built once, on the first call. The index and the callers of Find hold pointers into this
    // vector, so it must not change afterwards. In a new row, list each key that the set-up
    // dereferences with *; keys read through value_or or IdsOrEmpty, or passed on as an optional,
    // can stay out.
    static const std::vector<Kind> kinds = {
        {G::Door, {}, with<Door>(H::Root, initDoor)},
        {G::Pitfalls,
         {},
         with<Pitfalls>(H::Root,
                        [](Pitfalls& p, const SetUp& s) {
                            // The callback captures the controller pointer and not s, because s is
                            // a reference that can't be relied on once this set-up returns. The
                            // other callbacks in the table follow the same pattern.
                            IStage* gc = &s.gc;
                            p.PitfallsAction = [gc](int ms) {
                                // PlayerData is tested when the pitfall fires, so the player may
                                // be created after the gimmick.
                                if (gc->PlayerData) gc->PlayerData->PitfallsAction(ms);
                            };
                        })},
        {G::Swamp,
         {},
         with<Swamp>(H::Script,
                     [](Swamp& w, const SetUp& s) {
                         // A flag of the whole stage, not of this swamp: the first one raises it
                         // and further ones leave it true.
                         s.gc.IsCreateSwamp = true;
                         w.Init(s.gc);
                     })},
        {G::MovingFloor,
         {T::Position, T::CheckPattern, T::Speed},
         with<MovingFloor>(H::Script,
                           [](MovingFloor& f, const SetUp& s) {
                               // BadValue must have passed the row before this point, since
                               // checkMovingFloor is what makes sure of the two entries.
                               auto walls = IdsOrEmpty(s.row, T::CheckPattern);
                               f.Init(s.gc, *Values(s.row, T::Position), walls.at(0), walls.at(1),
                                      *First(s.row, T::Speed));
                           })},
        {G::Escalator,
         {T::Speed},
         with<Escalator>(H::Script,
                         [](Escalator& e, const SetUp& s) { e.Init(s.gc, *First(s.row, T::Speed)); })},
        {G::DamageCar,
         {T::ImageId, T::CheckPattern},
         with<DamageCar>(H::Script,
                         [](DamageCar& c, const SetUp& s) {
                             // The picture and the pattern are required and are passed as plain
                             // numbers, whereas the colour stays optional.
                             c.Init(s.gc, s.row.FloorId, *FirstId(s.row, T::ImageId),
                                    *FirstId(s.row, T::CheckPattern), rowColor(s.row));
                         })},
        {G::RaidCar,
         {},
         with<RaidCar>(H::Script, [](RaidCar& r, const SetUp& s) { r.Init(s.gc, s.row.FloorId); })},
        {G::ChangeScale,
         {T::Direction},
         with<ChangeScale>(H::Script,
                           [](ChangeScale& c, const SetUp& s) {
                               // An empty optional also differs from 1, so the last argument is
                               // false for a Flag of 1 and true for 0, 2 or no Flag at all.
                               c.Init(s.gc, *FirstId(s.row, T::Direction), FirstId(s.row, T::Flag) != 1);
                           })},
        {G::DanjoArea, {}, with<DanjoArea>(H::Script, [](DanjoArea& d, const SetUp& s) { d.Init(s.gc); })},
        {G::OneWayBulletWall,
         {},
         with<OneWayWall>(H::Script,
                          [](OneWayWall& w, const SetUp& s) { w.Init(Ids(s.row, T::Direction)); })},
        {G::Food,
         {T::CheckPattern, T::Weight, T::Count},
         with<Food>(H::Root,
                    [](Food& f, const SetUp& s) {
                        // The type and the count are cut to whole numbers while the weight keeps
                        // its fraction: a Count of 2.5 arrives as 2, a Weight of 2.5 as 2.5.
                        f.Init(s.gc, s.row.FloorId, *FirstId(s.row, T::CheckPattern),
                               *First(s.row, T::Weight), *FirstId(s.row, T::Count));
                    })},
        {G::DeliveryFood,
         {},
         with<DeliveryFood>(H::Root, [](DeliveryFood& d, const SetUp& s) { d.Init(s.gc, s.row.FloorId); })},
        {G::FootPrint,
         {},
         with<FootPrintArea>(H::Script, [](FootPrintArea& a, const SetUp& s) { a.Init(s.gc); })},
        {G::NormalCar,
         {T::ImageId},
         with<NormalCar>(
             H::Script,
             [](NormalCar& c, const SetUp& s) { c.Init(*FirstId(s.row, T::ImageId), rowColor(s.row)); })},
        {G::KnockBackLine,
         {T::Direction, T::Speed, T::ExecuteTimeCount},
         with<KnockBackLine>(H::Script,
                             [](KnockBackLine& l, const SetUp& s) {
                                 // Only the direction is truncated. A time of 0.5 passes
                                 // checkKnockBack and reaches Init as 0.5.
                                 l.Init(s.gc, s.row.FloorId, *FirstId(s.row, T::Direction),
                                        *First(s.row, T::Speed), *First(s.row, T::ExecuteTimeCount), false);
                             })},
        {G::Zadova,
         {},
         {H::Root,
          [](const SetUp& s) {
              // The followers manager does the whole set-up on the root, so no component is looked
              // up. Without a manager the object is only placed.
              if (s.gc.Followers()) s.gc.Followers()->CreateZadova(s.root, s.gc.StageScale, s.gc, s.row);
          }}},
        {G::ChangeMask,
         {},
         with<ChangeMask>(H::FirstChild,
                          [](ChangeMask& c, const SetUp& s) {
                              // This kind's component is expected on the template's first child,
                              // so the order of the children in the template matters.
                              c.Init(s.gc.DarkMasks(), IdsOrEmpty(s.row, T::DarkMask));
                          })},
        {G::SerifArea,
         {},
         with<SerifArea>(H::Root,
                         [](SerifArea& a, const SetUp& s) {
                             // The area gets its own copy of the whole parameter map, as its
                             // action later hands such a list back to the controller.
                             a.TargetPatternAndIdList = *s.row.TargetPatternAndIdList;
                             IStage* gc = &s.gc;
                             // The result of serifAreaAction goes back to the area, so the
                             // callback has to keep its return statement.
                             a.TrigerAction = [gc](const GimmickEntity::TargetList& list, bool dismiss) {
                                 return gc->serifAreaAction(list, dismiss);
                             };
                         })},
        {G::FallTree,
         {T::ExecuteTimeCount, T::Direction},
         with<FallTree>(H::Script,
                        [](FallTree& t, const SetUp& s) {
                            // The time is cut to a whole number here, unlike in KnockBackLine. A
                            // Direction of 1 gives true and any other value false; without
                            // CreateEnemy the enemy list is empty.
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
                              // The callback takes a complete row, which lets the tree place
                              // another gimmick through the controller without knowing this table.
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
                                       // Raised after Init, so Init still sees the value from
                                       // before this gimmick.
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
                                // The fire receives ResumeAfterStop as a callback to run later;
                                // nothing is resumed during set-up. SequanceNo is passed as an
                                // optional, so Init can tell a row without it from one holding 0.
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
                           // A servant whose Init returns false is removed with its whole object,
                           // not only the component. The early return keeps it out of ServantList,
                           // which would otherwise hold a handle to a destroyed servant.
                           if (!c.Init(s.gc, s.row.SequenceNo, s.row.FloorId)) {
                               eng::GameObject::Destroy(&s.root);
                               return;
                           }
                           s.gc.ServantList.emplace_back(&c);
                       })},
        {G::DontCloseLocker, {T::ImageId}, with<DontCloseLocker>(H::Root, initLocker)},
        {G::Goal,
         {},
         with<Goal>(H::Script, [](Goal& g, const SetUp& s) { g.Init(s.gc, FirstId(s.row, T::ImageId)); })},
        {G::SafetyZoneDoor,
         {},
         with<SafetyZoneDoor>(H::Root,
                              [](SafetyZoneDoor& d, const SetUp& s) {
                                  // The picture and the sound are both optional and arrive as
                                  // nullopt when the row has none.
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
                             // Values gives a pointer into the row, or null. Copying the list into
                             // an optional keeps "no anchors given" distinct from a list; the two
                             // numbers after it fall back to 0.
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
                                         // The fallback of 0 matters for a row built in code
                                         // without a parameter list: MissingTarget reports nothing
                                         // for such a row, although both keys are required.
                                         c.Init(s.gc, FirstId(s.row, T::Count).value_or(0),
                                                FirstId(s.row, T::CreateEnemy).value_or(0));
                                     })},
        {G::SwitchDarkMask,
         {T::Flag, T::ImageId},
         with<SwitchDarkMask>(H::Script,
                              [](SwitchDarkMask& w, const SetUp& s) {
                                  // A Flag of 1 gives true and any other number false. DarkMask
                                  // isn't required, so the list of masks can be empty.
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
                                            // Besides the resume callback, this fire gets one that
                                            // places a further row. The CreateZadova ids are
                                            // handed over as a list, not just the first.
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
        {G::Statue,
         {T::SequanceNo},
         with<Statue>(H::Script,
                      [](Statue& t, const SetUp& s) {
                          // The same id goes to Init and to the dictionary, so the statue and its
                          // entry agree.
                          int id = FirstId(s.row, T::SequanceNo).value_or(0);
                          t.Init(s.gc, id);
                          // Registers the statue under its id so that it can be found by number. A
                          // second statue with the same id replaces the first one's entry, so ids
                          // should be unique within a stage.
                          s.gc.StatueDict[id] = eng::Handle<IStatue>(&t);
                      })},
        {G::ControllTeslaCoil,
         {T::SequanceNo},
         with<ControllTesla>(H::Script,
                             [](ControllTesla& c, const SetUp& s) {
                                 // The anchors are optional as for the TeslaCoil row, but
                                 // SequanceNo is required and has no fallback.
                                 auto anchors = Values(s.row, T::Position);
                                 c.Init(s.gc, *FirstId(s.row, T::SequanceNo),
                                        anchors ? std::optional(*anchors) : std::nullopt);
                             })},
        {G::ControllTeslaCoilLine,
         {},
         with<ControllTeslaLine>(H::Script,
                                 [](ControllTeslaLine& l, const SetUp& s) {
                                     // Both lists stay optional here, unlike with IdsOrEmpty, so
                                     // the line can tell an absent key from an empty list.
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
    // Built on the first look-up. If it throws, the static stays uninitialised and the next
    // look-up builds it again, so a duplicate row fails on each call and not just the first.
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
    // An unlisted number is not an error: the caller gets nullptr and can still place the
    // template.
    const auto& index = byId();
    auto it = index.find(gimmickId);
    return it == index.end() ? nullptr : it->second;
}

std::optional<std::string> BadValue(const GimmickEntity& row) {
    // The kinds whose values are checked beyond their presence, one line each.
    using Check = std::optional<std::string> (*)(const GimmickEntity&);
    // A kind without an entry here passes unchecked. A new check returns nullopt for a good row,
    // or the tail of a sentence that says what is wrong.
    static const std::map<G, Check> checks = {
        {G::MovingFloor, checkMovingFloor},
        {G::Escalator, checkEscalator},
        {G::Food, checkFood},
        {G::KnockBackLine, checkKnockBack},
    };
    auto it = checks.find(static_cast<G>(row.GimmickId));
    // A row without a parameter list skips its check entirely, including the escalator's length
    // test, which reads no parameter.
    if (it == checks.end() || !row.TargetPatternAndIdList) return std::nullopt;
    return it->second(row);
}

// A kind without a table row needs no key, so it yields none just like a complete placement.
std::optional<ConstValue::GimmickTarget> MissingTarget(const GimmickEntity& row) {
    const Kind* kind = Find(row.GimmickId);
    return kind ? row.MissingTarget(kind->required) : std::nullopt;
}

// Searches each child's whole subtree before going on to the next child. If the first child has a
// tagged grandchild of the root and the second child is tagged itself, the grandchild is returned.
eng::GameObject* FindTagged(eng::GameObject& root, const std::string& tag) {
    if (root.CompareTag(tag)) return &root;
    for (auto& child : root.children())
        if (eng::GameObject* found = FindTagged(*child, tag)) return found;
    return nullptr;
}

// Test the result for null before building a SetUp, which holds the host as a reference. Root
// can't fail, Script fails when nothing carries the tag, and FirstChild fails when the root has no
// children.
eng::GameObject* HostOf(eng::GameObject& root, Kind::Host host) {
    switch (host) {
        case Kind::Host::Root:
            return &root;
        case Kind::Host::Script:
            return FindTagged(root, "Script");
        case Kind::Host::FirstChild:
            return root.children().empty() ? nullptr : root.children().front().get();
    }
    // Reached only by a value outside the enum, since the three cases above return.
    return nullptr;
}

}  // namespace gimmick_factory
