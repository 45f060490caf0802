/*
 * Shows pictures one after another with their dates, fading each in and out. waitInit fills two
 * parallel lists, sprites and date texts, which share one index, then reports that it is ready.
 * StartEndRoll has to wait for that report; from there the completion callback of each stage
 * starts the next one: fade in, hold, fade out, next index. The chain ends at the last entry,
 * where the stored action runs.
 */
#include "screens/DisplayImageController.h"

#include <chrono>
#include <cstdio>

#include "core/AppData.h"
#include "core/Tex2DUtil.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "services/LocalDateTime.h"

ENG_REGISTER_COMPONENT(DisplayImageController);

void DisplayImageController::Fields(eng::Schema<DisplayImageController>& s) {
    s("thisImage", &DisplayImageController::thisImage);
    s("timeStampText", &DisplayImageController::timeStampText);
    s("displayTime", &DisplayImageController::displayTime);
    s("animationTime", &DisplayImageController::animationTime);
}

std::string DisplayImageController::TimeStampText(int64_t epochMs) {
    const LocalDateTime t = ToLocalDateTime(epochMs);
    // Flooring to whole days gives midnight, and the rest since midnight is floored to minutes, so
    // seconds are dropped: 5 March 2024 09:07:45 becomes "'24/03/05 09:07".
    const auto day = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{std::chrono::floor<std::chrono::minutes>(t - day)};
    char buf[32];
    std::snprintf(buf, sizeof buf, "'%02d/%02u/%02u %02d:%02d", static_cast<int>(ymd.year()) % 100,
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()));
    return buf;
}

std::pair<std::shared_ptr<eng::Sprite>, std::string> DisplayImageController::LoadPicture(
    const std::string& name) {
    // The name becomes part of a file path, so separators are refused, and so is ".." at any
    // position, even in "a..b". An empty name would otherwise ask for a file called ".png".
    const bool safe = !name.empty() && name.find('/') == std::string::npos &&
                      name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
    if (!safe) {
        eng::LogError("ending: the picture name '", name,
                      "' of m_resources_path is not a plain file name; only the stock picture is looked for");
    } else {
        const auto file = eng::Device::DataFolder() / (name + ".png");
        if (eng::Device::FileExists(file)) {
            // A file that is not a whole PNG (cut short, damaged) is refused by the reader: the stock
            // picture.
            if (auto texture = Tex2DUtil::ReadPng(file)) {
                const auto written = eng::Device::LastWriteTimeMs(file);
                // A file whose write time is unknown still shows, with an empty date text.
                return {eng::Sprite::Create(texture), written ? TimeStampText(*written) : std::string()};
            }
            eng::LogWarning("ending: the screenshot ", file.string(),
                            " cannot be read; the stock picture shows");
        }
    }
    const std::string stock = "Sprites/S14/" + name;
    std::shared_ptr<eng::Sprite> sprite;
    if (safe && eng::Resources::Exists(stock)) sprite = eng::Resources::Load<eng::Sprite>(stock);
    if (!sprite) eng::LogError("ending: neither a screenshot nor the stock picture '", stock, "' exists");
    // The sprite may be null here. The caller stores it all the same, and showPicture hides the
    // image for that entry.
    return {sprite, ""};
}

void DisplayImageController::Init(std::function<void()> action) {
    StartCoroutine(waitInit(std::move(action)));
}

eng::Routine DisplayImageController::waitInit(std::function<void()> action) {
    // A repeated Init starts again from the first picture instead of appending to the old lists.
    spriteList.clear();
    timeStampList.clear();
    index = 0;
    if (AppData* app = AppData::Instance())
        for (const std::string& name :
             app->Db().GetResourcesPathByType(static_cast<int>(ConstValue::ResourcesPath::EndRoll))) {
            auto [sprite, date] = LoadPicture(name);
            // Both lists grow in the same step, even for a null sprite, so one index stays valid
            // for both.
            spriteList.push_back(std::move(sprite));
            timeStampList.push_back(std::move(date));
        }
    // Because of this frame the action cannot run inside the Init call itself, so the caller can
    // finish its own setup first.
    co_await eng::Wait::NextFrame();
    showPicture();
    // The first picture is in place but invisible before anyone is told, and IsInit is set before
    // the action because EndRollController reads it in that callback.
    setAlpha(0);
    IsInit = true;
    if (action) action();
}

void DisplayImageController::showPicture() {
    const auto i = static_cast<size_t>(index);
    if (eng::Image* image = thisImage.Get()) {
        // With an empty list index 0 is out of range, which gives a null sprite and a disabled
        // image rather than a bad access.
        image->sprite = i < spriteList.size() ? spriteList[i] : nullptr;
        image->SetEnabled(image->sprite != nullptr);
    }
    if (eng::Text* text = timeStampText.Get()) text->text = i < timeStampList.size() ? timeStampList[i] : "";
}

void DisplayImageController::setAlpha(float value) {
    if (eng::Image* image = thisImage.Get()) image->color.a = value;
    if (eng::Text* text = timeStampText.Get()) text->color.a = value;
}

void DisplayImageController::StartEndRoll(std::function<void()> action) {
    completeAction = std::move(action);
    showAnime();
}

void DisplayImageController::fade(float from, float to, std::function<void(DisplayImageController&)> then) {
    // The callbacks hold a handle instead of this, so they do nothing once the component is gone.
    eng::Handle<DisplayImageController> self(this);
    eng::TweenArgs args;
    args.from = from;
    args.to = to;
    args.time = animationTime / 1000;
    args.easetype = eng::EaseType::Linear;
    args.onUpdateAction = [self](float v) {
        if (auto* c = self.Get()) c->setAlpha(v);
    };
    args.onCompleteAction = [self, then] {
        if (auto* c = self.Get()) then(*c);
    };
    eng::Tween::ValueTo(&gameObject(), args);
}

void DisplayImageController::showAnime() {
    fade(0, 1, [](DisplayImageController& c) { c.StartCoroutine(c.showing()); });
}

eng::Routine DisplayImageController::showing() {
    co_await eng::Wait::Seconds(displayTime / 1000);
    fade(1, 0, [](DisplayImageController& c) { c.onCompleteShowing(); });
}

void DisplayImageController::onCompleteShowing() {
    // With three pictures, indexes 0 and 1 move on and index 2 completes. An empty list also
    // completes, after one round of fades with nothing to show.
    if (index + 1 < static_cast<int>(spriteList.size())) {
        ++index;
        showPicture();
        if (eng::Image* image = thisImage.Get()) eng::Tween::Stop(&image->gameObject());
        showAnime();
        return;
    }
    // Set before the action runs, since the ending checks this flag inside it.
    IsComplete = true;
    eng::LogDebug("complete in DisplayImage");
    if (completeAction) completeAction();
}
