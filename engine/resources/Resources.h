#pragma once
// Resources by extension-less path under the resource root ("Sprites/S5/BG/x",
// "Templates/S14/ScrollEnemyTemplate"), cached by type and path. A missing path yields nullptr;
// a file that exists but cannot be read throws DataError naming it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

template <class T>
struct ResourceRequest {
    bool isDone = false;
    float progress = 0;
    /// Set when done; nullptr when the path was missing or the file was bad (logged).
    std::shared_ptr<T> asset;
};

class Resources {
public:
    template <class T>
    using Loader =
        std::function<std::shared_ptr<T>(const std::filesystem::path& file, const std::string& path)>;

    static Resources& Instance();
    void SetRoot(const std::filesystem::path& root);
    const std::filesystem::path& root() const { return root_; }

    /// Declares how to load a T: the file extensions tried in order and the loader.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
        Instance().loaders_[std::type_index(typeid(T))] = {
            std::move(extensions), [loader](const std::filesystem::path& f, const std::string& p) {
                return std::static_pointer_cast<void>(loader(f, p));
            }};
    }

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(Instance().load(std::type_index(typeid(T)), path));
    }

    /// Starts a load finished on the next frame's poll.
    template <class T>
    static std::shared_ptr<ResourceRequest<T>> LoadAsync(const std::string& path) {
        auto req = std::make_shared<ResourceRequest<T>>();
        Instance().async_.push_back([req, path] {
            try {
                req->asset = Load<T>(path);
            } catch (const std::exception& e) {
                logLoadError(e.what());
            }
            req->progress = 1;
            req->isDone = true;
        });
        return req;
    }

    /// The file for a path with one of the extensions, if it exists inside the root.
    static std::optional<std::filesystem::path> FindFile(const std::string& path,
                                                         const std::vector<std::string>& exts);
    /// Whether a file of any extension exists at the path.
    static bool Exists(const std::string& path);
    /// Extension-less paths of the files directly in a folder, sorted.
    static std::vector<std::string> List(const std::string& folder);
    /// A path is usable when it is relative and stays inside the root (no "..", no absolute path).
    static bool IsSafePath(const std::string& path);

    /// Drops cached resources nothing else holds.
    static void UnloadUnusedAssets();
    /// Asks for a garbage collection: listeners (caches of other layers) trim themselves.
    static void RequestGC();
    Event<> gcRequested;

    /// Finishes the pending asynchronous loads (the engine calls this once per frame).
    void PollAsync();
    size_t cachedCount() const { return cache_.size(); }
    void ClearCache();

private:
    struct LoaderEntry {
        std::vector<std::string> exts;
        std::function<std::shared_ptr<void>(const std::filesystem::path&, const std::string&)> load;
    };
    std::shared_ptr<void> load(std::type_index type, const std::string& path);
    static void logLoadError(const std::string& what);

    std::filesystem::path root_;
    std::unordered_map<std::type_index, LoaderEntry> loaders_;
    std::unordered_map<std::string, std::shared_ptr<void>> cache_;
    std::vector<std::function<void()>> async_;
};

}  // namespace eng
