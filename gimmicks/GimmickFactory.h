#pragma once
// The gimmick kinds the play controller builds from m_gimmick rows: for each kind, where its component
// sits on the template and how the row's parameters set it up. A kind without an entry is only placed.
#include <functional>
#include <string>

#include "core/GimmickEntity.h"
#include "engine/scene/GameObject.h"

class IStage;

namespace gimmick_factory {

/// What a kind's set-up is handed: the controller, the new object, the row, and the object that carries
/// the kind's component.
struct SetUp {
    IStage& gc;
    eng::GameObject& root;
    eng::GameObject& host;
    const GimmickEntity& row;
};

struct Kind {
    /// Where the kind's component sits: the root, the first descendant tagged "Script" (the root
    /// included), or the root's first child.
    enum class Host { Root, Script, FirstChild };
    Host host = Host::Root;
    std::function<void(const SetUp&)> init;
};

/// The entry of a ConstValue::GimmickId value; nullptr for a kind that is only placed.
const Kind* Find(int gimmickId);
/// The object of a kind's component on a new object (nullptr when the template lacks it).
eng::GameObject* HostOf(eng::GameObject& root, Kind::Host host);
/// The first object tagged so, depth first, the root included.
eng::GameObject* FindTagged(eng::GameObject& root, const std::string& tag);

}  // namespace gimmick_factory
