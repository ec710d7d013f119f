#pragma once

namespace vl {

// Surface and mass properties of a shape.
//
// density: mass per square design unit (a 100 x 100 box of density 1 weighs
// 10000). restitution: 0 = no bounce, 1 = perfectly elastic; friction: 0 =
// frictionless. Two touching shapes combine by multiplying their restitutions
// and their frictions, so a bounce is elastic only when both sides are.
struct PhysicsMaterial {
    float density = 1.f;
    float restitution = 0.f;
    float friction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float d, float r, float f) : density(d), restitution(r), friction(f) {}
};

}  // namespace vl
