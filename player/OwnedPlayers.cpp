/*
 * Makes every owned character a Player and finds it again by number. The maker is registered
 * during static initialisation, so it is in place before start-up code creates characters.
 */
#include "player/OwnedPlayers.h"

#include <memory>

#include "core/AppData.h"
#include "engine/core/Log.h"
#include "player/Player.h"

static const bool kRegistered =
    IOwnedCharacter::RegisterMaker([](int playerId, float nowHp) -> std::unique_ptr<IOwnedCharacter> {
        return std::make_unique<Player>(playerId, nowHp);
    });

Player* OwnedPlayer(AppData& app, int playerId) {
    auto it = app.havePlayerDict.find(playerId);
    // The cast gives nullptr for an entry that is not a Player, just as for a missing one.
    return it == app.havePlayerDict.end() ? nullptr : dynamic_cast<Player*>(it->second.get());
}

Player* SelectedPlayer(AppData& app) { return OwnedPlayer(app, app.SelectPlayerId); }

Player* PlayingPlayer(AppData& app) {
    if (Player* chosen = SelectedPlayer(app)) return chosen;
    if (app.havePlayerDict.empty()) {
        eng::LogError("Stage start: no character is owned; the stage cannot start");
        return nullptr;
    }
    const int id = app.havePlayerDict.begin()->first;
    eng::LogWarning("Stage start: character ", app.SelectPlayerId, " is not owned; character ", id, " plays");
    // Stored in AppData so that later SelectedPlayer calls agree with the character who really
    // plays.
    app.SelectPlayerId = id;
    return OwnedPlayer(app, id);
}
