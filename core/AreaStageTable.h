#pragma once
// The form of every per-stage record of the store: one row per area id from 1 to the number of m_area rows
// plus one (the last row is the event area), one cell per numbered stage at index stage - 1; the boss stage
// (stage id 0) shares the cell of stage 4 (index 3).
//
// A row has as many cells as the area's highest numbered stage id (and at least 4 when the area has a boss
// stage), so an area without a boss stage, like the event area, still has a cell for its last stage.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DbData;

template <class T>
using AreaStageTable = std::vector<std::vector<T>>;

class AreaStageShape {
public:
    /// The shape the master data asks for now.
    static AreaStageShape FromDb(DbData& db);
    explicit AreaStageShape(std::vector<int> rowSizes) : rowSizes_(std::move(rowSizes)) {}

    const std::vector<int>& RowSizes() const { return rowSizes_; }
    int CellCount() const;
    /// (row, cell) of the stage, or nothing when the table has no such cell.
    std::optional<std::pair<int, int>> Cell(int areaId, int stageId) const;

    template <class T>
    AreaStageTable<T> Empty() const {
        AreaStageTable<T> t;
        for (int n : rowSizes_) t.emplace_back(n, T{});
        return t;
    }

    /// Items in table order (rows in area order, cells in stage order) read into a new table; missing
    /// items give 0 and surplus items are dropped. Nothing when an item does not parse.
    template <class T, class Parse>
    std::optional<AreaStageTable<T>> Fill(const std::vector<std::string_view>& items, Parse parse) const {
        AreaStageTable<T> t = Empty<T>();
        size_t next = 0;
        for (auto& row : t)
            for (auto& cell : row) {
                if (next >= items.size()) return t;
                std::optional<T> v = parse(items[next++]);
                if (!v) return std::nullopt;
                cell = *v;
            }
        return t;
    }

    /// Every cell in table order.
    template <class T>
    static std::vector<T> Flatten(const AreaStageTable<T>& t) {
        std::vector<T> out;
        for (const auto& row : t) out.insert(out.end(), row.begin(), row.end());
        return out;
    }

private:
    std::vector<int> rowSizes_;
};
