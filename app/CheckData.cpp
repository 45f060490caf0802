/*
 * Locates the assets folder, hands its database and resource tree to CheckMasterData, and turns
 * the two returned counts into an exit status: 0 when both are zero, 1 otherwise.
 */
#include <iostream>

#include "app/Options.h"
#include "core/DataCheck.h"
#include "gimmicks/GimmickFactory.h"

namespace fs = std::filesystem;

// --check-data: the shipped master data and the resource tree beside the program (or --assets).
int RunCheckData(const AppOptions& opts) {
    fs::path assets = opts.engine.assetsDir;
    if (assets.empty()) {
        // The overload taking ec reports a failed link read instead of throwing; the working
        // directory then stands in for the executable's folder.
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        assets = (ec ? fs::current_path() : exe.parent_path()) / "assets";
    }
    fs::path db = assets / "MasterData_Japanese.db";
    if (!fs::exists(db)) {
        std::cerr << "zombie: no master data at " << db.string() << "\n";
        return 1;
    }
    DataCheckResult r =
        CheckMasterData(db, assets / "resources", std::cout, true, gimmick_factory::MissingTarget);
    std::cout << r.problems << " data problem(s), " << r.missingResources << " missing resource(s)\n";
    return r.problems == 0 && r.missingResources == 0 ? 0 : 1;
}
