// SaveData: the per-stage tables (best records, clears counted per cycle, rare items) and their text forms.
#include <algorithm>
#include <climits>

#include "core/SaveData.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

using namespace save_codec;

namespace {
// Loads and saves tables with one cell per area and stage, as digit strings, comma-separated
// numbers or packed flags. Each table has a cache that its getter fills on first use and its
// setter replaces. The Change methods for records go through raiseCell, which raises a single cell
// and writes the whole table at once, whatever AutoSaveFlag says. Rare items alone respect that
// flag and may wait for Commit, and their flags are spread over several integer keys plus a count.
eng::Prefs& store() { return eng::Prefs::Instance(); }

// The stored text for a message, quoted and cut short (built by appending: prepending a literal to a
// temporary string trips a false -Wrestrict of g++ 12).
std::string storedText(const std::string& s) {
    std::string out(1, '"');
    out += s.size() <= 60 ? s : s.substr(0, 57) + "...";
    out += '"';
    return out;
}
}  // namespace

// Reads a table in one of three forms: one digit per cell, comma-separated decimals, or
// comma-separated 64-bit hex. A missing key is read as the text "0" without a report, while a
// value that is not a text is reported and gives an empty table.
template <class T>
AreaStageTable<T> SaveData::loadTable(const std::string& key, bool hex, bool digits) {
    const AreaStageShape& shape = TableShape();
    std::string s;
    switch (readString(key, s)) {
        case Read::Absent:
            s.assign(1, '0');
            break;
        case Read::Bad:
            reportBad(key, "is not a text");
            return shape.Empty<T>();
        case Read::Ok:
            break;
    }
    // The items are views into s, so s must stay alive and unchanged until the table is filled.
    std::vector<std::string_view> items;
    if (digits) {
        for (size_t i = 0; i < s.size(); ++i) items.push_back(std::string_view(s).substr(i, 1));
    } else if (!s.empty()) {
        items = Split(s, ',');
    }
    auto parse = [&](std::string_view item) -> std::optional<T> {
        if (hex) return ParseHex64(item);
        std::optional<int> v = ParseInt(item);
        // Negative numbers count as unreadable in the decimal and digit forms.
        if (!v || *v < 0) return std::nullopt;
        return static_cast<T>(*v);
    };
    // Cell by cell: a cell that does not read is 0, the others keep their records.
    int bad = 0;
    // Failures are only counted here, so a damaged text gives one report and not one per cell:
    // "5,x,7" reads as 5, 0, 7 with one bad cell.
    auto parseCell = [&](std::string_view item) -> std::optional<T> {
        std::optional<T> v = parse(item);
        if (!v) ++bad;
        return v.value_or(T{});
    };
    AreaStageTable<T> t = *shape.Fill<T>(items, parseCell);
    if (bad > 0)
        reportBad(key, storedText(s) + " has " + std::to_string(bad) + " unreadable cells, read as 0");
    return t;
}

// The hex and digits choice must be the same as in the loadTable call for this key, or the text
// will not read back. digits takes precedence over hex.
template <class T>
void SaveData::writeTable(const std::string& key, const AreaStageTable<T>& table, bool hex, bool digits) {
    std::vector<T> cells = AreaStageShape::Flatten(table);
    std::string text;
    if (digits) {
        std::vector<int> d(cells.begin(), cells.end());
        text = FormatDigits(d);
    } else {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) text += ',';
            text += hex ? FormatHex64(static_cast<int64_t>(cells[i])) : std::to_string(cells[i]);
        }
    }
    store().SetString(key, text);
}

// The returned reference points into the cache, so it must not be kept across a setter call or a
// reset such as the one in UpCirclingRank.
const AreaStageTable<int64_t>& SaveData::HighScores() {
    if (!highScores) highScores = loadTable<int64_t>(KEY_HIGH_SCORES, true, false);
    return *highScores;
}
// Writes straight away, so RollBack does not undo it.
void SaveData::SetHighScores(AreaStageTable<int64_t> value) {
    highScores = std::move(value);
    writeTable(KEY_HIGH_SCORES, *highScores, true, false);
}

// One character per cell, without separators, so a stored cell can only hold 0 to 9.
const AreaStageTable<int>& SaveData::HighEvaluations() {
    if (!highEvaluations) highEvaluations = loadTable<int>(KEY_HIGH_EVALUATIONS, false, true);
    return *highEvaluations;
}
void SaveData::SetHighEvaluations(AreaStageTable<int> value) {
    highEvaluations = std::move(value);
    writeTable(KEY_HIGH_EVALUATIONS, *highEvaluations, false, true);
}

