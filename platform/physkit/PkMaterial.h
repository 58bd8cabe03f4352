#pragma once
// Surface material of a body.
//
// Combine rule: when two bodies touch, the contact's friction is the geometric mean of the two
// frictions, sqrt(f1 * f2), and its elasticity (coefficient of restitution) the geometric mean of
// the two elasticities. A material against itself therefore keeps its own values, and a zero on
// either side gives zero. Values are read when a body is created; changing a material later does not
// reach bodies that already use it.
class PkMaterial {
public:
    PkMaterial() = default;
    PkMaterial(float friction, float elasticity) : m_friction(friction), m_elasticity(elasticity) {}
    virtual ~PkMaterial() = default;

    float GetFriction() const { return m_friction; }
    float GetElasticity() const { return m_elasticity; }
    void SetFriction(float friction) { m_friction = friction; }
    void SetElasticity(float elasticity) { m_elasticity = elasticity; }

private:
    float m_friction = 0.5f;
    float m_elasticity = 0.3f;
};
