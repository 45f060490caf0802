#pragma once
// The owned characters as whole Players. AppData keeps them as the core's IOwnedCharacter (between plays it
// needs only their hit points); the maker registered in OwnedPlayers.cpp makes every one a Player, and the
// play screens, tests and benchmarks reach the full character through these look-ups.
class AppData;
class Player;

/// The chosen character (AppData::SelectPlayerId); nullptr when it is not owned.
Player* SelectedPlayer(AppData& app);
/// The owned character playerId; nullptr when it is not owned.
Player* OwnedPlayer(AppData& app, int playerId);
/// The character who plays the next stage: the chosen one when owned, else the first owned one, who becomes
/// the chosen one (both reported); nullptr when no character is owned.
Player* PlayingPlayer(AppData& app);
