#pragma once
// Base of the stage managers that create stage objects from object templates (enemies, gimmicks,
// decorative parts, pick-up items). Caches the templates of one m_resources_path type by template index;
// loads them on demand, or ahead of play one at a time over frames. An index whose path leads nowhere is
// cached as an empty template (nullptr), so the manager skips the object and never asks again.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ConstValue.h"
#include "engine/resources/Template.h"
#include "engine/routine/Routine.h"

class LoadController {
public:
    using TemplatePtr = std::shared_ptr<eng::Template>;

    LoadController() = default;
    virtual ~LoadController() = default;

    /// Synchronous: the cached template, loading it first when the index is not cached.
    TemplatePtr GetTemplate(int index);

    /// Runs loadTemplate for each index in order, each to its end before the next.
    eng::Routine LoadUseTemplate(std::vector<int> templateIndexList);
    /// The same for the TemplateIndex of every row of every list, lists in the map's enumeration order.
    /// Map: any map from int to a list of rows with an int TemplateIndex (std::map, OrderedMap...).
    template <class Map>
    eng::Routine LoadUseTemplate(Map entityDict) {
        std::vector<int> indexes;
        for (auto& [key, list] : entityDict)
            for (auto& entity : list) indexes.push_back(entity.TemplateIndex);
        co_await LoadUseTemplate(std::move(indexes));
    }

    /// Template index to the loaded template (nullptr: the path led nowhere). Filled only by this class.
    const std::map<int, TemplatePtr>& TemplateDict() const { return templateDict; }

protected:
    /// The m_resources_path type of the subclass's templates.
    virtual ConstValue::ResourcesPath typeKey() const = 0;
    /// One template, asynchronously: ends at once when cached; otherwise asks for a clean-up of unused
    /// resources, starts the load and polls it once per frame.
    eng::Routine loadTemplate(int templateIndex);
    /// The resource path of a template index: the m_resources_path row of typeKey, "" when none.
    virtual std::string resourcePath(int templateIndex);

private:
    static TemplatePtr loadNow(const std::string& path);

    std::map<int, TemplatePtr> templateDict;
};
