#pragma once
// One owned character as the game-wide state sees it between plays: its hit points, which the idle
// regeneration, a level-up and the developer's full heal refill. AppData keeps one per owned character,
// made at start-up by the maker the player folder registers from a static initialiser
// (player/OwnedPlayers.cpp: every one is a Player); code that needs the whole character reaches it through
// player/OwnedPlayers.h.
#include <memory>
#include <optional>
#include <stdexcept>

class IOwnedCharacter {
public:
    virtual ~IOwnedCharacter() = default;

    /// The hit points now (kept from one play to the next).
    virtual float CurrentHp() const = 0;
    /// Outside play: with a value the hit points grow by it, at most to the maximum; without one they are set
    /// to the maximum.
    virtual void NoGameChangeHp(std::optional<float> addHp = std::nullopt) = 0;

    /// Makes the character playerId with nowHp hit points.
    using Maker = std::unique_ptr<IOwnedCharacter> (*)(int playerId, float nowHp);
    /// Sets the maker (the player folder's static initialiser; a later call replaces it). Returns true, for
    /// the initialiser to hold.
    static bool RegisterMaker(Maker value) {
        maker = value;
        return true;
    }
    /// A character by the registered maker; throws std::logic_error when none is registered.
    static std::unique_ptr<IOwnedCharacter> Make(int playerId, float nowHp) {
        if (!maker)
            throw std::logic_error("IOwnedCharacter::Make: no maker of the owned characters is registered");
        return maker(playerId, nowHp);
    }

private:
    /// Constant-initialised, so a registration from any static initialiser finds it ready.
    static inline Maker maker = nullptr;
};
