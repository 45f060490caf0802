#pragma once
// Turns the current row of a DbQuery into a row record, column by column with the game's conversion rules
// and the record's own parsing. Each reader first names the row by its key columns, so a failure
// (MasterDataError) says table, key and column.
#include "core/CharacterRows.h"
#include "core/DbQuery.h"
#include "core/GimmickEntity.h"
#include "core/StageRows.h"
#include "core/TextRows.h"
#include "core/WeaponRows.h"

namespace db_rows {

AreaEntity ReadArea(DbQuery& q);
StageEntity ReadStage(DbQuery& q);
SceneEntity ReadScene(DbQuery& q);
PartsEntity ReadParts(DbQuery& q);
PopEnemyEntity ReadPopEnemy(DbQuery& q);
PopItemEntity ReadPopItem(DbQuery& q);
DetouringPosEntity ReadDetouringPos(DbQuery& q);
GimmickEntity ReadGimmick(DbQuery& q);
PlayerEntity ReadPlayer(DbQuery& q);
LvEntity ReadLv(DbQuery& q);
EnemyEntity ReadEnemy(DbQuery& q);
ZadovaEntity ReadZadova(DbQuery& q);
WeaponEntity ReadWeapon(DbQuery& q);
BulletEntity ReadBullet(DbQuery& q);
WeaponBrokeProbabilityEntity ReadWeaponBrokeProbability(DbQuery& q);
/// Stores the two ingredients in canonical order (smaller kind first, within a kind the smaller id).
SynthesisEntity ReadSynthesis(DbQuery& q);
AdGetItemEntity ReadAdGetItem(DbQuery& q);
LoginBonusEntity ReadLoginBonus(DbQuery& q);
StoryEntity ReadStory(DbQuery& q);
StoryDetailEntity ReadStoryDetail(DbQuery& q);
SerifEntity ReadSerif(DbQuery& q);
/// A row of the credits join (columns type, type_name, sequance_no, credit_name, display_type, display_time).
CreditEntity ReadCredit(DbQuery& q);
ScrollEnemyEntity ReadScrollEnemy(DbQuery& q);

}  // namespace db_rows
