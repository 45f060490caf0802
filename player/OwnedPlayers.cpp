#include "player/OwnedPlayers.h"

#include <memory>

#include "core/AppData.h"
#include "player/Player.h"

static const bool kRegistered =
    IOwnedCharacter::RegisterMaker([](int playerId, float nowHp) -> std::unique_ptr<IOwnedCharacter> {
        return std::make_unique<Player>(playerId, nowHp);
    });

Player* OwnedPlayer(AppData& app, int playerId) {
    auto it = app.havePlayerDict.find(playerId);
    return it == app.havePlayerDict.end() ? nullptr : dynamic_cast<Player*>(it->second.get());
}

Player* SelectedPlayer(AppData& app) { return OwnedPlayer(app, app.SelectPlayerId); }
