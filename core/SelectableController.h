#pragma once
// The input lock of the game's own buttons and toggles. While IsPress is true, MyButton and MyToggle
// refuse clicks. Set by a scene change and by every accepted click; released after a click's handlers,
// at every change of the active scene (AppData) and at the end of some screens' start.
class SelectableController {
public:
    SelectableController() = delete;
    /// false at program start.
    static inline bool IsPress = false;
};
