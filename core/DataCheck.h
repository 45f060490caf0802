#pragma once
// The master-data check (zombie --check-data and the tests): loads every table of a master-data file
// through the game's own readers and checks what the game assumes of it: tables and columns present,
// values of the right kind (integer and flag columns not NULL), lists that parse, keys present and unique,
// rows that refer to existing rows, and (optionally) every template, sprite and clip path named by a row
// present in the resource tree. Every problem is printed with table, key and column.
#include <filesystem>
#include <optional>
#include <ostream>

#include "core/ConstValue.h"

struct GimmickEntity;

struct DataCheckResult {
    int problems = 0;          ///< data problems
    int missingResources = 0;  ///< resource paths named by rows but absent (0 when not checked)
};

/// The first parameter key a gimmick placement's kind needs that the placement lacks: the gimmick table's
/// own check (gimmick_factory::MissingTarget), handed in by the caller because the table lives above core.
using GimmickKeyCheck = std::optional<ConstValue::GimmickTarget> (*)(const GimmickEntity&);

/// resourcesDir holds the resource tree; a resource path is extension-less ("Sprites/S5/BG/x" matches
/// Sprites/S5/BG/x.png, .json, .wav, .ogg and the like). Missing resources are counted apart.
DataCheckResult CheckMasterData(const std::filesystem::path& dbFile,
                                const std::filesystem::path& resourcesDir, std::ostream& out,
                                bool checkResources, GimmickKeyCheck missingTarget);

/// The number of data problems (missing resources are printed and counted apart, not included).
int RunDataCheck(const std::filesystem::path& dbFile, const std::filesystem::path& resourcesDir,
                 std::ostream& out, GimmickKeyCheck missingTarget, bool checkResources = true);
