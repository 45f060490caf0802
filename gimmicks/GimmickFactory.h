#pragma once
// The one table of the gimmick kinds the play controller builds from m_gimmick rows, keyed by
// ConstValue::GimmickId. A kind's row holds the parameter keys it reads without testing for them first (a
// placement lacking one is skipped with a log, and the data check reports it), where its component sits on
// the template and how the placement's parameters set it up. A kind is added here and nowhere else; a kind
// without a row, or a row without a set-up, is only placed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ConstValue.h"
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
    /// How the kind's component is found and set up; with `run` empty the kind is only placed.
    struct Init {
        Host host = Host::Root;
        std::function<void(const SetUp&)> run;
    };

    ConstValue::GimmickId id{};
    /// The parameter keys the kind reads without testing for them first.
    std::vector<ConstValue::GimmickTarget> required;
    Init init;
};

/// The row of a kind number; nullptr for a kind that is only placed and needs no key.
const Kind* Find(int gimmickId);
/// The first key the placement's kind needs that the placement lacks (or holds empty); none for a row built
/// in code without a parameter list.
std::optional<ConstValue::GimmickTarget> MissingTarget(const GimmickEntity& row);
/// What is wrong with the values of a placement's parameters (the key and why), or none.
std::optional<std::string> BadValue(const GimmickEntity& row);
/// The object of a kind's component on a new object (nullptr when the template lacks it).
eng::GameObject* HostOf(eng::GameObject& root, Kind::Host host);
/// The first object tagged so, depth first, the root included.
eng::GameObject* FindTagged(eng::GameObject& root, const std::string& tag);

}  // namespace gimmick_factory
