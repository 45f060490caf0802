/*
 * Finds resource files under one root folder and keeps the loaded objects in a cache shared
 * through a single instance. A load looks in the cache, then for a loader of the type, then for a
 * file, and stores only a successful result. Asynchronous loads are closures queued until
 * PollAsync runs them on the calling thread.
 */
#include "engine/resources/Resources.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/DataError.h"

namespace eng {
namespace fs = std::filesystem;

Resources& Resources::Instance() {
    static Resources r;
    return r;
}

void Resources::SetRoot(const fs::path& root) {
    root_ = root;
    // Keys do not contain the root, so old entries would otherwise be returned for files of the
    // new one.
    cache_.clear();
}

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    fs::path p(path);
    // Parts are compared whole: "a/../b" is refused, while "a..b/c" is accepted.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<fs::path> Resources::FindFile(const std::string& path, const std::vector<std::string>& exts) {
    if (!IsSafePath(path)) return std::nullopt;
    std::error_code ec;
    for (auto& e : exts) {
        fs::path f = Instance().root_ / (path + e);
        // The first extension that matches wins. The error_code overload turns a failed query into
        // "not found" instead of an exception.
        if (fs::is_regular_file(f, ec)) return f;
    }
    return std::nullopt;
}

bool Resources::Exists(const std::string& path) {
    if (!IsSafePath(path)) return false;
    fs::path full = Instance().root_ / path;
    fs::path dir = full.parent_path();
    std::string stem = full.filename().string();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    for (auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().stem().string() == stem) return true;
    return false;
}

std::vector<std::string> Resources::List(const std::string& folder) {
    std::vector<std::string> out;
    if (!folder.empty() && !IsSafePath(folder)) return out;
    fs::path dir = Instance().root_ / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string stem = entry.path().stem().string();
        std::string p = folder.empty() ? stem : folder + "/" + stem;
        // Files such as "a.png" and "a.json" share the stem "a" and are listed once.
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::shared_ptr<void> Resources::load(std::type_index type, const std::string& path) {
    // The type is part of the key, so one path can be cached as several resource types.
    std::string key = std::string(type.name()) + "|" + path;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto lit = loaders_.find(type);
    if (lit == loaders_.end()) throw DataError("no loader for the resource type of " + path);
    if (!IsSafePath(path)) {
        LogWarning("resource path refused (must stay inside the resource tree): ", path);
        return nullptr;
    }
    auto file = FindFile(path, lit->second.exts);
    if (!file) return nullptr;
    auto res = lit->second.load(*file, path);
    // Null results are not cached, so a file that appears later is found by the next call.
    if (res) cache_[key] = res;
    return res;
}

void Resources::logLoadError(const std::string& what) { LogError(what); }

void Resources::UnloadUnusedAssets() {
    auto& c = Instance().cache_;
    for (auto it = c.begin(); it != c.end();) {
        // A count of one means only the cache still holds the resource.
        if (it->second.use_count() == 1)
            it = c.erase(it);
        else
            ++it;
    }
}

void Resources::RequestGC() { Instance().gcRequested.Invoke(); }

void Resources::PollAsync() {
    // The queue is moved out first, so a load that queues another one leaves the vector being
    // iterated alone; the new load waits for the next poll.
    auto work = std::move(async_);
    async_.clear();
    for (auto& w : work) w();
}

void Resources::ClearCache() {
    cache_.clear();
    async_.clear();
}

}  // namespace eng
