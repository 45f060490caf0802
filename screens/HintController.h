#pragma once
// The follower hints carousel: the rescued followers one after another, each a figure (body, hair and
// clothes layers tinted in the follower's colours) and its hint text (m_zadova hint_text). A card slides
// in from the right, rests 7 s and leaves to the left; the skip button moves on at once, the back button
// brings the previous follower in from the left. Built on two scroll views: a ScrollTextCustom for the
// text (automatic next on) and a ScrollImageCustom for the figure (moves only when told).
//
// A scene or template places it on an object hidden in the scene; the screen that holds it calls Show
// once (its first frame, or when its tutorial closes), and Pause / Restart around anything that covers
// it. Without a rescued follower that has a hint the object stays hidden and nothing moves.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/SaveData.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "screens/ScrollImageCustom.h"
#include "screens/ScrollTextCustom.h"

struct ZadovaEntity;

class HintController : public eng::Component {
public:
    /// The layers of a follower's figure (the follower manager's numbering).
    enum class ImagePattern { Body = 0, Hair = 1, Clothes = 2 };
    inline static const std::string imagePathFormat = "Sprites/S5/Zadovas/{0}/{1}/2";
    /// Rest of a card, and the wait before it comes in (ms).
    static constexpr float REST_DELAY = 7000;
    static constexpr float ENTRY_DELAY = 1000;
    /// Seconds the back and skip buttons stay dead after each use and after the start.
    static constexpr float BUTTON_WAIT = 1;

    eng::Handle<ScrollTextCustom> scrollText;
    eng::Handle<ScrollImageCustom> scrollImage;
    /// The follower shown: {area id, sequence number}, both from 1; {0, 0} before Show.
    SaveData::IntPair zadovaKey{0, 0};
    /// Figure layers by layer kind and image id, made by Show.
    std::map<ImagePattern, std::map<int, std::shared_ptr<eng::Sprite>>> zadovaImageDict;
    /// The back and skip buttons.
    std::vector<eng::Handle<eng::Button>> scrollButtons;

    /// Starts the carousel (see the class comment).
    void Show();
    /// Pause and resume both scrollers.
    void Pause();
    void Restart();
    void OnClick_BackBotton();
    void OnClick_SkipBotton();
    /// The layer sprite "Sprites/S5/Zadovas/<id>/<layer>/2", loaded once; nullptr when missing.
    std::shared_ptr<eng::Sprite> GetImage(ImagePattern pattern, int id);

    static void Fields(eng::Schema<HintController>& s);

private:
    void nextScroll();
    void backScroll();
    void loadCard();
    /// The next (step 1) or previous (step -1) rescued follower from `from` that has a hint text to
    /// show; `from` itself when it is the only one; nullopt when none has.
    std::optional<SaveData::IntPair> showableKey(SaveData::IntPair from, int step) const;
    const ZadovaEntity* row(SaveData::IntPair key) const;
    void setDelay(float ms);
    eng::Routine changeInteractable();
};