const AreaStageTable<int>& SaveData::HighKillCount() {
    if (!highKillCount) highKillCount = loadTable<int>(KEY_HIGH_KILL_COUNT, false, false);
    return *highKillCount;
}
void SaveData::SetHighKillCount(AreaStageTable<int> value) {
    highKillCount = std::move(value);
    writeTable(KEY_HIGH_KILL_COUNT, *highKillCount, false, false);
}

const AreaStageTable<int>& SaveData::HighClearTime() {
    if (!highClearTime) highClearTime = loadTable<int>(KEY_HIGH_CLEAR_TIME, false, false);
    return *highClearTime;
}
void SaveData::SetHighClearTime(AreaStageTable<int> value) {
    highClearTime = std::move(value);
    writeTable(KEY_HIGH_CLEAR_TIME, *highClearTime, false, false);
}

// Loaded again after UpCirclingRank has deleted the key, which starts the counts of a new cycle.
const AreaStageTable<int>& SaveData::EntrancesCounts() {
    if (!entrancesCounts) entrancesCounts = loadTable<int>(KEY_ENTRANCES_COUNTS, false, false);
    return *entrancesCounts;
}
void SaveData::SetEntrancesCounts(AreaStageTable<int> value) {
    entrancesCounts = std::move(value);
    writeTable(KEY_ENTRANCES_COUNTS, *entrancesCounts, false, false);
}

// Returns true only when v beats the cell: with 500 recorded, 500 is no new record and 501 is. The
// result speaks for the cache, so it is true even when a damaged key keeps the record from being
// saved.
template <class T>
bool SaveData::raiseCell(std::optional<AreaStageTable<T>>& cache, const std::string& key, int areaId,
                         int stageId, T v, bool hex, bool digits) {
    // The cache is filled before the comparison, otherwise there would be no old record to compare
    // with and the write would lose the other cells.
    if (!cache) cache = loadTable<T>(key, hex, digits);
    std::optional<std::pair<int, int>> cell = TableShape().Cell(areaId, stageId);
    if (!cell || cell->first >= static_cast<int>(cache->size()) ||
        cell->second >= static_cast<int>((*cache)[cell->first].size())) {
        eng::LogWarning("save data: \"", key, "\" has no cell for area ", areaId, " stage ", stageId);
        return false;
    }
    T& c = (*cache)[cell->first][cell->second];
    if (c >= v) return false;
    c = v;
    if (store().IsDamaged(key))  // the stored table did not read: the other records stay as they were
        eng::LogWarning("save data: the stored \"", key,
                        "\" could not be read and is kept as it is; the new record is not saved");
    else
        writeTable(key, *cache, hex, digits);
    return true;
}

// Rare-item flags: a flag integer over every cell of the table. "GetRareItem" holds the first 32 flags
// exactly as one flag integer; more flags go on in "GetRareItem_2", "GetRareItem_3" ... (32 each), and
// "GetRareItemCount" records how many flags were written, so that the flags read back in their own cells
// after the master data gained stages (a flag integer alone cannot tell its leading zeros).
namespace {
// Chunks count from 0 but the numbered keys start at 2, so chunk 1 has the suffix 2.
std::string rareItemKey(size_t chunk) {
    return chunk == 0 ? SaveData::KEY_GET_RARE_ITEM
                      : SaveData::KEY_GET_RARE_ITEM_PART + std::to_string(chunk + 1);
}
}  // namespace

