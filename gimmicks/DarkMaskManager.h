#pragma once
// The darkness of a play: one mask per screen section for a stage that is dark as a whole, and keyed masks
// that cover single rooms. Key 0 addresses all section masks together; any other key one keyed mask. A
// mask is shown by scale 1 and hidden by scale 0; a mask whose image is not built yet keeps its state
// until the image is attached.
#include <map>
#include <optional>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/Handle.h"

class DarkMask {
public:
    DarkMask(bool activeFlag, eng::Image* maskObj);
    bool ActiveFlag() const { return activeFlag; }
    void SetActiveFlag(bool value);
    eng::Image* MaskObj() const { return maskObj.Get(); }
    void SetMaskObj(eng::Image* value);

private:
    void apply();
    bool activeFlag = false;
    eng::Handle<eng::Image> maskObj;
};

class DarkMaskManager {
public:
    /// One section mask per image, shown when darknessPattern is above 0; those of alpha 1 then get the
    /// light picture of the pattern, the others the colour of darkness.
    DarkMaskManager(const std::vector<eng::Image*>& sceneMaskList, int darknessPattern);

    /// A known key only gets the image (it keeps the state a change gave it before); a new key is added.
    void Create(int key, bool activeFlag, eng::Image* maskObj);
    /// Sets the masks of the key, or toggles them without a value; an unknown key is added without image.
    void Change(int key, std::optional<bool> activeFlag = std::nullopt);
    /// The first section mask is shown, or the stage has keyed masks (shown or not).
    bool IsInDark() const;
    /// The mask of a key (nullptr when unknown); key 0 is the first section mask.
    const DarkMask* Find(int key) const;

    /// Darkness reacts to areas and lines; cleared when the game-over sequence starts.
    bool ProcessingFlag = true;

    std::vector<DarkMask> sceneDarkMaskList;
    std::map<int, DarkMask> darkMaskList;
};
