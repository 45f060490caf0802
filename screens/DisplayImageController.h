#pragma once
// The ending's slideshow: the player's own screenshots of the boss fights and of a death (with the date they
// were taken), one after another with a fade in and out, or the stock picture of the same name where the
// player has none (or it cannot be read).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class DisplayImageController : public eng::Component {
public:
    bool IsInit = false;
    bool IsComplete = false;
    eng::Handle<eng::Image> thisImage;
    /// The date under the picture.
    eng::Handle<eng::Text> timeStampText;
    /// Ms a picture stays fully shown.
    float displayTime = 2000;
    /// Ms of each fade.
    float animationTime = 1000;
    int deadIndex = 0;
    std::vector<std::shared_ptr<eng::Sprite>> spriteList;
    std::vector<std::string> timeStampList;
    int index = 0;

    /// Loads the pictures, then tells completeAction.
    eng::Routine waitInit(std::function<void()> completeAction);
    void Init(std::function<void()> completeAction);
    /// Keeps the action (told once the last picture has faded out) and starts the first fade-in.
    void StartEndRoll(std::function<void()> completeAction);

    /// The date text of a screenshot written at that moment (device clock, ms): "'yy/MM/dd HH:mm".
    static std::string TimeStampText(int64_t epochMs);
    /// The picture of one name of the list and its date text: the screenshot in the data folder when it
    /// is a whole PNG, else the stock picture "Sprites/S14/" + name with no date. A name that could leave
    /// the data folder ("/", "..") is refused for the file and only looked for among the stock pictures.
    static std::pair<std::shared_ptr<eng::Sprite>, std::string> LoadPicture(const std::string& name);

    static void Fields(eng::Schema<DisplayImageController>& s);

private:
    void showAnime();
    /// One linear fade of the picture and its date over animationTime, then `then`.
    void fade(float from, float to, std::function<void(DisplayImageController&)> then);
    void showPicture();
    void setAlpha(float value);
    eng::Routine showing();
    void onCompleteShowing();
    std::function<void()> completeAction;
};
