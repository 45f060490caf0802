#pragma once
// Developer tool: loadable (extension-less, folder-relative) paths of resource files.
#include <filesystem>
#include <string>
#include <vector>

class ResourcesUtil {
public:
    ResourcesUtil() = delete;

    inline static const std::string ResourcesDir = "Assets/Resources/";

    /// filePath without its leading ResourcesDir and without as many trailing characters as extension has.
    static std::string GetCanLoadPath(const std::string& filePath, const std::string& extension);
    /// The loadable paths of every file under root / ResourcesDir / dirPath (all sub-folders) whose name ends
    /// with extension, sorted. root is the folder ResourcesDir is relative to.
    static std::vector<std::string> GetCanLoadPathAll(const std::string& dirPath, const std::string& extension,
                                                      const std::filesystem::path& root = ".");
};
