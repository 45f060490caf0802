// The play controller's pick-up handler: what an item does when the player takes it (the rows of
// play/PopItemEffects.h), its message, its flash and sound, and the music re-check some items cause.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "play/GameController.h"
#include "play/GetItemEffects.h"
#include "play/PopItemEffects.h"
#include "player/Player.h"

namespace {
using pop_item_effects::Form;
using pop_item_effects::Look;

// A missing name in the master data becomes empty text, so the message is still built.
std::string nameOr(const std::optional<std::string>& name) { return name.value_or(""); }

/// A random equipped weapon whose counted ammunition is not full, with a quarter of its video amount;
/// without one the player level's video item.
std::optional<std::pair<int, int>> randomAmmunition(GameController& gc, AppData& app) {
    // An equipped weapon always wins over the video item. Amounts are rounded up: a count of 10
    // gives 2.5 and so 3, and any positive count gives at least 1. A weapon without a bullet row
    // gives the amount 0 and does not fall through to the video item.
    if (gc.WeaponMgr)
        if (std::optional<WeaponType> type = gc.WeaponMgr->GetEquipBulletRandom()) {
            const BulletEntity* bullet = app.Db().BulletList().Find(static_cast<int>(*type));
            const int amount = bullet ? static_cast<int>(std::ceil(bullet->AdCount * 0.25)) : 0;
            return std::pair{static_cast<int>(*type), amount};
        }
    const std::optional<AdGetItemEntity>& ad = app.LvData().AdGetItem(app.Db());
    // With neither a weapon to fill nor a video item there is nothing to give, and the callers
    // skip the draw.
    if (!ad) return std::nullopt;
    return std::pair{ad->WeaponId, static_cast<int>(std::ceil(ad->Count * 0.25))};
}
}  // namespace

// Adds ammunition and returns what was really gained, measured by reading the stock before and
// after. If 10 are added to 95 and the stock then reads 99, the result is 4. A negative stock on
// either side is not a count, so the result is 0. The messages rely on this value, not on the
// amount asked for.
int GameController::getAddBulletCount(int weaponType, int addCount) {
    AppData* app = AppData::Instance();
    if (!app) return 0;
    const int before = app->SaveData().GetPossessionBullet(weaponType);
    // The weapon manager has first call on the change; the save data is written directly only when
    // there is none. Doing both could count the same ammunition twice.
    if (WeaponMgr)
        WeaponMgr->ChangeStock(weaponType, addCount);
    else
        app->SaveData().AddPossessionBullet(weaponType, addCount);
    const int after = app->SaveData().GetPossessionBullet(weaponType);
    return before < 0 || after < 0 ? 0 : after - before;
}

// Brings the music in line with the current state of play and does nothing if the right track is
// already on. While the block panel is shown with its first child active, the music is left alone.
// The radio cassette's track also stays, unless the caller passes true to leave it.
void GameController::ChangeBgm(bool exitRadioFlag) {
    if (eng::GameObject* block = BlockPanel.Get(); block && block->transform().childCount() > 0 &&
                                                   block->activeInHierarchy() &&
                                                   block->transform().GetChild(0)->gameObject().activeSelf())
        return;
    if (NowPlayBgmIndex == ConstValue::BgmIndex::RadioCassette && !exitRadioFlag) return;
    const ConstValue::BgmIndex wanted = defaultBgm();
    if (wanted == NowPlayBgmIndex) return;
    // The old track is stopped by its name, so this must happen before NowPlayBgmIndex is
    // overwritten; bgmPlay runs after the new index is stored.
    if (SoundManager* sound = SoundManager::Instance())
        sound->StopBGM(std::string(ConstValue::Name(NowPlayBgmIndex)), false);
    NowPlayBgmIndex = wanted;
    bgmPlay(false);
}

