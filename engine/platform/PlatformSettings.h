#pragma once
// How the platform stand-ins behave in this run: the defaults of resources Settings/Platform.json with the
// data folder's platform.json laid over them (a run is scripted by editing that file, never the code).
// A missing overlay is normal; a broken one is reported with its path and the defaults stay.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class PlatformSettings {
public:
    PlatformSettings() = default;
    /// Reads the two files. dataFolder: where platform.json may lie.
    static PlatformSettings Load(const std::filesystem::path& dataFolder);
    /// Settings from one JSON object (tests); source names it in messages.
    PlatformSettings(nlohmann::json values, std::string source);

    /// A value of section.key, or fallback when absent; a value of the wrong type is reported (naming the
    /// source and the key) and gives the fallback.
    int Int(const std::string& section, const std::string& key, int fallback) const;
    double Number(const std::string& section, const std::string& key, double fallback) const;
    bool Bool(const std::string& section, const std::string& key, bool fallback) const;
    std::string Text(const std::string& section, const std::string& key, const std::string& fallback) const;
    /// The raw value, or null when absent.
    const nlohmann::json& Raw(const std::string& section, const std::string& key) const;

    const nlohmann::json& values() const { return values_; }
    const std::string& source() const { return source_; }

private:
    void wrongType(const std::string& section, const std::string& key, const char* expected) const;
    nlohmann::json values_ = nlohmann::json::object();
    std::string source_;
};

}  // namespace eng
