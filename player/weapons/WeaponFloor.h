#pragma once
// Whether a striking object and what it touches stand on the same floor of the stage: their nearest
// ancestors tagged "Floor" are the same object. Something outside both floors (an explosion, a test
// object) counts as on every floor.
namespace eng {
class Transform;
}

namespace weapon_floor {
bool SameFloor(const eng::Transform& a, const eng::Transform& b);
}
