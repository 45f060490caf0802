/*
 * Sends a stock change straight to the saved bullet possession; without AppData it is dropped.
 */
#include "play/PlaySeams.h"

#include "core/AppData.h"

void StandInWeaponManager::ChangeStock(int weaponId, int count) {
    if (AppData* app = AppData::Instance()) app->SaveData().AddPossessionBullet(weaponId, count);
}
