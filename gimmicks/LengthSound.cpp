/*
 * Keeps the folder and name of one clip that the sound manager has loaded, and hands both to
 * AppData when it is to be played.
 */
#include "gimmicks/LengthSound.h"

#include "core/AppData.h"
#include "core/ConstValue.h"
#include "core/SoundManager.h"

void LengthSound::LoadGimmickSe(int gimmickSe) {
    if (gimmickSe < 1 || gimmickSe > 4) return;
    Load(GIMMICK_SE_DIR, std::string(ConstValue::Name(static_cast<ConstValue::GimmickSe>(gimmickSe))));
}

void LengthSound::Load(const std::string& folder, const std::string& clip) {
    AppData* app = AppData::Instance();
    if (!app || app->GetSeVolume() <= 0) return;
    SoundManager* sound = SoundManager::Instance();
    // A failed load returns before the fields change, so an earlier clip stays playable.
    if (!sound || !sound->LoadSe(folder, clip)) return;
    dir = folder;
    name = clip;
    loaded = true;
}

void LengthSound::Play() const {
    AppData* app = AppData::Instance();
    if (!loaded || !app || app->GetSeVolume() <= 0) return;
    app->PlaySe(name, false, 0, true, dir);
}
