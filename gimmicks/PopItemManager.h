#pragma once
// The pick-up item template cache of a play: the templates of m_resources_path type 4 by item id; template 0
// is the bag shown for masked items.
#include <map>
#include <vector>

#include "core/LoadController.h"
#include "core/StageRows.h"

class PopItemManager : public LoadController {
public:
    /// Loads the templates of every item row of sections 1 and above (the bag for a masked row), one after
    /// another. The items that enemies drop join when the enemies' rows are loaded.
    eng::Routine LoadTemplate(std::map<int, std::vector<PopItemEntity>> popItemDict);

protected:
    ConstValue::ResourcesPath typeKey() const override { return ConstValue::ResourcesPath::Item; }
};
