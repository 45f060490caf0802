#pragma once
// Developer tool: loadable (extension-less, folder-relative) paths of resource files.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"

class ResourcesUtil {
public:
    ResourcesUtil() = delete;

    inline static const std::string ResourcesDir = "Assets/Resources/";

    /// filePath without its leading ResourcesDir and without as many trailing characters as extension has.
    static std::string GetCanLoadPath(const std::string& filePath, const std::string& extension);
    /// Starts an asynchronous load of the resource at filePath's loadable path (GetCanLoadPath).
    template <class T>
    static std::shared_ptr<eng::ResourceRequest<T>> LoadAsync(const std::string& filePath,
                                                              const std::string& extension) {
        return eng::Resources::LoadAsync<T>(GetCanLoadPath(filePath, extension));
    }
    /// The loadable paths of every file under root / ResourcesDir / dirPath (all sub-folders) whose name ends
    /// with extension, sorted. root is the folder ResourcesDir is relative to.
    static std::vector<std::string> GetCanLoadPathAll(const std::string& dirPath,
                                                      const std::string& extension,
                                                      const std::filesystem::path& root = ".");
};
