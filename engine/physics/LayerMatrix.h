#pragma once
// Which of the 32 object layers touch one another, and the layers' names: the project's
// physics settings (resources/Settings/Physics.json). The matrix is symmetric.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace eng {

class LayerMatrix {
public:
    /// Every layer touches every layer; only the engine's own layers are named.
    LayerMatrix();

    bool Collides(int a, int b) const {
        return valid(a) && valid(b) && ((rows_[static_cast<size_t>(a)] >> b) & 1u);
    }
    /// Whether a pair of these layers with a trigger on at least one side touches: as Collides,
    /// unless the pair is marked bodies-only (solid to solid only).
    bool TriggersCollide(int a, int b) const {
        return Collides(a, b) && !((bodiesOnly_[static_cast<size_t>(a)] >> b) & 1u);
    }
    /// Marks a pair of layers whose bodies touch while their triggers sense nothing of each other
    /// (a trigger of one against a body or trigger of the other makes no pair at all).
    void SetBodiesOnly(int a, int b, bool bodiesOnly);
    bool BodiesOnly(int a, int b) const {
        return valid(a) && valid(b) && ((bodiesOnly_[static_cast<size_t>(a)] >> b) & 1u);
    }
    /// Mask of the layers that layer touches.
    uint32_t CollisionMask(int layer) const { return valid(layer) ? rows_[static_cast<size_t>(layer)] : 0; }
    void SetCollides(int a, int b, bool collide);

    /// Role rules: a collider's roles are the component types on its object that some rule names
    /// (one bit per named type). A rule says that a collider of one of its roles pairs with the
    /// colliders on its layers only when those carry one of its partner roles: pairs no handler on
    /// either side reads never become contacts.
    struct RoleRule {
        uint32_t roles = 0;     // the colliders it is about
        uint32_t layers = 0;    // the layers it narrows for them
        uint32_t partners = 0;  // whom they still pair with there
    };
    /// The role bit of a component type ("" included): 0 when no rule names it.
    uint32_t RoleBit(const std::string& typeName) const;
    bool HasRoleRules() const { return !roleRules_.empty(); }
    /// Whether the role rules let a collider of roles ra on layer a pair with one of roles rb on b.
    bool RolesPair(uint32_t ra, int a, uint32_t rb, int b) const {
        for (const RoleRule& r : roleRules_)
            if (((ra & r.roles) && valid(b) && ((r.layers >> b) & 1u) && !(rb & r.partners)) ||
                ((rb & r.roles) && valid(a) && ((r.layers >> a) & 1u) && !(ra & r.partners)))
                return false;
        return true;
    }
    /// Adds a rule: colliders of the `roles` types pair on `layers` (a mask) only with colliders
    /// of the `partners` types.
    void AddRoleRule(const std::vector<std::string>& roles, uint32_t layers,
                     const std::vector<std::string>& partners);

    /// "" for an unnamed layer or one out of range.
    const std::string& LayerName(int layer) const;
    /// -1 when no layer has that name.
    int NameToLayer(const std::string& name) const;
    void SetLayerName(int layer, std::string name);

    /// Reads {"layers": [32 names], "matrix": [32 strings of 32 '0'/'1']}: character j of row i
    /// says whether layers i and j touch; optionally "bodiesOnly" (pairs of layer names) and
    /// "roleRules" ([{"roles": [types], "layers": [layer names], "onlyWith": [types]}]). Throws DataError
    /// naming file and entry when the settings are malformed or the matrix is not symmetric.
    static LayerMatrix FromJson(const nlohmann::json& j, const std::string& file);
    nlohmann::json ToJson() const;

private:
    static bool valid(int layer) { return layer >= 0 && layer < kLayerCount; }
    std::array<uint32_t, kLayerCount> rows_{};
    std::array<uint32_t, kLayerCount> bodiesOnly_{};
    std::array<std::string, kLayerCount> names_{};
    std::vector<std::string> roleNames_;  // bit i: roleNames_[i]
    std::vector<RoleRule> roleRules_;
};

}  // namespace eng
