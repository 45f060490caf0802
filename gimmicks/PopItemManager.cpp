/*
 * Flattens the item rows of a stage into one list of template ids, repeats included, and awaits
 * the base class's loader with it.
 */
#include "gimmicks/PopItemManager.h"

eng::Routine PopItemManager::LoadTemplate(std::map<int, std::vector<PopItemEntity>> popItemDict) {
    std::vector<int> indexes;
    for (auto& [sceneId, rows] : popItemDict) {
        if (sceneId < 1) continue;
        for (auto& row : rows) {
            if (row.MaskFlag)
                indexes.push_back(0);
            else
                for (int id : row.PopItemId)
                    if (id >= 0) indexes.push_back(id);
        }
    }
    co_await LoadUseTemplate(std::move(indexes));
}
