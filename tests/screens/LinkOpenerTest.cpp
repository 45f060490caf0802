// A link the device cannot open (no browser to hand it to) says so on screen instead of doing nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/HeadlessHarness.h"
#include "engine/device/Device.h"
#include "engine/render/Text.h"
#include "engine/scene/GameObject.h"
#include "screens/LinkOpener.h"

namespace {

TEST(LinkOpener, ALinkWithoutABrowserShowsANoticeThatGoesAway) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // A device without the browser opener: the search path holds nothing.
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    auto empty = h.dataDir() / "no-programs";
    std::filesystem::create_directories(empty);
    setenv("PATH", empty.c_str(), 1);
    eng::Device::SetOpenUrlEnabled(true);
    const bool opened = LinkOpener::Open("https://example.invalid/terms");
    eng::Device::SetOpenUrlEnabled(false);
    setenv("PATH", saved.c_str(), 1);

    EXPECT_FALSE(opened);
    eng::GameObject* notice = LinkOpener::Notice();
    ASSERT_TRUE(notice);
    std::string words;
    for (eng::Text* t : notice->GetComponentsInChildren<eng::Text>()) words += t->text + "\n";
    EXPECT_NE(words.find("ページを開けませんでした"), std::string::npos) << words;
    EXPECT_NE(words.find("https://example.invalid/terms"), std::string::npos) << words;
    h.Seconds(3.5);
    EXPECT_EQ(LinkOpener::Notice(), nullptr);

    // An address that is not set says so too; one the device takes shows nothing.
    EXPECT_FALSE(LinkOpener::Open(""));
    ASSERT_TRUE(LinkOpener::Notice());
    h.Seconds(3.5);
    EXPECT_TRUE(LinkOpener::Open("https://example.invalid/store"));  // headless: recorded as opened
    EXPECT_EQ(LinkOpener::Notice(), nullptr);
    EXPECT_EQ(eng::Device::LastOpenedURL(), "https://example.invalid/store");
}

}  // namespace