// Rebuilds the flags from their chunks. With 40 flags written, the first key supplies 32 and the
// second 8; if the table has 45 cells by now, the last 5 stay false. One unreadable chunk gives a
// table with no flags set, since the rest could not be relied on to be complete.
AreaStageTable<bool> SaveData::loadRareItems() {
    const AreaStageShape& shape = TableShape();
    AreaStageTable<bool> table = shape.Empty<bool>();
    // Without a stored count, the flags are taken to cover the whole current table.
    int written = loadInt(KEY_GET_RARE_ITEM_COUNT, shape.CellCount(), 0, INT_MAX);
    // Flags past the table's cells have no stage to belong to: a larger count reads as the table's.
    if (written > shape.CellCount()) {
        reportBad(KEY_GET_RARE_ITEM_COUNT, std::string(1, '(') + std::to_string(written) +
                                               ") is above the table's " + std::to_string(shape.CellCount()) +
                                               " cells, read as that");
        written = shape.CellCount();
    }
    const size_t needed = static_cast<size_t>(written);
    std::vector<bool> flags;
    // The first key is read even when the count is 0; further chunks are read only while flags are
    // still due.
    for (size_t chunk = 0; chunk == 0 || flags.size() < needed; ++chunk) {
        int count = std::min(32, written - static_cast<int>(flags.size()));
        int v = 0;
        Read r = readInt(rareItemKey(chunk), v);
        if (r == Read::Bad) {
            reportBad(rareItemKey(chunk), "is not an integer");
            return table;
        }
        // A missing chunk counts as 0, that is, with none of its flags set. The exact count
        // matters because the integer does not show its leading zeros.
        std::optional<std::vector<bool>> part = UnpackFlags(r == Read::Ok ? v : 0, count);
        if (!part) {
            std::string why(1, '(');
            why += std::to_string(v);
            why += ") has more flags than the table";
            reportBad(rareItemKey(chunk), why);
            return table;
        }
        flags.insert(flags.end(), part->begin(), part->end());
        if (count <= 0) break;
    }
    // i runs on across the rows, so the flat list fills the table row by row; cells beyond the
    // written flags get false.
    size_t i = 0;
    for (auto& row : table)
        for (size_t c = 0; c < row.size(); ++c, ++i) row[c] = i < flags.size() && flags[i];
    return table;
}

void SaveData::writeRareItems(const AreaStageTable<bool>& table) {
    std::vector<bool> flags = AreaStageShape::Flatten(table);
    // Rounds up to whole chunks: 70 flags give 3, holding 32, 32 and 6. An empty table still
    // writes the first key.
    size_t chunks = std::max<size_t>(1, (flags.size() + 31) / 32);
    for (size_t chunk = 0; chunk < chunks; ++chunk) {
        size_t begin = chunk * 32, end = std::min(flags.size(), begin + 32);
        std::vector<bool> part(flags.begin() + std::min(begin, flags.size()), flags.begin() + end);
        store().SetInt(rareItemKey(chunk), PackFlags(part));
    }
    // Removes the chunks left over from a larger table, up to the first missing key. Without this
    // they would stay in the store unused.
    for (size_t chunk = chunks; store().HasKey(rareItemKey(chunk)); ++chunk)
        store().DeleteKey(rareItemKey(chunk));
    store().SetInt(KEY_GET_RARE_ITEM_COUNT, static_cast<int>(flags.size()));
}

// Chunk 0 is handled without asking whether it exists, so the numbered keys are still cleared when
// the first one is missing. The cache is not touched; UpCirclingRank resets it separately.
void SaveData::deleteRareItems() {
    for (size_t chunk = 0; chunk == 0 || store().HasKey(rareItemKey(chunk)); ++chunk)
        store().DeleteKey(rareItemKey(chunk));
    store().DeleteKey(KEY_GET_RARE_ITEM_COUNT);
}

const AreaStageTable<bool>& SaveData::GetRareItem() {
    if (!getRareItem) getRareItem = loadRareItems();
    return *getRareItem;
}
// Readers see the new flags at once through the cache. With AutoSaveFlag off, only the key is
// noted, and the store keeps the old flags until Commit; RollBack drops the cached ones.
void SaveData::SetGetRareItem(AreaStageTable<bool> value) {
    getRareItem = std::move(value);
    if (AutoSaveFlag)
        writeRareItems(*getRareItem);
    else
        held_.insert(KEY_GET_RARE_ITEM);
}

// ---- best records ----

bool SaveData::ChangeHighScore(int areaId, int stageId, int64_t score) {
    // The last two arguments must match those in HighScores, because both fill the same cache and
    // use the same key.
    return raiseCell(highScores, KEY_HIGH_SCORES, areaId, stageId, score, true, false);
}
bool SaveData::ChangeHighKillCount(int areaId, int stageId, int killCount) {
    return raiseCell(highKillCount, KEY_HIGH_KILL_COUNT, areaId, stageId, killCount, false, false);
}
bool SaveData::ChangeHighClearTime(int areaId, int stageId, int timeCount) {
    // As with the other records, the larger timeCount is the one kept.
    return raiseCell(highClearTime, KEY_HIGH_CLEAR_TIME, areaId, stageId, timeCount, false, false);
}
bool SaveData::ChangeHighEvaluations(int areaId, int stageId, int evaluation) {
    // These stars are what GetEvaluationSum adds up, so a better result in a stage raises the sum
    // only by the difference.
    return raiseCell(highEvaluations, KEY_HIGH_EVALUATIONS, areaId, stageId, evaluation, false, true);
}
