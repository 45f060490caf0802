#pragma once
// The nine leaderboard ids of this build (resources Settings/Leaderboards.json): the score sums of areas 1
// to 7, the grand total and the circling rank.
//   {"Area": ["...", ... seven ids], "Total": "...", "CirclingRank": "..."}
#include <array>
#include <string>

class Leaderboards {
public:
    /// The id of area 1..7; "" for another area or when unset.
    static std::string AreaId(int areaId);
    static std::string TotalId();
    static std::string CirclingRankId();

private:
    struct Ids {
        std::array<std::string, 7> area;
        std::string total, circlingRank;
    };
    static Ids load();
};
