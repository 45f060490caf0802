/*
 * Turns resource file paths into loadable ones by cutting the folder prefix and the extension; the
 * folder search passes each match through the same cut and sorts the results.
 */
#include "core/ResourcesUtil.h"

#include <algorithm>
#include <system_error>

std::string ResourcesUtil::GetCanLoadPath(const std::string& filePath, const std::string& extension) {
    std::string p = filePath;
    if (p.compare(0, ResourcesDir.size(), ResourcesDir) == 0) p.erase(0, ResourcesDir.size());
    // Cut by length, not compared: with ".png" both "a/b.png" and "a/b.jpg" give "a/b".
    if (p.size() >= extension.size())
        p.erase(p.size() - extension.size());
    else
        p.clear();
    return p;
}

std::vector<std::string> ResourcesUtil::GetCanLoadPathAll(const std::string& dirPath,
                                                          const std::string& extension,
                                                          const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    fs::path dir = root / ResourcesDir / dirPath;
    if (!fs::is_directory(dir, ec)) return out;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (name.size() < extension.size() ||
            name.compare(name.size() - extension.size(), extension.size(), extension))
            continue;
        // Relative to root, so the path starts with ResourcesDir again; generic_string writes '/'
        // on every platform, which the prefix cut needs.
        std::string relative = fs::relative(it->path(), root, ec).generic_string();
        out.push_back(GetCanLoadPath(relative, extension));
    }
    std::sort(out.begin(), out.end());
    return out;
}
