// The ending's slideshow: the player's screenshots from the data folder with the date they were written,
// and the stock pictures in place of a missing, damaged or cut-short file or of a name that is no plain file
// name.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "core/AppData.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/device/Device.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "screens/DisplayImageController.h"

namespace fs = std::filesystem;

namespace {

/// The device-clock moment (ms) of a local date and time of this machine.
int64_t localMs(int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm)) * 1000;
}

void setWriteTime(const fs::path& file, int64_t epochMs) {
    const auto sys = std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(epochMs));
    fs::last_write_time(file, std::chrono::file_clock::from_sys(sys));
}

struct Slideshow : ::testing::Test {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    fs::path dir() const { return eng::Device::DataFolder(); }
    void writePng(const std::string& name, int side) {
        eng::Texture texture(side, side);
        ASSERT_TRUE(eng::Png::WriteFile(texture, dir() / (name + ".png"), false));
    }
};

TEST_F(Slideshow, AScreenshotShowsWithTheMinuteItWasWritten) {
    writePng("Heart", 32);
    setWriteTime(dir() / "Heart.png", localMs(2024, 5, 1, 13, 5) + 42000);
    auto [sprite, date] = DisplayImageController::LoadPicture("Heart");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect().width, 32);  // the player's own picture, not the stock one
    EXPECT_EQ(date, "'24/05/01 13:05");
    EXPECT_EQ(DisplayImageController::TimeStampText(localMs(2031, 12, 9, 7, 45)), "'31/12/09 07:45");
}

TEST_F(Slideshow, AMissingDamagedOrCutShortScreenshotGivesTheStockPictureWithoutADate) {
    // "Heart" is one of the ending's stock pictures (Sprites/S14/Heart).
    auto stock = DisplayImageController::LoadPicture("Heart");
    ASSERT_TRUE(stock.first) << "no file: the stock picture";
    EXPECT_EQ(stock.second, "");

    writePng("Heart", 64);
    const auto bytes = eng::Device::ReadFile(dir() / "Heart.png").value();
    struct Case {
        const char* what;
        std::string content;
    };
    std::string falseHeader = bytes;
    falseHeader[19] = '\x7f';  // the width claims 2 billion pixels
    const Case cases[] = {
        {"cut short", bytes.substr(0, bytes.size() / 2)},
        {"a false header", falseHeader},
        {"not a PNG at all", "this is no picture"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir() / "Heart.png", std::ios::binary | std::ios::trunc) << c.content;
        auto [sprite, date] = DisplayImageController::LoadPicture("Heart");
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->path, stock.first->path);
        EXPECT_EQ(date, "");
    }
}

TEST_F(Slideshow, ANameThatWouldLeaveTheDataFolderIsNotReadAsAFile) {
    // A screenshot placed one folder up must not be read through "../".
    const fs::path outside = dir().parent_path() / "Outside.png";
    eng::Texture texture(8, 8);
    ASSERT_TRUE(eng::Png::WriteFile(texture, outside, false));
    for (const std::string name : {"../Outside", "a/../../Outside", "/tmp/Outside"}) {
        SCOPED_TRACE(name);
        auto [sprite, date] = DisplayImageController::LoadPicture(name);
        EXPECT_FALSE(sprite);
        EXPECT_EQ(date, "");
    }
    fs::remove(outside);
}

}  // namespace
