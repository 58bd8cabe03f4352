#pragma once
// A local constraint made by PkEnvironment::CreateConstraint; it lives until deleted or until its
// body is deleted.
#include <memory>

class PkBody;
struct PkConstraintImpl;

class PkConstraint {
public:
    ~PkConstraint();
    PkConstraint(const PkConstraint&) = delete;
    PkConstraint& operator=(const PkConstraint&) = delete;

    PkBody& GetBody() const { return *m_body; }
    bool IsBroken() const;

private:
    friend class PkEnvironment;
    explicit PkConstraint(PkBody& body);

    PkBody* m_body;
    std::unique_ptr<PkConstraintImpl> m_impl;
};
