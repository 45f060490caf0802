/*
 * Holds the pairwise rules between 32 layers as bit rows, together with layer names and rules
 * between component types. Bit b of row a describes the pair, and the setters write both rows so
 * that the order of the two layers never matters. FromJson builds a complete table from settings
 * or throws, and ToJson writes the same four keys back. Component types are also kept as bits,
 * numbered in the order in which their names first appear.
 */
#include "engine/physics/LayerMatrix.h"

#include "engine/resources/DataError.h"

namespace eng {

LayerMatrix::LayerMatrix() {
    // Every layer collides with every other, and with itself, until told otherwise. Layers not
    // named below keep an empty name, which NameToLayer never matches.
    rows_.fill(0xFFFFFFFFu);
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void LayerMatrix::SetCollides(int a, int b, bool collide) {
    // Out-of-range layers are ignored; this also keeps the shifts below within 32 bits.
    if (!valid(a) || !valid(b)) return;
    auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (collide) {
        rows_[ua] |= 1u << b;
        rows_[ub] |= 1u << a;
    } else {
        rows_[ua] &= ~(1u << b);
        rows_[ub] &= ~(1u << a);
    }
}

// Mirrors the flag in both rows, as SetCollides does, but leaves the collision rows alone.
void LayerMatrix::SetBodiesOnly(int a, int b, bool bodiesOnly) {
    if (!valid(a) || !valid(b)) return;
    auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (bodiesOnly) {
        bodiesOnly_[ua] |= 1u << b;
        bodiesOnly_[ub] |= 1u << a;
    } else {
        bodiesOnly_[ua] &= ~(1u << b);
        bodiesOnly_[ub] &= ~(1u << a);
    }
}

uint32_t LayerMatrix::RoleBit(const std::string& typeName) const {
    // A type's bit is its position in the list: the third name gives 4. Stored rules hold these
    // bits, so names may be appended but not reordered or removed. 0 means that no rule mentions
    // the type.
    for (size_t i = 0; i < roleNames_.size(); ++i)
        if (roleNames_[i] == typeName) return 1u << i;
    return 0;
}

void LayerMatrix::AddRoleRule(const std::vector<std::string>& roles, uint32_t layers,
                              const std::vector<std::string>& partners) {
    auto bits = [&](const std::vector<std::string>& names) {
        uint32_t b = 0;
        for (const std::string& n : names) {
            uint32_t bit = RoleBit(n);
            // A name gets a bit on first use and shares it across all rules and both lists. Once
            // 32 names exist, a new one adds nothing to the mask; FromJson rejects such input
            // beforehand.
            if (!bit && roleNames_.size() < 32) {
                roleNames_.push_back(n);
                bit = 1u << (roleNames_.size() - 1);
            }
            b |= bit;
        }
        return b;
    };
    RoleRule r;
    r.roles = bits(roles);
    r.layers = layers;
    r.partners = bits(partners);
    roleRules_.push_back(r);
}

const std::string& LayerMatrix::LayerName(int layer) const {
    // A static empty string, so that the returned reference stays valid for an out-of-range layer.
    static const std::string none;
    return valid(layer) ? names_[static_cast<size_t>(layer)] : none;
}

int LayerMatrix::NameToLayer(const std::string& name) const {
    // Unnamed layers hold empty names, so without this check an empty query would find the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

// Does not check for duplicates; if two layers share a name, NameToLayer returns the lower one.
void LayerMatrix::SetLayerName(int layer, std::string name) {
    if (valid(layer)) names_[static_cast<size_t>(layer)] = std::move(name);
}

LayerMatrix LayerMatrix::FromJson(const nlohmann::json& j, const std::string& file) {
    // Always throws, so the code after each check can rely on the condition it tested. The table
    // under construction is discarded, and the caller gets either a complete one or an exception.
    auto fail = [&](const std::string& what) { throw DataError(file + ": " + what); };
    if (!j.is_object()) fail("expected an object with \"layers\" and \"matrix\"");
    LayerMatrix m;
    // Names are read first because the later sections refer to layers by name. Without this key
    // the default names stay.
    if (j.contains("layers")) {
        const auto& names = j["layers"];
        if (!names.is_array() || names.size() != kLayerCount) fail("\"layers\" must be an array of 32 names");
        for (int i = 0; i < kLayerCount; ++i) {
            const auto& n = names[static_cast<size_t>(i)];
            if (!n.is_string()) fail("\"layers\"[" + std::to_string(i) + "] must be a string");
            m.names_[static_cast<size_t>(i)] = n.get<std::string>();
        }
        // A shared name would make the higher layer unreachable by name. Empty names may repeat.
        for (int i = 0; i < kLayerCount; ++i)
            for (int k = i + 1; k < kLayerCount; ++k)
                if (!m.names_[static_cast<size_t>(i)].empty() &&
                    m.names_[static_cast<size_t>(i)] == m.names_[static_cast<size_t>(k)])
                    fail("layers " + std::to_string(i) + " and " + std::to_string(k) + " share the name \"" +
                         m.names_[static_cast<size_t>(i)] + "\"");
    }
    if (!j.contains("matrix")) fail("missing \"matrix\"");
    const auto& rows = j["matrix"];
    if (!rows.is_array() || rows.size() != kLayerCount) fail("\"matrix\" must be an array of 32 rows");
    for (int i = 0; i < kLayerCount; ++i) {
        const auto& r = rows[static_cast<size_t>(i)];
        std::string where = "\"matrix\"[" + std::to_string(i) + "]";
        if (!r.is_string()) fail(where + " must be a string of 32 '0'/'1'");
        std::string s = r.get<std::string>();
        if (s.size() != kLayerCount)
            fail(where + " has " + std::to_string(s.size()) + " characters, expected 32");
        // Character k of the row becomes bit k, so the leftmost character is layer 0: a row
        // starting "101" with zeros after it gives 1 + 4 = 5.
        uint32_t bits = 0;
        for (int k = 0; k < kLayerCount; ++k) {
            char c = s[static_cast<size_t>(k)];
            if (c != '0' && c != '1') fail(where + ": character " + std::to_string(k) + " is not '0' or '1'");
            if (c == '1') bits |= 1u << k;
        }
        m.rows_[static_cast<size_t>(i)] = bits;
    }
    // Can run only after all rows are in, since each cell is compared with its mirror. The rows
    // are stored as read, so an uneven matrix would make a result depend on the order of the
    // layers.
    for (int i = 0; i < kLayerCount; ++i)
        for (int k = 0; k < kLayerCount; ++k)
            if (m.Collides(i, k) != m.Collides(k, i))
                fail("\"matrix\" is not symmetric: row " + std::to_string(i) + " column " +
                     std::to_string(k) + " differs from row " + std::to_string(k) + " column " +
                     std::to_string(i));
    if (j.contains("bodiesOnly")) {
        const auto& pairs = j["bodiesOnly"];
        if (!pairs.is_array()) fail("\"bodiesOnly\" must be an array of [layer name, layer name] pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            std::string where = "\"bodiesOnly\"[" + std::to_string(i) + "]";
            const auto& p = pairs[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
                fail(where + " must be a pair of layer names");
            int a = m.NameToLayer(p[0].get<std::string>()), b = m.NameToLayer(p[1].get<std::string>());
            // The message quotes the first of the two names that failed to resolve.
            if (a < 0 || b < 0)
                fail(where + ": no layer is named \"" + p[a < 0 ? 0 : 1].get<std::string>() + "\"");
            m.SetBodiesOnly(a, b, true);
        }
    }
    if (j.contains("roleRules")) {
        const auto& rules = j["roleRules"];
        if (!rules.is_array()) fail("\"roleRules\" must be an array of rules");
        for (size_t i = 0; i < rules.size(); ++i) {
            std::string where = "\"roleRules\"[" + std::to_string(i) + "]";
            const auto& r = rules[i];
            // Reads one required, non-empty list of non-empty names from the rule, and also
            // reports a rule that is not an object.
            auto names = [&](const char* key) {
                if (!r.is_object() || !r.contains(key) || !r[key].is_array() || r[key].empty())
                    fail(where + " needs \"" + key + "\", a list of names");
                std::vector<std::string> out;
                for (const auto& n : r[key]) {
                    if (!n.is_string() || n.get<std::string>().empty())
                        fail(where + ": \"" + key + "\" must hold names");
                    out.push_back(n.get<std::string>());
                }
                return out;
            };
            std::vector<std::string> roles = names("roles"), layerNames = names("layers"),
                                     partners = names("onlyWith");
            uint32_t layers = 0;
            for (const std::string& n : layerNames) {
                int l = m.NameToLayer(n);
                if (l < 0) fail(where + ": no layer is named \"" + n + "\"");
                layers |= 1u << l;
            }
            // An upper bound: names that already have a bit are counted again. With 30 known
            // types, two roles and one partner make 33 and are refused. Passing it guarantees that
            // AddRoleRule has a bit for every name.
            if (m.roleNames_.size() + roles.size() + partners.size() > 32)
                fail(where + ": more than 32 component types in the role rules");
            m.AddRoleRule(roles, layers, partners);
        }
    }
    return m;
}

nlohmann::json LayerMatrix::ToJson() const {
    nlohmann::json names = nlohmann::json::array(), rows = nlohmann::json::array();
    for (int i = 0; i < kLayerCount; ++i) {
        names.push_back(names_[static_cast<size_t>(i)]);
        std::string r(kLayerCount, '0');
        for (int k = 0; k < kLayerCount; ++k)
            if (Collides(i, k)) r[static_cast<size_t>(k)] = '1';
        rows.push_back(r);
    }
    nlohmann::json bodiesOnly = nlohmann::json::array();
    // Starting k at i writes each symmetric pair once, including a layer with itself;
    // SetBodiesOnly restores both directions on reading.
    for (int i = 0; i < kLayerCount; ++i)
        for (int k = i; k < kLayerCount; ++k)
            if (BodiesOnly(i, k)) bodiesOnly.push_back({LayerName(i), LayerName(k)});
    nlohmann::json roleRules = nlohmann::json::array();
    // Turns a bit mask back into type names, listed in bit order rather than in the order the rule
    // was given.
    auto namesOf = [&](uint32_t bits) {
        nlohmann::json out = nlohmann::json::array();
        for (size_t i = 0; i < roleNames_.size(); ++i)
            if ((bits >> i) & 1u) out.push_back(roleNames_[i]);
        return out;
    };
    for (const RoleRule& r : roleRules_) {
        nlohmann::json layers = nlohmann::json::array();
        for (int i = 0; i < kLayerCount; ++i)
            if ((r.layers >> i) & 1u) layers.push_back(LayerName(i));
        roleRules.push_back(
            {{"roles", namesOf(r.roles)}, {"layers", layers}, {"onlyWith", namesOf(r.partners)}});
    }
    return {{"layers", names}, {"matrix", rows}, {"bodiesOnly", bodiesOnly}, {"roleRules", roleRules}};
}

}  // namespace eng
