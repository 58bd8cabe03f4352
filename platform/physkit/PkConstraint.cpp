/*
 * Wraps one body's Bullet joint; broken means the joint is no longer enabled.
 */
#include "platform/physkit/PkConstraint.h"

#include "platform/physkit/internal/PkBodyImpl.h"

PkConstraint::PkConstraint(PkBody& body) : m_body(&body), m_impl(std::make_unique<PkConstraintImpl>()) {}
PkConstraint::~PkConstraint() = default;

bool PkConstraint::IsBroken() const { return !m_impl->joint->isEnabled(); }
