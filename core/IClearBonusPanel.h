#pragma once
// Where a clear lists what it earned. AppData::GameClear fills it while it grants the clear bonuses; the
// result screen's information panel (play/InfoPanel) implements it. A clear without a panel passes nullptr.
#include <string>

class IClearBonusPanel {
public:
    virtual ~IClearBonusPanel() = default;

    /// Fills item slot index with the picture of a bullet (type 2) or a weapon (type 1) and its count (a
    /// count of 0 hides the count).
    virtual void SetResultImage(int type, int weaponId, int count, int index) = 0;
    /// The bonus list, once every grant is made.
    virtual void SetBonusText(const std::string& text) = 0;
};
