/*
 * Sizes the per-stage tables from the master data and maps an area and stage id to a cell within
 * those sizes.
 */
#include "core/AreaStageTable.h"

#include <algorithm>

#include "core/DbData.h"

AreaStageShape AreaStageShape::FromDb(DbData& db) {
    const int rows = static_cast<int>(db.AreaList().size()) + 1;
    std::vector<int> sizes(rows, 0);
    for (const auto& [areaId, stages] : db.StageList()) {
        // Skipping such an area keeps sizes[areaId - 1] in range.
        if (areaId < 1 || areaId > rows) continue;
        int size = 0;
        for (const auto& [stageId, stage] : stages) {
            if (stageId > 0)
                size = std::max(size, stageId);
            else if (stageId == 0)
                size = std::max(size, 4);
        }
        sizes[areaId - 1] = size;
    }
    return AreaStageShape(std::move(sizes));
}

int AreaStageShape::CellCount() const {
    int n = 0;
    for (int s : rowSizes_) n += s;
    return n;
}

std::optional<std::pair<int, int>> AreaStageShape::Cell(int areaId, int stageId) const {
    int row = areaId - 1;
    // Boss stage 0 gives cell 3 and stage 5 gives cell 4; a negative id gives a negative cell,
    // refused below.
    int cell = stageId == 0 ? 3 : stageId - 1;
    if (row < 0 || row >= static_cast<int>(rowSizes_.size()) || cell < 0 || cell >= rowSizes_[row])
        return std::nullopt;
    return std::make_pair(row, cell);
}
