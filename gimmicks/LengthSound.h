#pragma once
// A gimmick's own sound effect: loaded when the gimmick is set up (only while effects are on and audible)
// and played once later, through the sound manager so that it outlives a gimmick that removes itself.
#include <string>

class LengthSound {
public:
    /// The folder of the gimmick sounds; the clip is named after ConstValue::GimmickSe.
    inline static const std::string GIMMICK_SE_DIR = "Sounds/SE/S5/Gimmick";

    /// Loads the clip of a ConstValue::GimmickSe value; an unknown value loads nothing.
    void LoadGimmickSe(int gimmickSe);
    /// Loads the clip at dir/name when effects are on and their volume is above 0.
    void Load(const std::string& dir, const std::string& name);
    /// Plays the loaded clip once; nothing when none was loaded or effects are now off.
    void Play() const;
    bool IsLoaded() const { return loaded; }

private:
    std::string dir, name;
    bool loaded = false;
};
