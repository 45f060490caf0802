#pragma once
// Shared by the services tests: scripting the platform stand-ins, making scene objects from JSON and
// reading the stand-ins' call record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Template.h"

namespace svc {

/// Lays patch over the stand-ins' settings for the rest of the test.
inline void Script(const nlohmann::json& patch) {
    auto* p = eng::Platform::Current();
    auto values = p->settings().values();
    values.merge_patch(patch);
    p->SetSettings(eng::PlatformSettings(values, "test script"));
}

/// An object tree built from JSON as a template would be.
inline eng::GameObject* Make(const nlohmann::json& tree) {
    return eng::Template::FromJson(tree, "test")->Instantiate();
}

/// The recorded entries of who (and of id unless "*"), oldest first.
inline std::vector<nlohmann::json> Entries(const std::string& who, const std::string& id = "*") {
    std::vector<nlohmann::json> out;
    for (auto& e : eng::Platform::Current()->log().Entries())
        if (e["who"] == who && (id == "*" || e["id"] == id)) out.push_back(e);
    return out;
}

/// Just the call names of Entries.
inline std::vector<std::string> Calls(const std::string& who, const std::string& id = "*") {
    std::vector<std::string> out;
    for (auto& e : Entries(who, id)) out.push_back(e["call"].get<std::string>());
    return out;
}

/// How many times who/id was called with that call name.
inline int Count(const std::string& who, const std::string& id, const std::string& call) {
    int n = 0;
    for (auto& c : Calls(who, id)) n += c == call;
    return n;
}

/// Frames of the entries of who/id with that call name.
inline std::vector<long long> FramesOf(const std::string& who, const std::string& id,
                                       const std::string& call) {
    std::vector<long long> out;
    for (auto& e : Entries(who, id))
        if (e["call"] == call) out.push_back(e["frame"].get<long long>());
    return out;
}

}  // namespace svc
