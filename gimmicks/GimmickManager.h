#pragma once
// The gimmick template cache of a play: the templates of m_resources_path type 2 by template index.
#include "core/LoadController.h"

class GimmickManager : public LoadController {
protected:
    ConstValue::ResourcesPath typeKey() const override { return ConstValue::ResourcesPath::Gimmcik; }
};