// Runs in three stages: the look (flash or sound), the effect chosen by the row's form, and the
// message. The forms collect their text in lines, and weaponResult carries the outcome of
// equipping to the end. With displayTextFlag false the item still takes full effect; only the text
// window is left out.
void GameController::PopItemTriggerAction(bool displayTextFlag, ConstValue::PopItem popItem,
                                          eng::Transform* effect) {
    // The item's transform leaves the sort list first, even if the item turns out to be unknown.
    // Entries whose object is already gone are swept out in the same pass.
    if (effect) std::erase_if(HpBarSortList, [effect](const auto& h) { return h.Get() == effect || !h; });
    const pop_item_effects::Row* row = pop_item_effects::Find(popItem);
    AppData* app = AppData::Instance();
    if (!row || !app) {
        const std::string_view name = ConstValue::Name(popItem);
        eng::LogDebug(Format("ポップアイテム{0}が未設定",
                             name.empty() ? std::to_string(static_cast<int>(popItem)) : std::string(name)));
        return;
    }
    GetItemEffects* display = GetItemEffects::Of(*this);
    switch (row->look) {
        case Look::Flash:
            // Once the stage is cleared, both flash and sound are left out, but the effect below
            // still applies.
            if (NowGameStatus() != ConstValue::GameStatus::GameClear) {
                if (display) display->popItemEffect();
                app->PlaySe(row->se);
            }
            break;
        case Look::Sound:
            app->PlaySe(row->se);
            break;
        case Look::None:
            break;
    }
    auto weaponName = [&](int id) {
        const WeaponEntity* w = app->Db().WeaponList().Find(id);
        return w ? nameOr(w->Name) : std::string();
    };
    auto bulletRow = [&](int id) { return app->Db().BulletList().Find(id); };
    auto bulletName = [&](int id) {
        const BulletEntity* b = bulletRow(id);
        return b ? nameOr(b->Name) : std::string();
    };
    auto bulletUnit = [&](int id) {
        const BulletEntity* b = bulletRow(id);
        return b ? nameOr(b->Unit) : std::string();
    };
    // The shown number is rounded down: 2.9 becomes 2 and -2.5 becomes -3. Losses are passed with
    // plus = false, since a negative number brings its own sign.
    auto floating = [&](float change, std::optional<eng::Color> color, bool plus) {
        const int n = static_cast<int>(std::floor(change));
        if (display) display->CreateGetHealAnime(plus ? Format("+{0}", n) : Format("{0}", n), color);
    };
    // Takes the amount really gained, so 0 gives the "cannot carry more" text instead of an
    // amount.
    auto bulletLine = [&](int id, int n) {
        return n < 1 ? Format("{0}はこれ以上持てない...", bulletName(id))
                     : Format("{0}を{1}{2}入手した。", bulletName(id), n, bulletUnit(id));
    };

    std::vector<std::string> lines;
    std::optional<int> weaponResult;
    Player* player = PlayerData;
    // Stamina changed through the player when there is one; what it really changed by.
    auto changeStamina = [&](float amount) {
        // Stamina is compared before and after, so the text and the floating number show the real
        // change even when less than the requested amount went in.
        const float before = app->Stamina;
        if (player)
            player->ChangeStamina(amount);
        else
            app->ChangeStamina(amount);
        return app->Stamina - before;
    };
    // A gain too small to matter, as with full health, gives the plain "it was tasty" line;
    // otherwise the amount is rounded down, so 12.7 reads as 12.
    auto ateLine = [&](const char* food, float gain, const char* what) {
        return Format("{0}を食べた。\n{1}", food,
                      std::abs(gain) < 0.001f
                          ? std::string("美味しかった。")
                          : Format("{0}が{1}回復した。", what, static_cast<int>(std::floor(gain))));
    };
    switch (row->form) {
        case Form::Bullet:
            // The ammunition is added inside the argument of this call. Removing the message would
            // also remove the effect.
            lines.push_back(
                bulletLine(row->weaponId, getAddBulletCount(row->weaponId, static_cast<int>(row->amount))));
            break;
        case Form::Weapon:
            if (WeaponMgr) {
                // A change of 0 adds no ammunition; the weapon itself comes from GetWeapon on the
                // next line, whose result decides the note added at the end.
                WeaponMgr->ChangeStock(row->weaponId, 0);
                weaponResult = WeaponMgr->GetWeapon(row->weaponId, 1, true);
            }
            lines.push_back(Format("{0}を入手した。", weaponName(row->weaponId)));
            break;
        case Form::Gun: {
            const int n = getAddBulletCount(row->weaponId, static_cast<int>(row->amount));
            // Full ammunition does not stop the weapon from being received. It then gives two
            // lines, the weapon's first, which matters because the note on equipping is attached
            // to the first line.
            if (n < 1) {
                lines.push_back(Format("{0}を入手した。", weaponName(row->weaponId)));
                lines.push_back(Format("{0}はこれ以上持てない...", bulletName(row->weaponId)));
            } else {
                lines.push_back(Format("{0}と{1}{2}{3}を入手した。", weaponName(row->weaponId),
                                       bulletName(row->weaponId), n, bulletUnit(row->weaponId)));
            }
            if (WeaponMgr) weaponResult = WeaponMgr->GetWeapon(row->weaponId, 1, true);
            ChangeBgm(false);
            break;
        }
        case Form::Stock: {
            const int n = getAddBulletCount(row->weaponId, static_cast<int>(row->amount));
            lines.push_back(n < 1 ? Format("{0}はこれ以上持てない...", weaponName(row->weaponId))
                                  : Format("{0}を{1}{2}を入手した。", weaponName(row->weaponId), n,
                                           bulletUnit(row->weaponId)));
            if (WeaponMgr) weaponResult = WeaponMgr->GetWeapon(row->weaponId, 1, true);
            break;
        }
        case Form::Food: {
            // For Meat the amount is a share of the player's maximum health: 0.5 with a maximum of
            // 200 asks for 100. For other food it is the number of points itself. Without a player
            // nothing is healed and the gain is 0.
            const float ask = popItem == ConstValue::PopItem::Meat
                                  ? (player ? player->MaxHp() * row->amount : 0.0f)
                                  : row->amount;
            const float gain = player ? player->ChangeHp(ask) : 0.0f;
            if (popItem == ConstValue::PopItem::Meat && player) player->ClearSlipDamage(2);
            floating(gain, std::nullopt, true);
            lines.push_back(ateLine(row->text, gain, "HP"));
            break;
        }
        case Form::StaminaFood: {
            const float gain = changeStamina(row->amount);
            floating(gain, display ? std::optional(display->staminaTextColor) : std::nullopt, true);
            lines.push_back(ateLine(row->text, gain, "スタミナ"));
            break;
        }
        case Form::Rot: {
            const float change = player ? player->ChangeHp(row->amount) : 0.0f;
            floating(change, display ? std::optional(display->rotTextColor) : std::nullopt, false);
            if (display)
                if (eng::Animator* rot = display->rotAnime.Get()) rot->Play("Rot");
            break;
        }
        case Form::RotStamina:
            // The stamina change happens inside this argument, and the floating number is the only
            // sign of it; this form adds no line to the message.
            floating(changeStamina(row->amount),
                     display ? std::optional(display->rotStaminaTextColor) : std::nullopt, false);
            break;
        case Form::RandomBullet:
            if (auto drawn = randomAmmunition(*this, *app))
                lines.push_back(bulletLine(drawn->first, getAddBulletCount(drawn->first, drawn->second)));
            break;
        case Form::Peach: {
            // One draw per key item held (none are spent), the gains summed by weapon in the order first
            // drawn.
            std::vector<std::pair<int, int>> sums;
            // Each draw changes the stock before the next one is made, so a weapon filled by an
            // early draw can drop out of the later ones. Without key items the loop does not run
            // and no message appears.
            for (int i = 0; i < KeyCount; ++i) {
                auto drawn = randomAmmunition(*this, *app);
                if (!drawn) continue;
                const int n = getAddBulletCount(drawn->first, drawn->second);
                // Draws of the same weapon share one entry: gains of 4 and then 0 are reported
                // once as 4. If all draws of a weapon added 0, its line says that no more can be
                // carried.
                auto it = std::find_if(sums.begin(), sums.end(),
                                       [&](const auto& s) { return s.first == drawn->first; });
                if (it == sums.end())
                    sums.emplace_back(drawn->first, n);
                else
                    it->second += n;
            }
            std::string line;
            for (const auto& [id, n] : sums) line.append("\n").append(bulletLine(id, n));
            // Each entry was written with a line break in front, so the first character is cut
            // off. All weapons thus end up in a single message.
            if (!line.empty()) lines.push_back(line.substr(1));
            break;
        }
        case Form::Key:
            // The count is raised before the displays are updated, since they show KeyCount as it
            // stands. The same counter is spent by Extinction and sets the number of draws for
            // Form::Peach.
            ++KeyCount;
            if (display) {
                if (popItem == ConstValue::PopItem::Extinguisher)
                    GetItemEffects::SetCount(display->extinguisherCount.Get(), KeyCount);
            }
            if (popItem == ConstValue::PopItem::Kibidango) {
                // Flag and count are set before ChangeBgm, which works out the track from the
                // state at the time of the call.
                IsMomotaro = true;
                SetKibidangoCount();
                ChangeBgm(false);
            }
            lines.push_back(row->text);
            break;
        case Form::PictureBook:
            if (app->IsStaminaMax()) {
                lines.push_back("写真集を読んだ。良い物だった｡");
            } else {
                // The stamina is restored while the text is being put together, so the number
                // shown is the real gain. A player at full stamina takes the other branch, and
                // nothing changes.
                lines.push_back(Format("写真集を読んでスタミナが{0}回復した。",
                                       static_cast<int>(std::floor(changeStamina(row->amount)))));
            }
            break;
        case Form::Drink:
            app->SaveData().SetEnergyDrink(app->SaveData().EnergyDrink() + 1);
            lines.push_back(row->text);
            break;
    }
    if (!displayTextFlag || lines.empty()) return;
    // An empty weaponResult equals neither number, so forms that equip nothing add no note. Going
    // on to front() is allowed only because empty lines have already returned.
    if (weaponResult == 2)
        lines.front() += "\nこれ以上装備することができない...";
    else if (weaponResult == 1)
        lines.front() += "\n控え装備にセットした｡";
    DisplayTextWindow(lines, nullptr, true);
}
